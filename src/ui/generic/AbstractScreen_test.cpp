/*
 * Checks the debounce window, the life of taps across stays on the stage, and a null target, on a
 * loop whose clock moves only when a test advances it. The fixture silences the log and clears the
 * recorded sound starts, so each test counts its own.
 */
#include "ui/generic/AbstractScreen.h"

#include "core/log/Logger.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Taps its button from its click handlers, counting them.
class TappingScreen : public AbstractScreen {
public:
    static std::shared_ptr<TappingScreen> create() { return made(new TappingScreen()); }
    void setupClickHandlers() override
    {
        AbstractScreen::setupClickHandlers();
        // Capturing the bare pointer is enough: the screen's own tap wrapper locks a weak
        // reference before it calls this.
        tap(button, [this] { ++taps; });
    }

    std::shared_ptr<rt::Sprite> button = rt::Sprite::create();
    int taps {0};

private:
    TappingScreen() = default;
};

class AbstractScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // The sink is reached through a static accessor, so starts recorded by an earlier test
        // could otherwise be counted here.
        sink.clearStarts();
        loop.advance(5000);
    }
    void TearDown() override { Logger::resetForTesting(); }

    rt::testing::ManualLoop loop;
    SoundManager sounds;
    rt::media::NullAudioOutput& sink = rt::media::AudioOutput::nullSink();
};

TEST_F(AbstractScreenTest, DebouncedTapsWaitMoreThanASecondAndAPlainOneRestartsTheWait)
{
    auto screen = AbstractScreen::create();
    auto debounced = rt::Sprite::create();
    auto plain = rt::Sprite::create();
    std::vector<std::string> taps;
    screen->tap(debounced, [&](rt::MouseEvent& e) {
        taps.push_back("debounced " + e.type() + " after " + std::to_string(sink.starts().size()));
    });
    screen->tap(
        plain, [&] { taps.push_back("plain after " + std::to_string(sink.starts().size())); },
        AbstractScreen::Tap::plain);
    // 999 and 1000 fall within the wait begun at 0, while 1001 is past it. 2002 would be late
    // enough after 1001, but the plain tap at 1500 moved the window, so the next one heard is
    // 2501.
    struct Step {
        double at;
        bool debouncedTap;
    } steps[] = {{0, true}, {999, true}, {1000, true}, {1001, true}, {1500, false}, {2002, true}, {2501, true}};
    double start = rt::getTimer();
    for (const auto& step : steps) {
        // The steps give times from the start, so the clock moves only by what is left to the next
        // one.
        loop.advance(start + step.at - rt::getTimer());
        UIUtils::triggerClick(step.debouncedTap ? debounced : plain)();
    }
    // Each debounced tap heard plays the button sound before its handler; a plain one plays none.
    EXPECT_EQ(taps,
        (std::vector<std::string> {
            "debounced click after 1", "debounced click after 2", "plain after 2", "debounced click after 3"}))
        << "heard at 0, 1001, the plain one at 1500, then 2501";
    EXPECT_EQ(sink.starts().size(), 3u);
}

TEST_F(AbstractScreenTest, TheTapsGoAsTheScreenDisposesAndComeBackWithTheNextStay)
{
    auto stage = rt::Stage::create(640, 960);
    auto screen = TappingScreen::create();
    // Waits 1001 ms before each tap, so that a tap not counted is due to a missing handler and
    // never to the debounce.
    auto tapAfterTheWait = [&] {
        loop.advance(AbstractScreen::CLICK_DELAY + 1);
        UIUtils::triggerClick(screen->button)();
        return screen->taps;
    };
    EXPECT_EQ(tapAfterTheWait(), 0) << "not set up before the stage";
    stage->addChild(screen);
    EXPECT_EQ(tapAfterTheWait(), 1);
    screen->dispose();
    EXPECT_EQ(tapAfterTheWait(), 1) << "disposed while it stays on the stage, it hears no more";
    stage->removeChild(screen);
    // Coming back to the stage runs initialize() again. A count of 3 afterwards would mean that
    // the first stay's handler had survived beside the new one.
    stage->addChild(screen);
    EXPECT_EQ(tapAfterTheWait(), 2) << "the next stay taps again, once";
    stage->removeChild(screen);
    EXPECT_EQ(tapAfterTheWait(), 2) << "off the stage";
}

TEST_F(AbstractScreenTest, NoTargetNoTap)
{
    auto screen = AbstractScreen::create();
    EXPECT_NO_THROW(screen->tap(nullptr, [] {}));
}

} // namespace
} // namespace brimble
