#include "live/controller/LiveEventTimeWatcher.h"

#include "live/logic/model/LiveEvent.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class RecordingWatcher : public LiveEventTimeWatcher {
public:
    std::vector<std::string> heard;

protected:
    void onUpdateTime() override { heard.push_back("onUpdateTime"); }
    void onUpdateState() override { heard.push_back("onUpdateState:" + event()->getState()); }
};

class LiveEventTimeWatcherTest : public ::testing::Test {
protected:
    std::shared_ptr<LiveEvent> eventStartingIn(double seconds)
    {
        auto event = std::make_shared<LiveEvent>("e");
        event->_startTime = LiveEvent::nowSeconds() + seconds;
        event->_endTime = event->_startTime + 3600 * 5;
        return event;
    }
    rt::testing::ManualLoop loop;
};

TEST_F(LiveEventTimeWatcherTest, AStateChangeIsReportedBeforeTheTimeOfTheSameEvaluation)
{
    RecordingWatcher watcher;
    watcher.addEventListener(LiveEventTimeWatcher::UPDATE_STATE, [&] { watcher.heard.push_back("updateState"); });
    watcher.addEventListener(LiveEventTimeWatcher::UPDATE_TIME, [&] { watcher.heard.push_back("updateTime"); });
    auto event = eventStartingIn(2.5);
    watcher.setEvent(event);
    EXPECT_EQ(watcher.heard,
        (std::vector<std::string> {"updateState", "onUpdateState:future", "updateTime", "onUpdateTime"}));
    watcher.heard.clear();
    watcher.setEvent(event); // the same event: no evaluation
    EXPECT_TRUE(watcher.heard.empty());

    loop.advance(1000); // still future
    EXPECT_EQ(watcher.heard, (std::vector<std::string> {"updateTime", "onUpdateTime"}));
    watcher.heard.clear();
    loop.advance(2000); // a tick still before the start, then one after it
    EXPECT_EQ(watcher.heard,
        (std::vector<std::string> {
            "updateTime", "onUpdateTime", "updateState", "onUpdateState:current", "updateTime", "onUpdateTime"}));
    // Five hours less half a second left: the next redraw comes when the hour count changes.
    EXPECT_EQ(watcher.timerDelay(), 3599500);
}

TEST_F(LiveEventTimeWatcherTest, SettingNullStopsTheReportsAndTheLastStateIsKept)
{
    RecordingWatcher watcher;
    auto event = eventStartingIn(-1);
    watcher.setEvent(event);
    watcher.setEvent(nullptr);
    watcher.heard.clear();
    loop.advance(10000);
    EXPECT_TRUE(watcher.heard.empty());
    auto other = eventStartingIn(-1);
    watcher.setEvent(other);
    // Still "current": no state change is reported for the new event.
    EXPECT_EQ(watcher.heard, (std::vector<std::string> {"onUpdateTime"}));
}

TEST_F(LiveEventTimeWatcherTest, TheTimerDoesNotKeepTheWatcherAlive)
{
    auto watcher = std::make_unique<RecordingWatcher>();
    watcher->setEvent(eventStartingIn(1));
    watcher.reset();
    loop.advance(5000); // a tick for a gone watcher would crash under the sanitizers
    SUCCEED();
}

} // namespace
} // namespace brimble
