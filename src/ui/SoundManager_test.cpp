/*
 * Drives SoundManager against a null audio output that records each start, and a log callback that
 * collects errors. The fixture clears the recorded starts before each test, since the output is
 * shared between tests. The tests cover the table of effects, overlapping plays, the player's
 * setting and failures.
 */
#include "ui/SoundManager.h"

#include "core/log/Logger.h"
#include "logic/User.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/media/Sound.h"
#include "ui/SoundBundler.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_ERROR)
                errors.push_back(title + " " + info);
        };
        sink().clearStarts();
    }
    void TearDown() override { Logger::resetForTesting(); }

    static rt::media::NullAudioOutput& sink() { return rt::media::AudioOutput::nullSink(); }

    rt::testing::ManualLoop loop;
    std::vector<std::string> errors;
};

TEST_F(SoundManagerTest, EveryEffectIsEmbeddedAndPlayable)
{
    // Adding or removing an effect means changing this number too.
    ASSERT_EQ(SoundBundler::sounds().size(), 29u);
    for (const auto& [constant, asset] : SoundBundler::sounds()) {
        auto sound = SoundBundler::create(constant);
        EXPECT_GE(sound->length(), 50) << asset;
        EXPECT_LE(sound->length(), 500) << asset;
    }
}

TEST_F(SoundManagerTest, TwoClicksOverlapAtSevenTenths)
{
    SoundManager sounds;
    EXPECT_EQ(SoundManager::instance(), &sounds);
    sounds.play(SoundBundler::SoundButtonClick);
    sounds.play(SoundBundler::SoundButtonClick);
    ASSERT_EQ(sink().starts().size(), 2u);
    for (const auto& start : sink().starts()) {
        EXPECT_DOUBLE_EQ(start.transform.volume, 0.7);
        EXPECT_DOUBLE_EQ(start.transform.pan, 0);
        EXPECT_EQ(start.startMs, 0);
        EXPECT_EQ(start.loops, 0);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundManagerTest, TheAnnouncedPlayerRecordSwitchesEffects)
{
    SessionProxy session;
    SoundManager sounds(session);
    auto quiet = std::make_shared<User>();
    quiet->setSoundsFX(false);
    auto loud = std::make_shared<User>();
    loud->setSoundsFX(true);
    // The field starts is both the expected number of starts and, as 1 or 0, the expected setting.
    // The last step follows one with effects off, so its single start shows that a missing player
    // turns them on again rather than leaving them as they were.
    struct Step {
        const char* name;
        std::shared_ptr<User> user;
        std::size_t starts;
    } steps[] = {
        {"sound off", quiet, 0},
        {"sound on again", loud, 1},
        {"off once more", quiet, 0},
        {"nobody signed in", nullptr, 1},
    };
    for (const auto& step : steps) {
        sink().clearStarts();
        session.setUser(step.user);
        sounds.play(SoundBundler::SoundPop);
        EXPECT_EQ(sink().starts().size(), step.starts) << step.name;
        EXPECT_EQ(sounds.getSoundsFX(), step.starts == 1) << step.name;
    }
}

TEST_F(SoundManagerTest, AFailureIsLoggedAndStaysWithTheManager)
{
    {
        SessionProxy session;
        {
            // Leaves its listener behind in the proxy; the later setUser reaches that listener
            // with its weak pointer already expired, so it must do nothing.
            SoundManager gone(session);
        }
        // A manager gone before its proxy is no longer told.
        session.setUser(nullptr);
    }
    SoundManager sounds;
    EXPECT_NO_THROW(sounds.play("SoundNobodyMade"));
    ASSERT_EQ(errors.size(), 1u);
    // Searching with rfind at position 0 tests for a prefix; the exception's own text after the
    // colon is left open.
    EXPECT_EQ(errors[0].rfind("SoundManager.play Could not play SoundNobodyMade:", 0), 0u) << errors[0];
    EXPECT_TRUE(sink().starts().empty());
}

} // namespace
} // namespace brimble
