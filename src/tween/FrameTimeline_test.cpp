/*
 * Checks timelines by building them from short linear tweens, driving the test loop by hand and
 * comparing start times, target values and callback counts. The loop is advanced in milliseconds
 * while tween times are in seconds, so advance(700) stands for 0.7. Checks on placement read
 * _startTime straight after add, without advancing the loop. Checks on completion and lifetime
 * depend on the loop having run past the end, and the last one also on the periodic sweep of the
 * tween registry.
 */
#include "tween/FrameTimeline.h"
#include "tween/TweenTesting.h"
#include "tween/easing/Linear.h"

#include "core/log/Logger.h"
#include "runtime/display/Sprite.h"
#include "runtime/reflect/Function.h"

namespace brimble {
namespace {

using FrameTimelineTest = testing::TweenTest;

// Wraps an animation for the timeline methods, which take a Value; the cast to the script base
// class comes first because that is the pointer type a Value is built from here.
rt::Value av(const std::shared_ptr<Animation>& a)
{
    return rt::Value(std::static_pointer_cast<rt::ScriptObject>(a));
}
// Each call makes a fresh target, so these tweens never share a registry list and cannot overwrite
// one another.
std::shared_ptr<FrameTween> tween(double duration, double delay = 0)
{
    return FrameTween::to(rt::Value::object({{"x", 0}}), duration,
        rt::Value::object({{"x", 1}, {"delay", delay}, {"ease", rt::Value(Linear::easeNone())}}));
}

TEST_F(FrameTimelineTest, TheQuizScreensSequenceEndToEnd)
{
    auto sprite = rt::Sprite::create();
    auto tl = FrameTimeline::create();
    auto a = FrameTween::to(
        rt::Value(sprite), 0.5, rt::Value::object({{"x", 100}, {"ease", rt::Value(Linear::easeNone())}}));
    auto b = FrameTween::to(
        rt::Value(sprite), 0.5, rt::Value::object({{"y", 50}, {"ease", rt::Value(Linear::easeNone())}}));
    tl->add(av(a));
    tl->add(av(b));
    tl->play();
    // No position was given, so the second tween starts where the first ends, and the total is 0.5
    // + 0.5 = 1.
    EXPECT_EQ(b->_startTime, 0.5);
    EXPECT_EQ(tl->duration(), 1);
    loop.advance(700);
    EXPECT_EQ(sprite->x(), 100);
    // At 0.7 the second tween is 0.2 into its 0.5 seconds, a linear ratio of 0.4, and 0.4 * 50 =
    // 20.
    EXPECT_NEAR(sprite->y(), 20, 1e-9);
    loop.advance(400);
    EXPECT_EQ(sprite->y(), 50);
    // By 1.1 seconds the timeline has passed its end at 1 and has been disabled.
    EXPECT_TRUE(tl->_gc);
}

TEST_F(FrameTimelineTest, Positions)
{
    struct Case {
        const char* name;
        rt::Value position;
        double expected;
    };
    // The first tween ends at 2, so the relative cases count from there. A missing label also
    // lands at the end, which makes "L+=2" come to 4, while plain digits are an absolute time.
    for (const Case& c : {Case {"overlap", "-=0.5", 1.5}, Case {"gap", "+=1", 3}, Case {"missing label", "L", 2},
             Case {"label offset", "L+=2", 4}, Case {"digit text", "3", 3}}) {
        SCOPED_TRACE(c.name);
        auto tl = FrameTimeline::create();
        tl->add(av(tween(2)));
        auto t = tween(1);
        tl->add(av(t), c.position);
        EXPECT_EQ(t->_startTime, c.expected);
    }
    auto tl = FrameTimeline::create();
    // The same text "3" now resolves to the label at 5 instead of to 3 seconds.
    tl->addLabel("3", 5);
    auto t = tween(1);
    tl->add(av(t), "3");
    EXPECT_EQ(t->_startTime, 5);
    EXPECT_EQ(tl->getLabelTime("nope"), -1);
    tl->seek("nope");
    EXPECT_EQ(tl->time(), 0);
}

TEST_F(FrameTimelineTest, ListAlignments)
{
    struct Case {
        const char* name;
        const char* align;
        double a, b, c;
    };
    // The list starts at 1 with a stagger of 0.5, and each tween has a delay of 0.1. "normal" adds
    // the delay to each slot: 1.1, 1.6, 2.1. "sequence" also waits for the previous end: 1.1 + 1 +
    // 0.5 + 0.1 = 2.7. "start" cancels the delay, so the start times are the slots themselves.
    for (const Case& c : {Case {"normal", "normal", 1.1, 1.6, 2.1}, Case {"sequence", "sequence", 1.1, 2.7, 4.3},
             Case {"start", "start", 1, 1.5, 2}}) {
        SCOPED_TRACE(c.name);
        auto tl = FrameTimeline::create();
        auto a = tween(1, 0.1), b = tween(1, 0.1), d = tween(1, 0.1);
        tl->add(rt::Value::array({av(a), av(b), av(d)}), 1, c.align, 0.5);
        EXPECT_NEAR(a->_startTime, c.a, 1e-9);
        EXPECT_NEAR(b->_startTime, c.b, 1e-9);
        EXPECT_NEAR(d->_startTime, c.c, 1e-9);
    }
}

TEST_F(FrameTimelineTest, NestedListsFunctionsAndOtherValues)
{
    std::vector<std::string> debug;
    Logger::logCallback = [&](const std::string& title, const std::string&, int) { debug.push_back(title); };
    auto tl = FrameTimeline::create();
    auto a = tween(1), b = tween(2), c = tween(1);
    // The inner list becomes a timeline of its own holding a and b. The outer list uses the
    // default alignment without stagger, so c starts together with it at 0.
    tl->add(rt::Value::array({rt::Value::array({av(a), av(b)}), av(c)}));
    EXPECT_EQ(a->timeline, b->timeline);
    EXPECT_NE(a->timeline, tl.get());
    EXPECT_EQ(c->_startTime, 0);
    auto children = tl->getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1], a);
    EXPECT_EQ(tl->getChildren(false).size(), 2u);

