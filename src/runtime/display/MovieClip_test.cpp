/*
 * Checks clip playback, gotos, labels, timeline children and event flow against a loop that the
 * tests step by hand. The fixture builds clips whose frame scripts write their frame number to a
 * shared log, so a test states an order of scripts as a list of strings. Since the loop only moves
 * when stepped, whatever is logged before the first step ran synchronously, inside a goto. Tests
 * replace single scripts by adding another at the same index.
 */
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

struct Timelines : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::vector<std::string> log;

    // A clip of `frames` frames with labels "a" on 2 and "b" on 4, whose frame scripts log their
    // frame number.
    std::shared_ptr<MovieClip> clip(int frames = 5)
    {
        auto t = std::make_shared<Timeline>();
        t->totalFrames = frames;
        // The labels do not depend on the length, so a clip of 3 frames carries "b" past its end;
        // the tests that use labels take the default of 5 frames.
        t->labels = {{"a", 2}, {"b", 4}};
        auto c = MovieClip::create(t);
        // Script indexes are 0-based, so frame f is registered at f - 1.
        for (int f = 1; f <= frames; ++f)
            c->addFrameScript(f - 1, [this, f] { log.push_back(std::to_string(f)); });
        return c;
    }
};

using V = std::vector<std::string>;

} // namespace

