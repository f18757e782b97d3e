/*
 * Runs tweens against a clock that the tests move by hand and checks the values left on the
 * targets. Durations and delays are in seconds while the loop advances in milliseconds, so
 * advance(500) is the middle of a tween of duration 1. A typical test builds a tween, advances the
 * loop and reads the target's member; a few call render directly to control the time and event
 * suppression themselves. Timeline and sibling registry are static state reached by every tween,
 * which is why lifetime tests watch weak pointers and count what stays registered.
 */
#include "tween/FrameTimeline.h"
#include "tween/TweenTesting.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/easing/Cubic.h"
#include "tween/easing/Linear.h"

#include "runtime/display/Sprite.h"
#include "runtime/reflect/Function.h"
#include "runtime/values/Error.h"

namespace brimble {
namespace {

using FrameTweenTest = testing::TweenTest;

// The returned value refers to a shared object: a tween given it writes to the same x that the
// test reads back later.
rt::Value obj(double x)
{
    return rt::Value::object({{"x", x}});
}
// With a linear ease the expected value is start + change * elapsed / duration, so it can be
// worked out by hand. The ease is set after the members and replaces one passed among them.
rt::Value linear(std::initializer_list<std::pair<std::string, rt::Value>> members)
{
    rt::Value v = rt::Value::object(members);
    v.set("ease", rt::Value(Linear::easeNone()));
    return v;
}

TEST_F(FrameTweenTest, DefaultEaseOnADisplayObject)
{
    auto sprite = rt::Sprite::create();
    FrameTween::to(rt::Value(sprite), 1, rt::Value::object({{"x", 100}}));
    loop.advance(500);
    // Halfway gives 75, not 50, because no ease was named and the default one slows towards the
    // end: 1 - 0.5 * 0.5 = 0.75 of the way.
    EXPECT_DOUBLE_EQ(sprite->x(), 75);
    loop.advance(500);
    EXPECT_EQ(sprite->x(), 100);
    // Time past the end must not push the value beyond its end value.
    loop.advance(300);
    EXPECT_EQ(sprite->x(), 100);
}

TEST_F(FrameTweenTest, StartValuesAreReadAtTheFirstRender)
{
    auto target = obj(0);
    FrameTween::to(target, 1, linear({{"x", 10}}));
    // Changed after the tween is built but before its first render, so the start is 5 and the
    // midpoint is 5 + (10 - 5) * 0.5 = 7.5. A start read at construction would give 5.
    target.set("x", 5);
    loop.advance(500);
    EXPECT_DOUBLE_EQ(target.get("x").toNumber(), 7.5);
}

TEST_F(FrameTweenTest, EndValues)
{
    struct Case {
        const char* name;
        rt::Value end;
        double expected;
    };
    // Every row starts at x = 50. A plain number is the end itself, while text is added to the
    // start even without a sign: "100" ends at 50 + 100 = 150. A boolean true counts as 1 and ends
    // at 51.
    for (const Case& c : {Case {"number", 100, 100}, Case {"plus", "+=100", 150}, Case {"minus", "-=50", 0},
             Case {"numeric text is a change", "100", 150}, Case {"true is a change of 1", true, 51}}) {
        SCOPED_TRACE(c.name);
        auto target = obj(50);
        FrameTween::to(target, 1, rt::Value::object({{"x", c.end}}));
        loop.advance(1000);
        EXPECT_DOUBLE_EQ(target.get("x").toNumber(), c.expected);
    }
}

TEST_F(FrameTweenTest, SetAppliesBeforeReturning)
{
    auto target = obj(0);
    FrameTween::set(target, rt::Value::object({{"x", 5}}));
    // Read without advancing the loop: set has to render during the call itself.
    EXPECT_EQ(target.get("x").toNumber(), 5);
}

TEST_F(FrameTweenTest, NullTargetIsRefusedAndNeverRendered)
{
    // Building one valid tween first makes sure that the root timeline exists before its list is
    // walked; that tween is part of both counts.
    FrameTween::to(obj(0), 1, obj(1)); // the roots
    std::size_t before = 0;
    for (auto* a = Animation::_rootTimeline->_first.get(); a; a = a->_next.get())
        ++before;
    try {
        FrameTween::to(rt::Value::null(), 2, rt::Value::object({{"x", 1}, {"data", "d"}}));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "Cannot tween a null object. Duration: 2, data: d");
    }
    // Equal counts show that the refused tween did not stay linked in the root timeline, where a
    // later frame would reach it.
    std::size_t after = 0;
    for (auto* a = Animation::_rootTimeline->_first.get(); a; a = a->_next.get())
        ++after;
    EXPECT_EQ(after, before);
}

TEST_F(FrameTweenTest, OverwriteModes)
{
    struct Case {
        const char* name;
        rt::Value mode;
        bool firstKeepsX; // whether the first tween still drives x after the second starts
        bool firstDisabledAtOnce;
    };
    // The same mode can be given as a number, a name or a boolean; a name that is not known acts
    // like "none". Only the "all" forms disable the first tween while the second is being built.
    // The other overwriting modes wait until the second one renders.
    const std::vector<Case> cases {
        {"default auto", rt::Value(), false, false},
        {"0", 0, true, false},
        {"none", "none", true, false},
        {"false", false, true, false},
        {"unknown name", "whatever", true, false},
        {"1", 1, false, true},
        {"all", "all", false, true},
        {"true", true, false, true},
        {"auto", "auto", false, false},
        {"concurrent", 3, false, false},
        {"allOnStart", "allOnStart", false, false},
        {"preexisting", 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = rt::Value::object({{"x", 0}, {"y", 0}});
        // The first tween also moves y, so that a mode which takes only x can leave it running. It
        // is advanced before the second exists, so that its property entries are already built.
        auto first = FrameTween::to(target, 1, linear({{"x", 100}, {"y", 100}}));
        loop.advance(100);
        auto vars = linear({{"x", -100}});
        // An undefined mode leaves the key out altogether, which is how the default is tested.
        if (!c.mode.isUndefined())
            vars.set("overwrite", c.mode);
        auto second = FrameTween::to(target, 1, vars);
        EXPECT_EQ(first->_gc, c.firstDisabledAtOnce);
        loop.advance(100);
        bool xDriven = false;
        for (auto& state : first->_states)
            xDriven |= state.propLookup.count("x") != 0;
        // Losing the x entry or being disabled as a whole both count as no longer driving x.
        EXPECT_EQ(xDriven && !first->_gc, c.firstKeepsX);
    }
}

TEST_F(FrameTweenTest, AutoOverwriteDisablesATweenLeftWithoutProperties)
{
    auto target = obj(0);
    int completions = 0;
    auto done = rt::Value(rt::Function::create([&] { ++completions; }));
    auto first = FrameTween::to(target, 1, linear({{"x", 100}, {"onComplete", done}}));
    loop.advance(100);
    // Takes x, the only property of the first tween. Nothing is left for that one to move, so it
    // is disabled and its onComplete must not run, even though the loop goes well past its end.
    FrameTween::to(target, 1, linear({{"x", 0}}));
    loop.advance(2000);
    EXPECT_TRUE(first->_gc);
    EXPECT_EQ(completions, 0);
}

TEST_F(FrameTweenTest, OnCompleteOnceWithItsParameters)
{
    std::vector<rt::Value> got;
    int calls = 0;
    auto f = rt::Function::create([&](const std::vector<rt::Value>& a) {
        got = a;
        ++calls;
    });
    auto t = FrameTween::to(
        obj(0), 1, linear({{"x", 1}, {"onComplete", f}, {"onCompleteParams", rt::Value::array({1, "b"})}}));
    loop.advance(1500);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].toString(), "b");
    // Rendering a finished tween at its end time again must not repeat the callback.
    t->render(1);
    EXPECT_EQ(calls, 1);
    auto quiet = FrameTween::to(obj(0), 1, linear({{"x", 1}, {"onComplete", f}}));
    // Reaches the end with events suppressed, so the shared counter stays at 1.
    quiet->render(1, true);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameTweenTest, ZeroDurationAtThePlayheadWithEventsSuppressedFiresWhenItLeaves)
{
    int calls = 0;
    auto f = rt::Value(rt::Function::create([&] { ++calls; }));
    auto tl = FrameTimeline::create();
    auto call = FrameTween::delayedCall(0, f);
    tl->add(std::static_pointer_cast<Animation>(call), 0);
    // With no duration, time 0 is both start and end. The suppressed render must not use up the
    // callback: it is still due when the next render moves off 0.
    call->render(0, true);
    EXPECT_EQ(calls, 0);
    call->render(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameTweenTest, DelayedCallsAndKilling)
{
    int calls = 0;
    auto f = rt::Value(rt::Function::create([&] { ++calls; }));
    FrameTween::delayedCall(0.5, f);
    FrameTween::delayedCall(0.5, f);
    auto other = obj(0);
    auto moving = FrameTween::to(other, 1, obj(1));
    // Removes both pending calls to the same function but leaves the unrelated tween running to
    // its end.
    FrameTween::killDelayedCallsTo(f);
    loop.advance(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(other.get("x").toNumber(), 1);
    // Killing the earlier calls does not block the function: a new delayed call to it still fires.
    FrameTween::delayedCall(0.2, f, rt::Value::array({1}));
    loop.advance(300);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameTweenTest, KillTweensOfWithVarsAndListTargets)
{
    auto a = rt::Value::object({{"x", 0}, {"y", 0}});
    auto b = obj(0);
    auto t = FrameTween::to(a, 1, linear({{"x", 10}, {"y", 10}}));
    loop.advance(100);
    // The vars stand in the place of onlyActive here. Only x is taken, so it stays at 10 * 0.1 = 1
    // while y runs on to 10.
    FrameTween::killTweensOf(a, rt::Value::object({{"x", true}}));
    loop.advance(900);
    EXPECT_DOUBLE_EQ(a.get("x").toNumber(), 1);
    EXPECT_DOUBLE_EQ(a.get("y").toNumber(), 10);

    auto pair = FrameTween::to(rt::Value::array({a, b}), 1, linear({{"x", 100}}));
    loop.advance(100);
    // Takes one target out of a tween of two. Here a.x started at 1 and stops after a tenth of the
    // way, 1 + 99 * 0.1 = 10.9, while b still reaches 100.
    FrameTween::killTweensOf(a);
    loop.advance(900);
    EXPECT_NEAR(a.get("x").toNumber(), 10.9, 1e-9);
    EXPECT_EQ(b.get("x").toNumber(), 100);

    auto c = obj(0);
    FrameTween::to(rt::Value::array({a, c}), 1, obj(5));
    FrameTween::to(c, 1, rt::Value::object({{"y", 5}}));
    // The first tween belongs to both targets but is reported once, hence 2 and not 3.
    EXPECT_EQ(FrameTween::getTweensOf(rt::Value::array({a, c})).size(), 2u);
    FrameTween::killTweensOf(c);
    // The tween of both keeps a; only the tween of c alone is disabled.
    EXPECT_EQ(FrameTween::getTweensOf(c).size(), 1u);
}

TEST_F(FrameTweenTest, AListWhoseFirstElementIsANumberIsOneTarget)
{
    auto list = rt::Value::array({1, 2});
    list.set("x", 0);
    auto t = FrameTween::to(list, 1, obj(10));
    // The list itself is the target, so the tween moves the x set on the list and not its
    // elements.
    EXPECT_FALSE(t->_multi);
    loop.advance(1000);
    EXPECT_EQ(list.get("x").toNumber(), 10);
}

TEST_F(FrameTweenTest, FromAndFromTo)
{
    auto a = rt::Value::object({{"alpha", 1}});
    FrameTween::from(a, 1, linear({{"alpha", 0}}));
    // The from value is applied during the call; the value held before, 1, becomes the end.
    EXPECT_EQ(a.get("alpha").toNumber(), 0);
    loop.advance(500);
    EXPECT_DOUBLE_EQ(a.get("alpha").toNumber(), 0.5);
    loop.advance(500);
    EXPECT_EQ(a.get("alpha").toNumber(), 1);

    auto b = obj(50);
    FrameTween::fromTo(b, 1, obj(0), linear({{"x", 100}}));
    // Starting from 0 and not from the 50 it held is what this check proves, since the midpoint
    // below would be 50 again.
    EXPECT_EQ(b.get("x").toNumber(), 0);
    loop.advance(500);
    EXPECT_DOUBLE_EQ(b.get("x").toNumber(), 50);

    auto c = obj(50);
    // With immediateRender false among the from values, the start value is not written during the
    // call, so x keeps its 50.
    FrameTween::fromTo(c, 1, rt::Value::object({{"x", 0}, {"immediateRender", false}}), obj(100));
    EXPECT_EQ(c.get("x").toNumber(), 50);
}

TEST_F(FrameTweenTest, AThrowingCallbackBecomesAnUncaughtErrorAndTheEngineGoesOn)
{
    const auto& errors = loop.recordUncaughtErrors();
    auto boom = rt::Value(rt::Function::create([]() -> rt::Value { throw rt::Error("boom"); }));
    auto target = obj(0);
    FrameTween::delayedCall(0.1, boom);
    FrameTween::to(target, 1, linear({{"x", 10}}));
    loop.advance(200);
    // The throw is recorded once and does not stop the loop: the other tween is at half its way,
    // 5, after 500 ms in total.
    EXPECT_EQ(errors.size(), 1u);
    loop.advance(300);
    EXPECT_NEAR(target.get("x").toNumber(), 5, 1e-9);
}

TEST_F(FrameTweenTest, ASelfReferencingFinishedTweenIsFreedAfterTheSweep)
{
    std::weak_ptr<FrameTween> weak;
    int calls = 0;
    auto f = rt::Value(
        rt::Function::create([&](const std::vector<rt::Value>& a) { calls += a.at(0).as<FrameTween>() ? 1 : 0; }));
    {
        // "{self}" is replaced by the tween when the callback runs, so the tween can end up being
        // held through its own parameters. The inner scope drops the test's own reference, leaving
        // the sweep to free it.
        auto t = FrameTween::to(obj(0), 0.2,
            rt::Value::object({{"x", 1}, {"onComplete", f}, {"onCompleteParams", rt::Value::array({"{self}"})}}));
        weak = t;
    }
    loop.advance(300);
    EXPECT_EQ(calls, 1);
    loop.stepFrames(60);
    EXPECT_TRUE(weak.expired());
}

// The registry goes without a sweep when the program ends (and when the engine is reset): a tween
// still registered then, running or done, goes with it, and so does what it moves.
TEST_F(FrameTweenTest, ATweenStillRegisteredWhenTheEngineEndsIsFreedWithItsTarget)
{
    struct Case {
        const char* name;
        double runMs;
        bool killFirst;
    };
    for (const Case& c : {Case {"not started", 0, false}, Case {"running", 150, false},
             Case {"finished before the sweep", 400, false}, Case {"killed before the sweep", 150, true}}) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<FrameTween> weakTween;
        std::weak_ptr<rt::Sprite> weakTarget;
        int calls = 0;
        {
            auto sprite = rt::Sprite::create();
            weakTarget = sprite;
            // A then-callback as the screens give one: it knows its screen only weakly.
            auto then = rt::Value(rt::Function::create([&calls, weakSprite = weakTarget] {
                if (weakSprite.lock())
                    ++calls;
            }));
            // A second tween of the same sprite moves y, so the two are siblings in the registry
            // without competing for a property.
            auto other = FrameTween::to(rt::Value(sprite), 1, linear({{"y", 10}}));
            weakTween = FrameTween::to(rt::Value(sprite), 0.3,
                rt::Value::object({{"x", 100}, {"ease", rt::Value(Cubic::easeOut())}, {"onComplete", then}}));
            loop.advance(c.runMs);
            if (c.killFirst)
                FrameTween::killTweensOf(rt::Value(sprite));
        }
        // Only the row that runs for 400 ms passes the 0.3 s duration; the killed one stops at 150
        // ms and must not call back.
        EXPECT_EQ(calls, c.runMs >= 300 ? 1 : 0);
        // The test holds no strong reference by now, so the engine alone keeps the tween alive,
        // even when finished or killed.
        ASSERT_FALSE(weakTween.expired()) << "the engine lets go of it too early";
        FrameTween::resetForTesting();
        EXPECT_TRUE(weakTween.expired());
        EXPECT_TRUE(weakTarget.expired());
    }
}

TEST_F(FrameTweenTest, OnCompleteKillingTheNextSiblingAndItsOwnTween)
{
    std::shared_ptr<FrameTween> second;
    std::shared_ptr<FrameTween> first;
    auto target = obj(0);
    // Captures the pointers by reference because they are assigned further down. Resetting them
    // drops the test's references while the first tween is still inside its own callback, so the
    // engine must hold that tween until its render returns.
    auto killer = rt::Value(rt::Function::create([&] {
        second->kill();
        second.reset();
        first->kill();
        first.reset();
    }));
    first = FrameTween::to(target, 0.1, rt::Value::object({{"x", 1}, {"onComplete", killer}}));
    auto secondTarget = obj(0);
    second = FrameTween::to(secondTarget, 1, obj(1));
    auto third = FrameTween::to(obj(0), 1, obj(1));
    loop.advance(200);
    EXPECT_EQ(first, nullptr);
    // The walk over the timeline must survive losing both the current tween and its next
    // neighbour, and still go on to the third.
    EXPECT_TRUE(third->isActive());
    // Killed before its turn in that frame: it never moved.
    EXPECT_EQ(secondTarget.get("x").toNumber(), 0);
}

} // namespace
} // namespace brimble