    int calls = 0;
    tl->add(rt::Value(rt::Function::create([&] { ++calls; })));
    EXPECT_EQ(tl->getChildren(false).size(), 3u);
    // A number is none of the accepted kinds: it is logged and the child count stays at 3.
    tl->add(7);
    EXPECT_EQ(tl->getChildren(false).size(), 3u);
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug.back(), "Cannot add 7 into the FrameTimeline: it is not a tween, timeline, function, or string.");
    // The callback refers to the local debug list, so it has to go before that list does.
    Logger::logCallback = nullptr;
}

TEST_F(FrameTimelineTest, DurationWriterAndShifts)
{
    auto tl = FrameTimeline::create();
    tl->add(av(tween(2)), 0);
    tl->duration(4);
    // 2 seconds of content stretched over 4 gives 2 / 4 = 0.5.
    EXPECT_EQ(tl->timeScale(), 0.5);

    auto shifted = FrameTimeline::create(rt::Value::object({{"smoothChildTiming", true}}));
    auto early = tween(1), late = tween(1);
    shifted->add(av(early), 0);
    shifted->add(av(late), 1);
    // A child moved before time 0 makes the timeline shift its contents by 1: early returns to 0,
    // late goes from 1 to 2, and the end from 2 to 3.
    early->startTime(-1);
    EXPECT_EQ(shifted->duration(), 3);
    EXPECT_EQ(early->_startTime, 0);
    EXPECT_EQ(late->_startTime, 2);
    shifted->addLabel("m", 2);
    shifted->shiftChildren(2);
    EXPECT_EQ(early->_startTime, 2);
    shifted->clear(false);
    // The label still reads 2 after both the shift by 2, which left labels alone, and the clear,
    // which was told to keep them.
    EXPECT_EQ(shifted->getLabelTime("m"), 2);
    EXPECT_TRUE(shifted->getChildren().empty());
}

