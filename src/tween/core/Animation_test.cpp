/*
 * Runs tweens on a manual clock and compares start times, local times and target values with
 * hand-computed numbers. The fixture resets the engine around each test, so the first tween built
 * creates the roots at the clock's present time. A frame lasts 100 ms, and most tweens move x
 * linearly, so x shows the local time directly.
 */
#include "tween/TweenTesting.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/easing/Linear.h"

#include "runtime/reflect/Function.h"

namespace brimble {
namespace {

using AnimationTest = testing::TweenTest;

rt::Value linear(double x)
{
    return rt::Value::object({{"x", x}, {"ease", rt::Value(Linear::easeNone())}});
}

TEST_F(AnimationTest, FirstAnimationBuildsTheRootsAndTheFrameRootCountsTicks)
{
    EXPECT_EQ(Animation::_rootTimeline, nullptr);
    loop.advance(1000);
    auto a = FrameTween::to(rt::Value::newObject(), 10, linear(1));
    ASSERT_NE(Animation::_rootTimeline, nullptr);
    // The clock stands at 1000 ms when the roots are built, hence a start of 1 second; one frame
    // later the time root reads 1.1 - 1 = 0.1.
    EXPECT_EQ(Animation::_rootTimeline->_startTime, 1);
    auto frames = FrameTween::to(rt::Value::newObject(), 10, rt::Value::object({{"useFrames", true}}));
    EXPECT_EQ(frames->timeline, Animation::_rootFramesTimeline.get());
    loop.stepFrames(1);
    EXPECT_EQ(Animation::_rootFramesTimeline->_time, 1);
    EXPECT_NEAR(Animation::_rootTimeline->_time, 0.1, 1e-9);
}

TEST_F(AnimationTest, AnAnimationBuiltBetweenTicksStartsAtTheLastRenderedTime)
{
    auto target = rt::Value::object({{"x", 0}});
    FrameTween::to(rt::Value::newObject(), 10, linear(1)); // builds the roots at 0
    loop.advance(100); // rendered at 0.1
    // Moves the clock without a frame, so that the root's rendered time lags behind it.
    loop->consume(50); // 0.15, no frame
    auto t = FrameTween::to(target, 1, linear(10));
    EXPECT_DOUBLE_EQ(t->_startTime, 0.1);
    loop.advance(50); // the next frame, at 0.2
    // Local time is 0.2 - 0.1 = 0.1, a tenth of the way to 10.
    EXPECT_NEAR(target.get("x").toNumber(), 1, 1e-9);
}

TEST_F(AnimationTest, TotalTimeWrapsAndCaps)
{
    struct Case {
        const char* name;
        double time;
        bool uncapped;
        double expected;
    };
    for (const Case& c : {Case {"negative wraps once", -1, false, 2}, Case {"capped at the end", 5, false, 3},
             Case {"uncapped", 5, true, 5}}) {
        SCOPED_TRACE(c.name);
        auto t = FrameTween::to(rt::Value::object({{"x", 0}}), 3, linear(1));
        // The root is still at 0, so the results show in the start time alone: -1 + 3 = 2 gives
        // start -2, and 5 capped to 3 gives start -3.
        t->totalTime(c.time, true, c.uncapped);
        // The playhead stands where the parent's time meets the requested local time.
        EXPECT_EQ(Animation::_rootTimeline->_time - t->startTime(), c.expected);
    }
}

TEST_F(AnimationTest, PauseAndResumeContinueWhereTheyStopped)
{
    auto target = rt::Value::object({{"x", 0}});
    auto t = FrameTween::to(target, 1, linear(10));
    loop.advance(300);
    t->pause();
    t->pause(); // a second pause changes nothing
    loop.advance(500);
    EXPECT_NEAR(target.get("x").toNumber(), 3, 1e-9);
    EXPECT_FALSE(t->isActive());
    t->resume();
    loop.advance(200);
    // The resume at 0.8 moves the start to 0.5, so at 1.0 the local time is 0.5.
    EXPECT_NEAR(target.get("x").toNumber(), 5, 1e-9);
}

TEST_F(AnimationTest, TimeScaleUnderWayKeepsTheLocalTime)
{
    auto target = rt::Value::object({{"x", 0}});
    auto t = FrameTween::to(target, 1, linear(10));
    loop.advance(200);
    t->timeScale(2);
    EXPECT_DOUBLE_EQ(t->time(), 0.2);
    loop.advance(100);
    // The start became 0.1 at the change of scale: (0.3 - 0.1) * 2 = 0.4.
    EXPECT_NEAR(target.get("x").toNumber(), 4, 1e-9);
}

TEST_F(AnimationTest, ReverseWithZeroSeeksToTheEndFirst)
{
    auto target = rt::Value::object({{"x", 0}});
    auto t = FrameTween::to(target, 1, linear(10));
    loop.advance(300);
    t->reverse();
    // Without an argument the playhead stays where it was; the 0 below sends it to the end.
    EXPECT_NEAR(t->time(), 0.3, 1e-9);
    t->reverse(0);
    EXPECT_EQ(t->time(), 1);
    EXPECT_TRUE(t->reversed());
}

TEST_F(AnimationTest, RestartIncludingTheDelayRendersAtMinusTheDelay)
{
    auto t = FrameTween::to(rt::Value::object({{"x", 0}}), 1, rt::Value::object({{"x", 1}, {"delay", 0.5}}));
    loop.advance(800);
    t->restart(true);
    // The root stands at 0.8: subtracting -0.5 gives 1.3, and the plain restart below gives 0.8.
    EXPECT_NEAR(t->startTime(), 1.3, 1e-9);
    t->restart();
    EXPECT_NEAR(t->startTime(), 0.8, 1e-9);
}

TEST_F(AnimationTest, EventCallbackReadsRemovesAndSubstitutesSelf)
{
    auto t = FrameTween::to(rt::Value::object({{"x", 0}}), 1, linear(1));
    auto f = rt::Value(rt::Function::create([] {}));
    auto params = rt::Value::array({"{self}", 3});
    t->eventCallback("onComplete", f, params);
    EXPECT_EQ(t->eventCallback("onComplete"), f);
    rt::Value stored = t->vars->get("onCompleteParams");
    EXPECT_EQ(stored.at(0).as<FrameTween>(), t);
    EXPECT_EQ(stored.at(1).toNumber(), 3);
    // The tween went into a copy, so the list passed in still has its text.
    EXPECT_EQ(params.at(0).toString(), "{self}");
    t->eventCallback("onComplete", rt::Value::null());
    EXPECT_TRUE(t->eventCallback("onComplete").isUndefined());
    EXPECT_TRUE(t->vars->has("onCompleteParams"));
    EXPECT_TRUE(t->eventCallback(rt::Value::null()).isNull());
    // The name lacks the prefix "on", so the call stores nothing.
    t->eventCallback("complete", f);
    EXPECT_FALSE(t->vars->has("complete"));
}

} // namespace
} // namespace brimble