TEST_F(Timelines, PlaysOneFramePerTickAndWraps)
{
    auto c = clip(3);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(c->currentFrame(), 1);
    loop.stepFrames(1); // frame 1's deferred script; no advance yet
    EXPECT_EQ(log, (V {"1"}));
    // After frame 1's script, four ticks enter 2, 3, 1 by wrapping, and 2 again.
    loop.stepFrames(4);
    EXPECT_EQ(log, (V {"1", "2", "3", "1", "2"}));
    EXPECT_EQ(c->currentFrame(), 2);
    c->stop();
    loop.stepFrames(2);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(Timelines, ListenerAddedAfterConstructionHearsFrameOneEvent)
{
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 2;
    auto c = MovieClip::create(t);
    // A plain pointer, because the clip stores the script: a shared pointer captured there would
    // make the clip keep itself alive.
    MovieClip* raw = c.get();
    c->addFrameScript(0, [raw] {
        raw->stop();
        raw->dispatchEvent("DEFAULT_FRAME");
    });
    int heard = 0;
    c->addEventListener("DEFAULT_FRAME", [&] { ++heard; });
    EXPECT_EQ(heard, 0); // not inside the constructor
    loop.stepFrames(1);
    EXPECT_EQ(heard, 1);
    // On two frames, three more ticks would wrap and dispatch again if the script's stop had not
    // taken hold.
    loop.stepFrames(3);
    EXPECT_EQ(c->currentFrame(), 1); // its frame 1 stop() held
    EXPECT_EQ(heard, 1);
}

TEST_F(Timelines, GotoRulesTable)
{
    // One row per goto: the scripts logged before the call returns, the whole log after one tick,
    // and the final frame. Where the playhead did not move, the first list is empty and frame 1's
    // script only appears in the second.
    struct Case {
        const char* name;
        std::function<void(MovieClip&)> act;
        V scriptsDuringCall;
        V afterPass;
        int frame;
    } cases[] = {
        {"goto runs the target's script before returning", [](MovieClip& c) { c.gotoAndStop(3); }, {"3"}, {"3"}, 3},
        {"frame 1 script dropped when code moves first", [](MovieClip& c) { c.gotoAndStop("b"); }, {"4"}, {"4"}, 4},
        {"goto to the current frame runs nothing", [](MovieClip& c) { c.gotoAndStop(1); }, {}, {"1"}, 1},
        {"clamps below 1", [](MovieClip& c) { c.gotoAndStop(-7); }, {}, {"1"}, 1},
        {"clamps above the end", [](MovieClip& c) { c.gotoAndPlay(99); }, {"5"}, {"5"}, 5},
        {"nextFrame", [](MovieClip& c) { c.nextFrame(); }, {"2"}, {"2"}, 2},
        {"prevFrame at 1", [](MovieClip& c) { c.prevFrame(); }, {}, {"1"}, 1},
    };
    for (auto& tc : cases) {
        // The fixture's log is shared by all rows, so each row starts it empty.
        log.clear();
        auto c = clip();
        tc.act(*c);
        EXPECT_EQ(log, tc.scriptsDuringCall) << tc.name;
        // Holds the playhead, so that the tick can only run a script that is still pending. After
        // the goto to 3, for example, the log must stay at "3", with neither a second "3" nor a
        // late "1".
        c->stop();
        loop.stepFrames(1);
        EXPECT_EQ(log, tc.afterPass) << tc.name;
        EXPECT_EQ(c->currentFrame(), tc.frame) << tc.name;
    }
}

TEST_F(Timelines, LabelsAndUnknownLabel)
{
    auto c = clip();
    EXPECT_EQ(c->currentLabel(), std::nullopt);
    c->gotoAndStop(3);
    // Frame 3 has no label of its own, so the nearest one before it, "a" on frame 2, counts as
    // current.
    EXPECT_EQ(c->currentLabel(), "a");
    EXPECT_EQ(c->currentFrameLabel(), std::nullopt);
    c->gotoAndStop("b");
    EXPECT_EQ(c->currentFrameLabel(), "b");
    ASSERT_EQ(c->currentLabels().size(), 2u);
    EXPECT_EQ(c->currentLabels()[1].frame, 4);
    try {
        c->gotoAndPlay("nope");
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2109);
    }
    // The failed lookup left the playhead where the last goto put it.
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(Timelines, NestedGotosInsideScripts)
{
    auto c = clip();
    MovieClip* raw = c.get();
    // Takes the place of frame 2's logging script, as both use index 1.
    c->addFrameScript(1, [this, raw] {
        log.push_back("2");
        raw->gotoAndStop(4);
        log.push_back("2 after");
    });
    c->gotoAndStop(2);
    EXPECT_EQ(log, (V {"2", "4", "2 after"}));
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(Timelines, StopAndDispatchOrderWithAListenerThatMovesThePlayhead)
{
    // Frame 3 stops then dispatches; frame 4 dispatches then stops. The listener sends the clip on.
    for (bool stopFirst : {true, false}) {
        auto c = clip();
        MovieClip* raw = c.get();
        int frame = stopFirst ? 3 : 4;
        c->addFrameScript(frame - 1, [raw, stopFirst] {
            if (stopFirst) {
                raw->stop();
                raw->dispatchEvent("DONE");
            } else {
                raw->dispatchEvent("DONE");
                raw->stop();
            }
        });
        c->addEventListener("DONE", [raw] { raw->gotoAndPlay(1); });
        // The script, its event and the listener's goto all finish inside this call, so the checks
        // need no tick.
        c->gotoAndPlay(frame);
        EXPECT_EQ(c->currentFrame(), 1);
        // Stop first: the listener's play survives. Dispatch first: the frame's own stop undoes it.
        EXPECT_EQ(c->isPlaying(), stopFirst);
    }
}

TEST_F(Timelines, ChildrenKeepIdentityAcrossTheirSpan)
{
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 4;
    t->placements.push_back({"back", 1, 4, [] { return Shape::create(); }});
    // Listed between "back" and "front", so list order gives the depth, while the two numbers give
    // the first and last frame of the span.
    t->placements.push_back({"late", 3, 4, [] { return Shape::create(); }});
    t->placements.push_back({"front", 1, 2, [] { return Shape::create(); }});
    auto c = MovieClip::create(t);
    std::vector<std::string> bound;
    // Set after creation, which already built frame 1's children; the list therefore holds only
    // later changes and no "back+" or "front+".
    c->onTimelineChild
        = [&](const std::string& n, const std::shared_ptr<DisplayObject>& o) { bound.push_back(n + (o ? "+" : "-")); };
    auto back = c->getChildByName("back");
    ASSERT_TRUE(back);
    EXPECT_EQ(c->getChildByName("late"), nullptr);
    EXPECT_EQ(c->timelineChild("late"), nullptr);
    c->gotoAndStop(3);
    EXPECT_EQ(c->getChildByName("back"), back);
    ASSERT_TRUE(c->getChildByName("late"));
    EXPECT_EQ(c->getChildByName("front"), nullptr);
    // With "front" gone from frame 3 on, only "back" lies below "late".
    EXPECT_EQ(c->getChildIndex(c->getChildByName("late")), 1);
    EXPECT_EQ(bound, (V {"front-", "late+"}));
    auto late = c->getChildByName("late");
    c->gotoAndStop(4);
    // Frames 3 and 4 are in one span, so the same object stays instead of a newly built one.
    EXPECT_EQ(c->getChildByName("late"), late);
    c->gotoAndStop(1);
    EXPECT_EQ(c->getChildAt(1)->name(), "front");
}

TEST_F(Timelines, BubblingTimelineEventReachesTheParent)
{
    auto parent = MovieClip::create();
    auto child = MovieClip::create();
    parent->addChild(child);
    int plain = 0, bubbling = 0;
    parent->addEventListener("FLASH_END", [&] { ++plain; });
    parent->addEventListener("QuizReady", [&] { ++bubbling; });
    // Sent without the bubbling flag, so it stays at the child, while the next one climbs to the
    // parent.
    child->dispatchEvent("FLASH_END");
    child->dispatchEvent("QuizReady", true);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(bubbling, 1);
}

TEST_F(Timelines, ClipsOffStagePlayAndErrorsInScriptsAreReported)
{
    auto& errors = loop.recordUncaughtErrors();
    auto c = clip(3);
    c->addFrameScript(1, [] { throw RangeError("boom"); });
    auto other = clip(3);
    // The first tick runs the frame 1 scripts, the second takes both clips to frame 2, where one
    // throws. The error is recorded once and the other clip still advances.
    loop.stepFrames(2);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_EQ(other->currentFrame(), 2);
    EXPECT_EQ(errors.size(), 1u);
}
