/*
 * Checks the loop's clock, ordering, error reporting and thread hand-over. Except for the
 * real-driver and date tests, each test declares a ManualLoop first, which installs itself as the
 * current loop, so that free functions such as rt::setTimeout act on it. Callbacks leave a trace
 * in a string, counter or vector, the test moves the clock or runs idle work, and the trace then
 * shows what ran and in which order.
 */
#include "runtime/loop/Loop.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::testing::ManualLoop;

// The two clocks move together, but getTimer() drops the fraction (1234.5 gives 1234) while now()
// keeps it.
TEST(Loop, ClockStartsAtZeroAndWallClockAtTheFixture)
{
    ManualLoop loop(1'000'000'000'000.0);
    EXPECT_EQ(rt::getTimer(), 0);
    EXPECT_EQ(rt::now(), 1'000'000'000'000.0);
    loop.advance(1234.5);
    EXPECT_EQ(rt::getTimer(), 1234);
    EXPECT_EQ(rt::now(), 1'000'000'001'234.5);
}

// Registration is deliberately out of deadline order: c is set first but due last, and a and b tie
// at 10 ms. The zero timeout runs during advance(9), not inside setTimeout.
TEST(Loop, TimeoutsRunInDeadlineOrderThenRegistrationOrder)
{
    ManualLoop loop;
    std::string order;
    rt::setTimeout([&] { order += 'c'; }, 20);
    rt::setTimeout([&] { order += 'a'; }, 10);
    rt::setTimeout([&] { order += 'b'; }, 10);
    rt::setTimeout([&] { order += 'z'; }, 0);
    loop.advance(9);
    EXPECT_EQ(order, "z");
    loop.advance(1);
    EXPECT_EQ(order, "zab");
    loop.advance(100);
    EXPECT_EQ(order, "zabc");
}

// Both timers are due at 10 ms, so the second is already due when the first clears it. It must
// still not run: ran stays 1 instead of reaching 101.
TEST(Loop, TimerIdsAreNeverZeroAndClearingWorksInsideACallback)
{
    ManualLoop loop;
    int ran = 0;
    rt::TimerId second = 0;
    rt::TimerId first = rt::setTimeout(
        [&] {
            ++ran;
            rt::clearTimeout(second);
        },
        10);
    second = rt::setTimeout([&] { ran += 100; }, 10);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    rt::clearTimeout(0); // ignored
    loop.advance(50);
    EXPECT_EQ(ran, 1);
}

TEST(Loop, IntervalsRepeatUntilClearedFromTheirOwnCallback)
{
    ManualLoop loop;
    std::vector<int> at;
    rt::TimerId id = 0;
    // The callback captures id by reference because the id is assigned only after the lambda has
    // been built. Without the clear, advance(1000) would give ten ticks rather than three.
    id = rt::setInterval(
        [&] {
            at.push_back(rt::getTimer());
            if (at.size() == 3)
                rt::clearInterval(id);
        },
        100);
    loop.advance(1000);
    EXPECT_EQ(at, (std::vector<int> {100, 200, 300}));
}

// After its first tick a zero interval comes back 1 ms later, not at the same instant; otherwise
// runUntilIdle() would never run out of due timers. Ten more milliseconds therefore add ten ticks,
// 11 in total.
TEST(Loop, ZeroIntervalStillLetsTheClockMove)
{
    ManualLoop loop;
    int ticks = 0;
    rt::setInterval([&] { ++ticks; }, 0);
    loop.runUntilIdle(); // the first tick is due at once
    EXPECT_EQ(ticks, 1);
    loop.advance(10);
    EXPECT_EQ(ticks, 11);
}

// A task posted from within a task goes behind those already queued, so 3 follows 2 although it
// was posted while 1 ran.
TEST(Loop, PostedTasksRunOnTheNextTurnInOrder)
{
    ManualLoop loop;
    std::string order;
    rt::postTask([&] {
        order += '1';
        rt::postTask([&] { order += '3'; });
    });
    rt::postTask([&] { order += '2'; });
    EXPECT_EQ(order, "");
    loop.runUntilIdle();
    EXPECT_EQ(order, "123");
}

TEST(Loop, TwentyFourFramesPerSecondByDefault)
{
    ManualLoop loop;
    int frames = 0;
    loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] { ++frames; });
    // The 24th frame falls exactly on 1000 ms and the 36th on 1500 ms, so a frame due at the end
    // of an advance has to be included and rounding of the 41.67 ms interval must not push it
    // past.
    loop.advance(1000);
    EXPECT_EQ(frames, 24);
    EXPECT_EQ(loop->frameCount(), 24u);
    loop.advance(500);
    EXPECT_EQ(frames, 36);
}

TEST(Loop, FrameRateZeroStopsFramesButNotTimers)
{
    ManualLoop loop;
    int frames = 0;
    int timeouts = 0;
    loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] { ++frames; });
    loop->setFrameRate(0);
    rt::setTimeout([&] { ++timeouts; }, 300);
    loop.advance(1000);
    loop.stepFrames(5);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(timeouts, 1);
    // Frames count from this moment, at 1000 ms on the clock. The second spent at rate 0 is not
    // made up for, which leaves exactly 60 ticks.
    loop->setFrameRate(60);
    loop.advance(1000);
    EXPECT_EQ(frames, 60);
}

