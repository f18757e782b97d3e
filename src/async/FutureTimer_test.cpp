/*
 * Checks timers against a ManualLoop clock that the tests move by hand, so a deadline can be
 * probed one millisecond early and then exactly. The cases cover normal completion, the arithmetic
 * of pause and resume, calls on an idle or finished timer, and a timer that fails another future
 * as its time-out.
 */
#include "async/F.h"
#include "async/FutureTimer.h"
#include "async/TimerFuture.h"
#include "async/TriggerFuture.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace brimble {
namespace {

struct FutureTimerTest : ::testing::Test {
    rt::testing::ManualLoop loop;
};

TEST_F(FutureTimerTest, DelayZeroCompletesOnALaterTurn)
{
    bool done = false;
    TimerFuture::delay(0)->onSuccess([&] { done = true; });
    EXPECT_FALSE(done);
    loop.runUntilIdle();
    EXPECT_TRUE(done);
}

TEST_F(FutureTimerTest, CompletesWithNullAfterItsTimeAndClearsItsInterval)
{
    auto t = FutureTimer::delay(1000);
    std::string got;
    t->onSuccess([&](const rt::Value& v) { got = v.toString(); });
    loop.advance(999);
    EXPECT_EQ(got, "");
    loop.advance(1);
    EXPECT_EQ(got, "null");
    EXPECT_FALSE(t->isRunning());
    EXPECT_FALSE(loop->hasTimer(1));
}

TEST_F(FutureTimerTest, PauseAndResumeWaitForTheRemainingTime)
{
    auto t = FutureTimer::delay(1000);
    loop.advance(300);
    t->pause();
    // Pausing subtracts the elapsed time: 1000 - 300 = 700.
    EXPECT_EQ(t->time(), 700);
    EXPECT_EQ(t->pid(), 0u);
    EXPECT_EQ(t->last_start_time(), 0);
    loop.advance(5000); // paused: nothing happens
    EXPECT_FALSE(t->isComplete());
    t->start();
    // The new interval lasts 700, so 699 stops one short of it.
    loop.advance(699);
    EXPECT_FALSE(t->isComplete());
    loop.advance(1);
    EXPECT_TRUE(t->isComplete());
}

TEST_F(FutureTimerTest, PauseAfterTheDeadlineCompletes)
{
    auto t = FutureTimer::delay(100);
    // The clock passes the deadline inside a callback, before the tick had its turn.
    loop->consume(150);
    // 150 of 100 have elapsed, so pause goes through stop and completes the timer before it
    // returns.
    t->pause();
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(t->isRunning());
}

TEST_F(FutureTimerTest, StopFinishesEarlyOnlyWhenRunning)
{
    auto idle = FutureTimer::create(100);
    // Neither call passes the isRunning check, so the start time keeps its initial NaN.
    idle->stop();
    idle->pause();
    EXPECT_FALSE(idle->isComplete());
    EXPECT_TRUE(std::isnan(idle->last_start_time()));

    auto t = FutureTimer::delay(100);
    int calls = 0;
    t->onSuccess([&] { ++calls; });
    t->stop();
    EXPECT_EQ(calls, 1);
    t->stop();
    loop.advance(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(FutureTimerTest, StartWhileRunningIsIgnored)
{
    auto t = FutureTimer::delay(100);
    loop.advance(50);
    // A restart here would move the deadline from 100 to 150.
    t->start();
    loop.advance(50);
    EXPECT_TRUE(t->isComplete());
}

TEST_F(FutureTimerTest, ATimeOutWinsTheRace)
{
    auto request = TriggerFuture<>::create();
    // The timer's null is mapped to the text, and unless turns that success into the request's
    // error.
    request->unless(TimerFuture::delay(30000)->map(F::identity(rt::Value("REQUEST_TIMEOUT"))));
    std::string error;
    request->onError([&](const Failure& e) { error = e.toString(); });
    loop.advance(30000);
    EXPECT_EQ(error, "REQUEST_TIMEOUT");
}

} // namespace
} // namespace brimble
