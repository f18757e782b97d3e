/*
 * Runs timers on a ManualLoop, whose clock a test moves forward with advance(), so tick times can
 * be compared exactly. The log attached to a timer records each tick with the timer's count and
 * the clock; the tests compare that list with the expected one or count ticks themselves.
 */
#include "runtime/loop/Timer.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/TimerEvent.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using rt::Timer;
using rt::TimerEvent;
using rt::testing::ManualLoop;

struct Log {
    std::vector<std::string> entries;
    // The listeners keep plain references to this log and to the timer, so both must live as long
    // as ticks can arrive. A shared pointer to the timer in its own listener would form a cycle.
    void attach(Timer& timer)
    {
        timer.addEventListener(TimerEvent::TIMER, [this, &timer](TimerEvent&) {
            entries.push_back("timer " + std::to_string(timer.currentCount()) + " @" + std::to_string(rt::getTimer()));
        });
        timer.addEventListener(TimerEvent::TIMER_COMPLETE,
            [this, &timer] { entries.push_back("complete running=" + std::string(timer.running() ? "yes" : "no")); });
    }
};

TEST(Timer, RepeatCountsAndCompletion)
{
    struct Case {
        const char* name;
        int repeatCount;
        double advance;
        std::vector<std::string> expected;
    };
    // The 500 ms for a single tick show that nothing follows completion; 450 ms of an endless
    // timer end between the ticks at 400 and 500.
    std::vector<Case> cases = {
        {"once", 1, 500, {"timer 1 @100", "complete running=no"}},
        {"three", 3, 1000, {"timer 1 @100", "timer 2 @200", "timer 3 @300", "complete running=no"}},
        {"endless", 0, 450, {"timer 1 @100", "timer 2 @200", "timer 3 @300", "timer 4 @400"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualLoop loop;
        auto timer = Timer::create(100, c.repeatCount);
        Log log;
        log.attach(*timer);
        EXPECT_FALSE(timer->running());
        timer->start();
        EXPECT_TRUE(timer->running());
        loop.advance(c.advance);
        EXPECT_EQ(log.entries, c.expected);
    }
}

TEST(Timer, ADelayChangeAppliesToTheNextInterval)
{
    ManualLoop loop;
    auto timer = Timer::create(100);
    Log log;
    log.attach(*timer);
    timer->start();
    loop.advance(50);
    timer->setDelay(30); // the running interval still ends at 100
    loop.advance(110);
    // The tick at 100 arms the next one with the new delay, which gives 130 and 160, the end of
    // the 50 + 110 ms advanced.
    EXPECT_EQ(log.entries, (std::vector<std::string> {"timer 1 @100", "timer 2 @130", "timer 3 @160"}));
}

TEST(Timer, StopResetAndRestart)
{
    ManualLoop loop;
    auto timer = Timer::create(100, 3);
    Log log;
    log.attach(*timer);
    timer->start();
    loop.advance(150);
    timer->stop();
    EXPECT_FALSE(timer->running());
    loop.advance(500);
    EXPECT_EQ(timer->currentCount(), 1);
    timer->start(); // continues the count with a whole new interval
    loop.advance(100);
    EXPECT_EQ(timer->currentCount(), 2);
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    EXPECT_FALSE(timer->running());
    timer->start();
    loop.advance(300);
    // The stop comes at 150 and 500 ms pass, so the restart at 650 ticks at 750. The reset there
    // sets the count back, and three fresh ticks follow at 850, 950 and 1050.
    EXPECT_EQ(log.entries,
        (std::vector<std::string> {
            "timer 1 @100", "timer 2 @750", "timer 1 @850", "timer 2 @950", "timer 3 @1050", "complete running=no"}));
}

TEST(Timer, StoppedFromItsOwnListener)
{
    ManualLoop loop;
    auto timer = Timer::create(10);
    int ticks = 0;
    timer->addEventListener(TimerEvent::TIMER, [&] {
        // The third tick is already armed when the listener runs; stop() clears it.
        if (++ticks == 2)
            timer->stop();
    });
    timer->start();
    loop.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, ARunningTimerKeepsItselfAlive)
{
    ManualLoop loop;
    int ticks = 0;
    std::weak_ptr<Timer> weak;
    {
        auto timer = Timer::create(10, 2);
        weak = timer;
        timer->addEventListener(TimerEvent::TIMER, [&] { ++ticks; });
        timer->start();
    }
    EXPECT_FALSE(weak.expired());
    loop.advance(100);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(weak.expired()); // let go once complete
}

TEST(Timer, ATimerThatOutlivesItsLoopCanStillBeStopped)
{
    std::shared_ptr<Timer> timer;
    {
        ManualLoop loop;
        timer = Timer::create(10);
        timer->start();
    }
    timer->stop(); // its loop is gone: nothing to clear
    EXPECT_FALSE(timer->running());
}

TEST(Timer, BadDelaysAreRangeErrors)
{
    EXPECT_THROW(Timer::create(-1), rt::RangeError);
    // NaN fails the delay >= 0 test, and infinity passes it but is not finite. Zero is accepted.
    EXPECT_THROW(Timer::create(std::numeric_limits<double>::quiet_NaN()), rt::RangeError);
    auto timer = Timer::create(0);
    EXPECT_THROW(timer->setDelay(std::numeric_limits<double>::infinity()), rt::RangeError);
}

} // namespace