// Handlers are registered in the reverse of phase order to show that the phase decides first. x is
// removed before its turn and stays silent, and n, added during the tick, waits for the next one.
// The second tick removes the same id again, which is harmless, and adds another n that would
// first run in a third tick.
TEST(Loop, FramePhasesRunInOrderAndRemovalInsideATickHolds)
{
    ManualLoop loop;
    std::string order;
    rt::FrameHandlerId later = 0;
    loop->addFrameHandler(rt::FramePhase::Render, [&] { order += 'R'; });
    loop->addFrameHandler(rt::FramePhase::FrameScripts, [&] { order += 'S'; });
    loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] {
        order += 'E';
        loop->removeFrameHandler(later);
        loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] { order += 'n'; });
    });
    later = loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] { order += 'x'; });
    loop.stepFrames(1);
    EXPECT_EQ(order, "ESR");
    order.clear();
    loop.stepFrames(1);
    EXPECT_EQ(order, "EnSR");
}

TEST(Loop, StepFramesAndTimersInterleaveInTimeOrder)
{
    ManualLoop loop;
    loop->setFrameRate(10); // a frame every 100 ms
    std::string order;
    loop->addFrameHandler(rt::FramePhase::EnterFrame, [&] { order += 'F'; });
    rt::setTimeout([&] { order += 't'; }, 150);
    rt::setTimeout([&] { order += 'e'; }, 200); // a timer due with a frame runs first
    // Two steps go to 100 ms and then 200 ms: F at 100, t at 150, then e and F together at 200.
    loop.stepFrames(2);
    EXPECT_EQ(order, "FteF");
    EXPECT_EQ(rt::getTimer(), 200);
}

TEST(Loop, ConsumeMovesTheClockWithoutRunningTimers)
{
    ManualLoop loop;
    int ran = 0;
    rt::setTimeout([&] { ++ran; }, 10);
    // The task moves the clock to 15 while the timer due at 10 is still waiting.
    rt::postTask([&] { loop->consume(15); });
    loop.runUntilIdle();
    EXPECT_EQ(rt::getTimer(), 15);
    EXPECT_EQ(ran, 1); // due by then, so the idle run took it
}

TEST(Loop, UncaughtErrorsAreReportedAndTheLoopGoesOn)
{
    ManualLoop loop;
    // This is a reference to the growing list, so it can be taken before anything has been thrown.
    const auto& errors = loop.recordUncaughtErrors();
    int after = 0;
    rt::setTimeout([] { throw rt::ArgumentError("bad argument", 2004); }, 10);
    rt::setTimeout([&] { ++after; }, 20);
    rt::postTask([] { throw std::runtime_error("plain"); });
    loop->addFrameHandler(rt::FramePhase::EnterFrame, [] { throw 42; });
    // 42 ms just covers the first frame at about 41.67 ms, so the handler throws once. Errors
    // arrive in run order: the task, the timer at 10, then the frame.
    loop.advance(42);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Error: plain");
    EXPECT_EQ(errors[1], "ArgumentError: bad argument");
    EXPECT_EQ(errors[2], "a value that is not an error was thrown");
    EXPECT_EQ(after, 1);
}

TEST(Loop, PostsFromOtherThreadsArriveOnALaterTurnInOrder)
{
    ManualLoop loop;
    std::vector<int> got;
    std::thread worker([&] {
        // The loop variable is captured by value, since the callbacks run after the worker has
        // ended. They touch got on the script thread alone, so it needs no lock.
        for (int i = 0; i < 100; ++i)
            loop->postFromThread([&got, i] { got.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(got.empty()); // nothing runs until the script thread takes a turn
    EXPECT_TRUE(loop->runUntil([&] { return got.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(got[i], i);
}

TEST(Loop, RunUntilWaitsForAWorker)
{
    ManualLoop loop;
    bool done = false;
    std::thread worker([&] { loop->postFromThread([&] { done = true; }); });
    // The join comes after the wait, so the post may arrive before or during it. The timeout is
    // counted in real time.
    EXPECT_TRUE(loop->runUntil([&] { return done; }));
    worker.join();
    EXPECT_EQ(rt::getTimer(), 0); // waiting for work does not move the manual clock
}

TEST(Loop, RealDriverWakesForAThreadPost)
{
    rt::Loop loop(rt::Loop::Driver::Real);
    rt::Loop* previous = rt::Loop::install(&loop);
    // With no frames and no timers, the thread post is the one thing that can end run().
    loop.setFrameRate(0);
    std::thread worker([&] { loop.postFromThread([&] { loop.quit(); }); });
    loop.run(); // returns only once the post ran
    worker.join();
    // Moving the clock by hand is refused on a real loop.
    EXPECT_THROW(loop.advance(1), rt::IllegalOperationError);
    rt::Loop::install(previous);
}

TEST(Loop, TimezoneOffsetIsUtcMinusLocal)
{
    // The process' zone is whatever the machine has; check the sign convention against
    // localtime_r on a fixed instant.
    double instant = 1401624000000.0;
    std::time_t t = 1401624000;
    std::tm local {};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, so a zone two hours ahead has 7200 and the expected
    // offset is -120 minutes.
    EXPECT_EQ(rt::timezoneOffset(instant), -local.tm_gmtoff / 60);
    EXPECT_EQ(rt::timezoneOffset(std::nan("")), 0);
}

TEST(Loop, LocalDateFromSecondsFollowsLocaltime)
{
    std::time_t t = 1401624000;
    std::tm local {};
    localtime_r(&t, &local);
    // The half second does not affect the date. tm_year counts from 1900 and needs the shift
    // below, while months start at 0 on both sides.
    auto date = rt::localDateFromSeconds(1401624000.5);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year, local.tm_year + 1900);
    EXPECT_EQ(date->month, local.tm_mon);
    EXPECT_EQ(date->day, local.tm_mday);
    EXPECT_FALSE(rt::localDateFromSeconds(std::nan("")).has_value());
    EXPECT_FALSE(rt::localDateFromSeconds(1e300).has_value());
}

} // namespace