TEST_F(FrameTimelineTest, CompletionRules)
{
    int completes = 0, reverses = 0;
    auto done = rt::Value(rt::Function::create([&] { ++completes; }));
    auto back = rt::Value(rt::Function::create([&] { ++reverses; }));

    auto zero = FrameTimeline::create(rt::Value::object({{"onComplete", done}}));
    // immediateRender is off so that the zero-length child is left for the timeline to render.
    zero->add(
        av(FrameTween::to(rt::Value::object({{"x", 0}}), 0, rt::Value::object({{"x", 1}, {"immediateRender", false}}))),
        0);
    loop.advance(200);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(zero->_gc);

    auto blocked = FrameTimeline::create(rt::Value::object({{"onComplete", done}}));
    auto paused = tween(0.2);
    blocked->add(av(tween(0.3)), 0);
    blocked->add(av(paused), 0);
    // A paused child holds back completion: 0.5 seconds go by, past the 0.3 of the longest child,
    // yet the count stays at 1 and the timeline stays enabled.
    paused->pause();
    loop.advance(500);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(blocked->_gc);

    auto tl = FrameTimeline::create(rt::Value::object({{"onComplete", done}, {"onReverseComplete", back}}));
    tl->add(av(tween(0.3)));
    loop.advance(400);
    EXPECT_EQ(completes, 2);
    // Playing back the 0.3 seconds fits in the next 400 ms and reports through onReverseComplete.
    tl->reverse();
    loop.advance(400);
    EXPECT_EQ(reverses, 1);
}

TEST_F(FrameTimelineTest, StaggersSetsAndExportingTheRoot)
{
    int all = 0;
    auto done = rt::Value(rt::Function::create([&] { ++all; }));
    auto targets = rt::Value::array({rt::Value::object({{"x", 0}}), rt::Value::object({{"x", 0}})});
    auto tl = FrameTimeline::create();
    tl->staggerTo(targets, 0.2, rt::Value::object({{"x", 1}}), 0.3, "+=0", done);
    // The second target starts at 0.3 and runs 0.2, so the end is at 0.5. At 300 ms the first is
    // finished and the second is just at its start.
    EXPECT_NEAR(tl->duration(), 0.5, 1e-9);
    loop.advance(300);
    EXPECT_EQ(targets.at(0).get("x").toNumber(), 1);
    EXPECT_EQ(targets.at(1).get("x").toNumber(), 0);
    loop.advance(300);
    EXPECT_EQ(targets.at(1).get("x").toNumber(), 1);
    EXPECT_EQ(all, 1);

    // A zero-length child applies at once only at the playhead of a running timeline.
    auto sets = FrameTimeline::create();
    auto a = rt::Value::object({{"x", 0}});
    sets->to(a, 0, rt::Value::object({{"x", 5}}), 0);
    EXPECT_EQ(a.get("x").toNumber(), 5);
    auto later = rt::Value::object({{"x", 0}});
    sets->set(later, rt::Value::object({{"x", 5}}), 1);
    EXPECT_EQ(later.get("x").toNumber(), 0);

    auto moving = tween(1);
    // The running tween is moved into the exported timeline, which takes its place on the root;
    // tweens made afterwards go to the root again.
    auto exported = FrameTimeline::exportRoot();
    EXPECT_EQ(moving->timeline, exported.get());
    EXPECT_EQ(exported->timeline, Animation::_rootTimeline.get());
    auto fresh = tween(1);
    EXPECT_EQ(fresh->timeline, Animation::_rootTimeline.get());
}

TEST_F(FrameTimelineTest, OnCompleteKillingTheNextSiblingAndItsTimeline)
{
    // Timelines are in no registry: once killed and dropped, only the walk still knows them.
    auto tl = FrameTimeline::create();
    // The callback holds this timeline weakly, since a strong pointer inside a child's callback
    // would form a cycle and the expiry checks could not pass.
    std::weak_ptr<FrameTimeline> weakTl = tl;
    std::shared_ptr<FrameTimeline> sibling = FrameTimeline::create();
    sibling->add(av(tween(1)));
    std::weak_ptr<FrameTimeline> weakSibling = sibling;
    // Runs while the timelines are being rendered. It kills the sibling that comes next, drops the
    // last pointer held here, and then kills the timeline whose child is calling.
    auto killer = rt::Value(rt::Function::create([&] {
        sibling->kill();
        sibling.reset();
        if (auto t = weakTl.lock())
            t->kill();
    }));
    tl->add(
        av(FrameTween::to(rt::Value::object({{"x", 0}}), 0.2, rt::Value::object({{"x", 1}, {"onComplete", killer}}))),
        0);
    tl.reset();
    loop.advance(400);
    EXPECT_EQ(sibling, nullptr);
    EXPECT_TRUE(weakSibling.expired());
    // The registry sweep works on frames divisible by 60, so sixty steps are enough to reach one.
    loop.stepFrames(60);
    EXPECT_TRUE(weakTl.expired());
}

} // namespace
} // namespace brimble
