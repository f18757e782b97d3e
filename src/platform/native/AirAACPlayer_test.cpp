/*
 * Runs the player with its real native half against a local server, on a loop the tests advance by
 * hand. The fixture sets up the device profile and server, and its helpers load a clip and turn
 * the loop until loading ends. The tests cover playback, a body that is not audio, and disposal in
 * mid-load.
 */
#include "platform/native/AirAACPlayer.h"

#include "platform/native/halves/AirAACPlayerManager.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using testing::DevServer;
using testing::ScriptedReply;

// The server is shared, so scripts are cleared on both sides of a test. The device profile must be
// set before a player is created, because support is checked in its constructor.
class AirAACPlayerTest : public ::testing::Test {
protected:
    AirAACPlayerTest()
        : server(DevServer::shared())
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        native::AirAACPlayerManager::registerHalf();
        AirAACPlayer::resetForTesting();
    }
    ~AirAACPlayerTest() override
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile("");
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }
    // Returns once the clip leaves "loading" or pump() gives up, so callers must check the state
    // themselves. The error text is kept for their failure messages.
    std::shared_ptr<AirAACPlayer> loaded(const std::string& path)
    {
        auto player = AirAACPlayer::create(server.url("storage") + path);
        player->addEventListener(AirAACPlayer::AAC_PLAYER_ERROR, [this](rt::ErrorEvent& e) { error = e.text(); });
        player->load();
        EXPECT_EQ(player->state(), AirAACPlayer::STATE_LOADING);
        pump([&] { return player->state() != AirAACPlayer::STATE_LOADING; });
        return player;
    }
    bool pump(const std::function<bool()>& done)
    {
        // At most 200 rounds of 100, so 20000 of loop time before giving up.
        for (int i = 0; i < 200 && !done(); ++i) {
            loop->runUntil(done, 50);
            if (!done())
                loop.advance(100);
        }
        return done();
    }

    rt::testing::ManualLoop loop;
    DevServer& server;
    std::string error;
};

TEST_F(AirAACPlayerTest, AStorageClipPlaysFromWhereItIsAsked)
{
    auto player = loaded("/samples/aac/stereo/10s/3.m4a");
    ASSERT_EQ(player->state(), AirAACPlayer::STATE_READY) << error;
    EXPECT_NEAR(player->duration(), 10000, 50);
    EXPECT_EQ(player->progress(), player->duration()); // not playing
    player->play(5000);
    loop.advance(100);
    EXPECT_GE(player->progress(), 5000);
    EXPECT_LT(player->progress(), 6000);
    loop.advance(1000);
    // A restart from 0 would read far below 6000 here; carrying on from 5000 gives about 6100.
    player->play(0); // playing: it carries on, no jump back
    EXPECT_GE(player->progress(), 6000);
    player->pause();
    // Pausing leaves the state "ready", so this is the duration and not -1.
    EXPECT_EQ(player->progress(), player->duration());
    player->stop();
    player->play(-10); // from where it stands: the start after stop
    loop.advance(100);
    EXPECT_LT(player->progress(), 1000);
    player->play(40000); // clamped to the end
    player->dispose();
    EXPECT_EQ(player->duration(), -1);
    EXPECT_EQ(player->state(), AirAACPlayer::STATE_DISPOSED);
}

TEST_F(AirAACPlayerTest, ABodyThatIsNotAudioFailsWithAText)
{
    // The status is 200, so the failure has to come from the body and not from the HTTP reply.
    server.script(ScriptedReply("storage", "/samples/aac/stereo/10s/9.m4a")
                      .withStatus(200)
                      .withHeader("Content-Type", "text/html")
                      .withBody("<!DOCTYPE html><html><body>Service unavailable</body></html>"));
    auto player = loaded("/samples/aac/stereo/10s/9.m4a");
    EXPECT_EQ(player->state(), AirAACPlayer::STATE_ERROR);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(player->progress(), -1);
}

TEST_F(AirAACPlayerTest, DisposingWhileLoadingEndsTheTransferAndSilencesIt)
{
    server.script(ScriptedReply("storage", "/samples/aac/stereo/10s/4.m4a").inChunks({2000}, 60000));
    auto player = AirAACPlayer::create(server.url("storage") + "/samples/aac/stereo/10s/4.m4a");
    int heard = 0;
    player->addEventListener(AirAACPlayer::AAC_PLAYER_PREPARED, [&heard] { ++heard; });
    // Both outcomes feed one counter, so either event reaching the game fails the test.
    player->addEventListener(AirAACPlayer::AAC_PLAYER_ERROR, [&heard] { ++heard; });
    player->load();
    loop.advance(200);
    // Comparing with a count read just before ties the increase to this dispose() call, which must
    // reach the native half before the loop turns again.
    int disposals = AirAACPlayer::nativeDisposeCountForTesting();
    player->dispose();
    EXPECT_EQ(AirAACPlayer::nativeDisposeCountForTesting(), disposals + 1);
    // Gives a late report the time to arrive before checking that none was heard.
    loop.advance(1000);
    loop.runUntilIdle();
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace brimble
