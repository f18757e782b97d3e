/*
 * Drives the scheduler with a hand-stepped loop whose clock moves when work consumes time, so the
 * number of items per frame is exact. The fixture forwards frame ticks to a plain dispatcher
 * acting as the stage and records the log lines and the order of work. At the loop's default 24
 * frames per second the budget is 1000 / 24 * 0.5 = 20.8 ms.
 */
#include "core/log/Logger.h"
#include "core/scheduler/Scheduler.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A stage whose "enterFrame" comes from the manual loop's frame ticks, and the scheduler's log.
struct SchedulerTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::EventDispatcher> stage {std::make_shared<rt::EventDispatcher>()};
    std::vector<std::string> log;
    std::vector<std::string> ran;

    SchedulerTest()
    {
        loop->addFrameHandler(rt::FramePhase::EnterFrame, [this] { stage->dispatchEvent(rt::Event::ENTER_FRAME); });
        // The scheduler logs at info level; the callback receives such lines whatever the
        // thresholds are.
        Logger::logCallback
            = [this](const std::string& title, const std::string& info, int) { log.push_back(title + ": " + info); };
        Scheduler::setStage(stage);
    }
    // The stage listener, the queue and the callback refer to this fixture or its members, so the
    // static state is cleared before they are destroyed.
    ~SchedulerTest() override { rt::testing::resetAll(); }

    // Work that takes `ms` of the loop's clock.
    void scheduleTaking(const std::string& name, double ms)
    {
        Scheduler::schedule(
            [this, name, ms] {
                ran.push_back(name);
                loop->consume(ms);
            },
            name);
    }
};

TEST_F(SchedulerTest, TwoItemsOfFifteenMillisecondsPerFrameAt24Fps)
{
    // "a" starts at 0 ms and "b" at 15, both under 20.8; at 30 the frame is over, so "c" waits for
    // the next one.
    for (const char* name : {"a", "b", "c", "d", "e"})
        scheduleTaking(name, 15);
    EXPECT_TRUE(ran.empty()); // nothing before the next frame
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"a", "b"}));
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"a", "b", "c", "d"}));
    loop.stepFrames(1);
    EXPECT_EQ(ran.size(), 5u);
    EXPECT_EQ(log,
        (std::vector<std::string> {"Scheduler: Executed a, b", "Scheduler: Executed c, d", "Scheduler: Executed e"}));
    loop.stepFrames(1); // an empty queue logs nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SchedulerTest, ALongItemRunsAloneAndIsReported)
{
    // After 50 ms the budget is gone, so even a 1 ms item has to wait a frame.
    scheduleTaking("long", 50);
    scheduleTaking("next", 1);
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"long"}));
    // The warning comes first, as it is logged inside the loop and the summary after it.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "Scheduler: long took too long to execute. You should split your work in smaller chunks.",
            "Scheduler: Executed long"}));
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"long", "next"}));
}

TEST_F(SchedulerTest, ShortUnnamedItemsShareAFrame)
{
    Scheduler::schedule([this] { ran.push_back("1"); });
    // An empty name is treated like no name.
    Scheduler::schedule([this] { ran.push_back("2"); }, "");
    loop.stepFrames(1);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string> {"Scheduler: Executed Anonymous, Anonymous"}));
}

TEST_F(SchedulerTest, WorkScheduledWhileDrainingMayRunInTheSameFrame)
{
    // The first item takes no time on the manual clock, so budget is left when the queue is
    // checked again and finds the added item.
    Scheduler::schedule([this] {
        ran.push_back("first");
        Scheduler::schedule([this] { ran.push_back("added"); });
    });
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"first", "added"}));
}

TEST_F(SchedulerTest, AThrowingItemIsLostAndTheRestWait)
{
    // A reference, so it shows the errors recorded by the later frames.
    const auto& uncaught = loop.recordUncaughtErrors();
    Scheduler::schedule([] { throw std::runtime_error("bad work"); });
    scheduleTaking("after", 1);
    loop.stepFrames(1);
    EXPECT_EQ(uncaught.size(), 1u);
    // The error ended the first frame at once; "after" stayed queued although there was budget
    // left.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.empty()); // no "Executed" line for that frame
    loop.stepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string> {"after"}));
}

TEST_F(SchedulerTest, ANewStageReplacesTheOld)
{
    auto other = std::make_shared<rt::EventDispatcher>();
    Scheduler::setStage(other);
    EXPECT_FALSE(stage->hasEventListener(rt::Event::ENTER_FRAME));
    Scheduler::schedule([this] { ran.push_back("x"); });
    loop.stepFrames(1); // the old stage's frames no longer drive it
    EXPECT_TRUE(ran.empty());
    // Dispatched by hand, because the loop's ticks are wired to the first stage only.
    other->dispatchEvent(rt::Event::ENTER_FRAME);
    EXPECT_EQ(ran.size(), 1u);
}

TEST(SchedulerOnStage, TheBudgetFollowsTheStageFrameRate)
{
    rt::testing::ManualLoop loop;
    auto stage = rt::Stage::create();
    Scheduler::setStage(stage);
    int ran = 0;
    auto fiveMs = [&] {
        ++ran;
        loop->consume(5);
    };
    // More items than both frames can take, so the budget and not an empty queue ends each drain.
    for (int i = 0; i < 20; ++i)
        Scheduler::schedule(fiveMs);
    loop.stepFrames(1); // 24 fps: 20.8 ms, five items (the fifth starts at 20)
    EXPECT_EQ(ran, 5);
    stage->setFrameRate(60);
    // The second item starts at 5 ms, within budget; a third would start at 10.
    loop.stepFrames(1); // 60 fps: 8.3 ms, two items
    EXPECT_EQ(ran, 7);
    // No fixture cleans up here, and the 13 items left hold references to this test's locals.
    Scheduler::resetForTesting();
}

} // namespace
} // namespace brimble
