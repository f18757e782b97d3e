/*
 * Drives a scroll controller with injected touches on a hand-stepped loop and checks its position,
 * speed, events, bars, pages and partner locking. A test builds a scene with attach(), moves the
 * finger with drag() or directly on the stage, steps frames, and then reads the controller. Loops
 * that attach one scene after another take the old container off the stage first, so that the next
 * touch reaches the new scene alone. The logger and the scale ratio are global, so the fixture
 * sets them before a test and resets them after it.
 */
#include "ui/scroll/ScrollController.h"

#include "core/log/Logger.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

// A 300 x 400 window at the stage's corner over a content of the given size, on the manual loop at
// 24 frames per second; the finger is the stage's injected touch.
class ScrollControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // Only errors and debug messages are collected, because the tests count entries: two
        // refused attachments, or one lock of a partner.
        Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
            if (level == Logger::LEVEL_ERROR || level == Logger::LEVEL_DEBUG)
                logged.push_back(title);
        };
        // Has to be set before any controller exists, since create() reads the ratio at that
        // moment and attach() passes no other.
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
    }
    void TearDown() override
    {
        // Not a number, so the 1 of these tests does not carry over into a test that forgets to
        // set its own ratio.
        UIUtils::scaleRatio = std::nan("");
        // The log callback captured a raw pointer to this fixture and must not run once it is
        // gone, so the reset belongs here, while the fixture still lives.
        Logger::resetForTesting();
    }

    // Handed out by unique_ptr so that its address stays put: the change listener keeps a raw
    // pointer to it. It also holds the container strongly, which the controller does not.
    struct Scene {
        std::shared_ptr<rt::Sprite> container;
        std::shared_ptr<rt::Sprite> content;
        std::shared_ptr<ScrollController> controller;
        int changes {0};
    };

    // The defaults give a vertical scroller. The window is always 300 x 400, so a content 4000
    // high can scroll from 0 to 3600.
    std::unique_ptr<Scene> attach(
        double width, double height, double x = 0, double y = 0, bool vertical = true, bool horizontal = false)
    {
        auto scene = std::make_unique<Scene>();
        scene->container = rt::Sprite::create();
        scene->container->setX(x);
        scene->container->setY(y);
        scene->content = rt::Sprite::create();
        // The drawing gives the content its size: no content rectangle is passed below, so the
        // controller measures this one.
        scene->content->graphics().beginFill(0x336699);
        scene->content->graphics().drawRect(0, 0, width, height);
        scene->content->graphics().endFill();
        scene->container->addChild(scene->content);
        stage->addChild(scene->container);
        scene->controller = ScrollController::create();
        scene->controller->verticalScrollingEnabled = vertical;
        scene->controller->horizontalScrollingEnabled = horizontal;
        scene->controller->addScrollControll(scene->content, scene->container, rt::Rectangle(0, 0, 300, 400));
        Scene* s = scene.get();
        // Added after the attachment, so anything sent while attaching is not counted.
        scene->controller->addEventListener(ScrollController::SCROLL_POSITION_CHANGE, [s] { ++s->changes; });
        return scene;
    }

    // Drags from (x, y) by (dx, dy) in `steps` equal moves, one frame each; the finger stays down.
    void drag(double x, double y, double dx, double dy, int steps)
    {
        // One frame passes with the finger down and still, so the first move starts from a settled
        // point. The whole call takes steps + 1 frames.
        stage->touchBegin(x, y);
        loop.stepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Worked out from the start each time rather than added up, so the last move lands on
            // the full distance: -120 in 4 steps from 300 visits 270, 240, 210 and 180.
            stage->touchMove(x + dx * i / steps, y + dy * i / steps);
            loop.stepFrames(1);
        }
    }

    // Declared before the stage, so it is built first and destroyed after it.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::vector<std::string> logged;
};

TEST_F(ScrollControllerTest, AGlideKeepsAboutNinetyTwoPercentPerFrameAndStops)
{
    auto s = attach(300, 8000);
    // Far from both ends (0 and 7600), so no edge disturbs the glide.
    s->controller->scrollToXY(0, 2000);
    drag(150, 300, 0, -120, 4);
    stage->touchEnd(150, 180);
    // The content takes no mouse input while it glides; the last check sees it restored at the
    // stop.
    EXPECT_FALSE(s->container->mouseChildren());
    double before = s->controller->scrollPosition().y;
    loop.stepFrames(1);
    double first = s->controller->scrollPosition().y - before;
    loop.stepFrames(1);
    double second = s->controller->scrollPosition().y - before - first;
    // The finger moved 30 px a frame; one frame of friction leaves about 30 / 1.083 = 27.7.
    EXPECT_GT(first, 25);
    // A frame lasts 41.67 ms, so the factor is 1 / (1 + 0.0833), about 0.923.
    EXPECT_NEAR(second / first, 1 / (1 + 0.002 * 1000.0 / 24), 0.01);
    // From 0.72 px/ms the speed drops below SCROLLING_MIN_SPEED after about 16 frames, so 200
    // leave plenty of room.
    loop.stepFrames(200);
    EXPECT_TRUE(s->controller->movementStopped());
    EXPECT_DOUBLE_EQ(s->controller->speed().y, 0);
    EXPECT_TRUE(s->container->mouseChildren());
}

TEST_F(ScrollControllerTest, BeyondAnEdgeTheFingerMovesHalfAndTheSpringLandsExactlyOnTheEdge)
{
    auto s = attach(300, 4000);
    // The first step starts on the edge, so it moves in full; the next ones move half.
    drag(150, 100, 0, 40, 1);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, -40);
    // Another 40 px of finger, halved by BOUNCING_FINGER_SLOW_DOWN_COEF to 20: from -40 to -60.
    stage->touchMove(150, 180);
    loop.stepFrames(1);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, -60);
    stage->touchEnd(150, 180);
    double last = s->controller->scrollPosition().y;
    // The way back must never reverse. The loop ends at 0 or beyond, so the exact check after it
    // also rules out an overshoot.
    for (int i = 0; i < 100 && s->controller->scrollPosition().y < 0; ++i) {
        loop.stepFrames(1);
        EXPECT_GE(s->controller->scrollPosition().y, last);
        last = s->controller->scrollPosition().y;
    }
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 0);
    loop.stepFrames(10);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 0);
    // The rectangle set on the content has to agree with the cached position.
    EXPECT_EQ(s->content->scrollRect()->y, 0);
}

TEST_F(ScrollControllerTest, ARestedFingerOrAQuickTapLeavesNoGlide)
{
    {
        auto s = attach(300, 8000);
        s->controller->scrollToXY(0, 2000);
        drag(150, 300, 0, -120, 3);
        // Two frames without finger movement before the release are enough to leave no speed for a
        // glide.
        loop.stepFrames(2);
        stage->touchEnd(150, 180);
        double rested = s->controller->scrollPosition().y;
        loop.stepFrames(5);
        EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, rested) << "rested finger";
        // Otherwise this scene would lie on the stage under the second one and share its touches.
        stage->removeChild(s->container);
    }
    auto s = attach(300, 8000);
    s->controller->scrollToXY(0, 2000);
    drag(150, 300, 0, -120, 3);
    stage->touchEnd(150, 180);
    loop.stepFrames(2);
    // The tap proves nothing unless the glide is still running, so the test stops here if it is
    // not.
    ASSERT_NE(s->controller->speed().y, 0);
    // Down and up before the next frame, without moving: the glide halts where it is.
    loop.advance(10);
    // Only 10 ms have passed of a 41.67 ms frame. The speed is checked without stepping the loop,
    // so the release itself has to do the halting.
    stage->touchBegin(150, 200);
    stage->touchEnd(150, 200);
    EXPECT_DOUBLE_EQ(s->controller->speed().y, 0);
    double halted = s->controller->scrollPosition().y;
    loop.stepFrames(5);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, halted);
}

TEST_F(ScrollControllerTest, ThirtyPixelsOfPathPutABlockerOverTheContentUntilTheRelease)
{
    auto s = attach(300, 4000);
    s->controller->scrollToXY(0, 1000);
    auto blockers = [&] { return s->container->numChildren() - 3; }; // content and two bars
    // 28 px of path stays under DISABLE_BUTTONS_VALUE, which is 30; the next move of 10 makes it
    // 38.
    drag(150, 300, 0, -28, 1);
    EXPECT_EQ(blockers(), 0);
    stage->touchMove(150, 262);
    loop.stepFrames(1);
    EXPECT_EQ(blockers(), 1);
    stage->touchMove(150, 222);
    loop.stepFrames(1);
    // A longer path must not stack a second blocker on the first.
    EXPECT_EQ(blockers(), 1);
    stage->touchEnd(150, 222);
    EXPECT_EQ(blockers(), 0);
}

TEST_F(ScrollControllerTest, OnlyMovingStepsTellOfTheirPosition)
{
    auto s = attach(300, 4000);
    s->controller->scrollToXY(0, 500);
    // A direct jump moves the content without sending the event.
    EXPECT_EQ(s->changes, 0);
    drag(150, 300, 0, -60, 3);
    EXPECT_EQ(s->changes, 3);
    // A step under 2 px is dropped: no move, no event.
    stage->touchMove(150, 239);
    loop.stepFrames(1);
    EXPECT_EQ(s->changes, 3);
    stage->touchEnd(150, 239);
}

TEST_F(ScrollControllerTest, AnAnimatedScrollTakesAboutOneHundredFiftyMillisecondsUpToEightPixelsPerMillisecond)
{
    // 300 px in the minimum of 150 ms is 2 px/ms. 3000 px would need 20 px/ms, so the cap of 8
    // applies and the scroll takes 3000 / 8 = 375 ms.
    struct Case {
        double target;
        double speed;
        double durationMs;
    } cases[] = {{300, 2, 150}, {3000, 8, 375}};
    for (const auto& c : cases) {
        auto s = attach(300, 8000);
        double start = rt::getTimer();
        s->controller->scrollToXY(0, c.target, true);
        int frames = 0;
        // Compared exactly, as the animation must end on the target itself; the limit of 100
        // frames ends the loop if it never does.
        while (s->controller->scrollPosition().y != c.target && frames < 100) {
            loop.stepFrames(1);
            ++frames;
        }
        EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, c.target);
        // Movement happens in whole frames, so the time may be off by up to one: 150 ms is 3.6
        // frames and needs 4.
        EXPECT_NEAR(rt::getTimer() - start, c.durationMs, 1000.0 / 24) << c.target;
        // Each frame of the animation sends one event, the landing frame included.
        EXPECT_EQ(s->changes, frames) << c.target;
        stage->removeChild(s->container);
    }
}

TEST_F(ScrollControllerTest, ANarrowContentHasRelativePositionsMinusOneZeroAndTwo)
{
    // 200 px of content in a 300 px window leaves no distance to divide by. The relative position
    // is then a marker: below 0 on one side, above 1 on the other, and 0 at rest.
    auto s = attach(200, 4000, 0, 0, false, true);
    for (auto [x, rel] : {std::pair {-5.0, -1.0}, {0.0, 0.0}, {5.0, 2.0}}) {
        s->controller->scrollToXY(x, 0);
        EXPECT_DOUBLE_EQ(s->controller->scrollingRelativePosition().x, rel) << x;
    }
    // The spring brings it back to the left edge.
    s->controller->scrollToXY(30, 0);
    s->controller->setContentRect(s->controller->contentRect(), true);
    loop.stepFrames(60);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().x, 0);
}

TEST_F(ScrollControllerTest, ViewportAndContentRectangleChanges)
{
    auto s = attach(300, 4000);
    s->controller->scrollToXY(0, 700);
    s->controller->setContainerViewport(rt::Rectangle(0, 0, 300, 400));
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 700) << "an equal viewport changes nothing";
    s->controller->setContainerViewport(rt::Rectangle(0, 0, 300, 300));
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 0) << "a new viewport returns to the origin";
    EXPECT_EQ(s->content->scrollRect()->height, 300);
    s->controller->scrollToXY(0, 700);
    // The height is cut to 1000. With a window of 300 the last valid position is 700, so the
    // current one just fits.
    s->controller->setContentRect(rt::Rectangle(0, 0, 300, 1000.7));
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 700) << "inside the new rectangle";
    EXPECT_EQ(s->controller->contentRect()->height, 1000);
    // The last position is now 300, so 700 is out of range, and the view goes to the origin rather
    // than to the nearer end.
    s->controller->setContentRect(rt::Rectangle(0, 0, 300, 600));
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 0) << "outside the new rectangle";
    // Without a rectangle the content is measured again, and the full 4000 must come back although
    // only a window of it shows.
    s->controller->setContentRect(std::nullopt);
    EXPECT_EQ(*s->controller->contentRect(), rt::Rectangle(0, 0, 300, 4000));
}

TEST_F(ScrollControllerTest, AMouseOutInsideTheAreaKeepsTheTouch)
{
    auto s = attach(300, 4000);
    s->controller->mouseOutBounds = s->content;
    // A negative value shrinks the area: the window from 0 to 400 loses 50 at each end and becomes
    // 50 to 350, so 340 is inside and 360 outside.
    s->controller->mouseOutShrinkY = -50;
    drag(150, 200, 0, -10, 1);
    rt::MouseEvent inside(rt::MouseEvent::MOUSE_OUT);
    inside.stageX = 150;
    inside.stageY = 340;
    s->controller->onMouseOut(inside);
    EXPECT_TRUE(s->controller->touchingScreen());
    rt::MouseEvent outside(rt::MouseEvent::MOUSE_OUT);
    outside.stageX = 150;
    outside.stageY = 360;
    s->controller->onMouseOut(outside);
    EXPECT_FALSE(s->controller->touchingScreen());
}

TEST_F(ScrollControllerTest, ASecondAttachmentIsRefusedAndTheFirstKeepsWorking)
{
    auto s = attach(300, 4000);
    auto other = rt::Sprite::create();
    s->controller->addScrollControll(other, other);
    s->controller->addScrollControll(nullptr, nullptr);
    // One message for each refused call. This is an assertion because the next line reads the
    // first entry.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "ScrollController - This controller is already in use.");
    // The listeners and the content of the first attachment must still be in place: two moves of
    // 20 px scroll by 40.
    drag(150, 300, 0, -40, 2);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().y, 40);
    stage->touchEnd(150, 260);
    // The check for null needs a controller that is not yet in use.
    auto fresh = ScrollController::create();
    fresh->addScrollControll(nullptr, other);
    EXPECT_EQ(logged.back(), "ScrollController - content and container can't be null.");
}

TEST_F(ScrollControllerTest, BarLengthsFollowTheContentAndShrinkBeyondAnEdge)
{
    // A bar measures 400 * 400 / content height: 200 for 800, but only 40 for 4000, which is
    // raised to the free minimum of 100. Beyond an edge it loses the same share of the overshoot,
    // 400 * 100 / 3600 = 11.1, and never goes below 10.
    struct Case {
        const char* name;
        double contentHeight;
        double position;
        bool visible;
        double length;
    } cases[] = {
        {"short content", 300, 0, false, 0},
        {"exactly the viewport", 400, 0, false, 0},
        {"ten viewports", 4000, 0, true, 100},
        {"two viewports", 800, 0, true, 200},
        {"100 above the top", 4000, -100, true, 100 - 400 * 100 / 3600.0},
        {"far above the top", 4000, -100000, true, 10},
    };
    for (const auto& c : cases) {
        auto s = attach(300, c.contentHeight);
        s->controller->scrollToXY(0, c.position);
        auto bar = s->controller->verticalScrollBar();
        EXPECT_EQ(bar->visible(), c.visible) << c.name;
        if (c.visible) {
            EXPECT_NEAR(bar->height(), c.length, 0.01) << c.name;
        }
        stage->removeChild(s->container);
    }
}

TEST_F(ScrollControllerTest, BarsShowWhileTheFingerMovesAndFadeInFiveFramesAQuarterSecondAfter)
{
    auto s = attach(300, 4000);
    s->controller->scrollToXY(0, 1000);
    auto bar = s->controller->verticalScrollBar();
    // A jump by code does not show the bars; only the finger does.
    EXPECT_EQ(bar->alpha(), 0);
    drag(150, 300, 0, -40, 2);
    EXPECT_EQ(bar->alpha(), 1);
    // A still frame before the release leaves no glide, which would put off the start of the
    // delay.
    loop.stepFrames(1);
    stage->touchEnd(150, 260);
    loop.stepFrames(1); // the frame loop ends: the delay starts
    loop.advance(250);
    // When the delay has just run out the bar is still opaque; the fade itself needs frames.
    double shown = bar->alpha();
    EXPECT_EQ(shown, 1);
    int frames = 0;
    while (bar->alpha() > 0 && frames < 20) {
        loop.stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(bar->alpha(), 0);
    drag(150, 300, 0, -40, 2);
    EXPECT_EQ(bar->alpha(), 1) << "shown again by the next moving step";
    stage->touchEnd(150, 260);
}

TEST_F(ScrollControllerTest, PagingSnapsToTheNearerPageAndAFlickGoesOn)
{
    // A page is 300 wide. At rest the nearer one wins: 140 / 300 rounds to 0 and 150 / 300 to 1.
    // The flick covers only 40 px but is released with no still frames, so its speed carries it to
    // the next page.
    struct Case {
        const char* name;
        double drag;
        int steps;
        int rest;
        double page;
    } cases[] = {
        {"less than half, at rest", -140, 2, 5, 0},
        {"half a page, at rest", -150, 3, 5, 1},
        {"a short flick", -40, 2, 0, 1},
    };
    for (const auto& c : cases) {
        auto s = attach(4000, 400, 0, 0, false, true);
        s->controller->pagingEnabled = true;
        int pageChanges = 0;
        s->controller->addEventListener(ScrollController::PAGE_CHANGE, [&] { ++pageChanges; });
        drag(200, 100, c.drag, 0, c.steps);
        loop.stepFrames(c.rest);
        stage->touchEnd(200 + c.drag, 100);
        // The page is settled by the release itself, before the snap has moved the content.
        EXPECT_EQ(s->controller->currentPage.x, c.page) << c.name;
        EXPECT_EQ(pageChanges, c.page == 0 ? 0 : 1) << c.name;
        // A finger during the snap is ignored.
        stage->touchBegin(200, 100);
        EXPECT_FALSE(s->controller->touchingScreen()) << c.name;
        stage->touchEnd(200, 100);
        loop.stepFrames(20);
        EXPECT_DOUBLE_EQ(s->controller->scrollPosition().x, c.page * 300) << c.name;
        stage->removeChild(s->container);
    }
}

TEST_F(ScrollControllerTest, TheCurrentPageSendsNoPageChangeButStillScrolls)
{
    auto s = attach(4000, 400, 0, 0, false, true);
    int pageChanges = 0;
    s->controller->addEventListener(ScrollController::PAGE_CHANGE, [&] { ++pageChanges; });
    // Off the page grid while page 0 is still current, so the next call has a position to correct
    // but no page to change.
    s->controller->scrollToXY(120, 0);
    s->controller->setCurrentPageXY(0, 0, false, true);
    EXPECT_EQ(pageChanges, 0);
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().x, 0);
    s->controller->scrollToPage(2, false);
    EXPECT_EQ(pageChanges, 1);
    // Page 2 of 300 px windows starts at 600.
    EXPECT_DOUBLE_EQ(s->controller->scrollPosition().x, 600);
}

TEST_F(ScrollControllerTest, AVerticalDragOverAnInnerStripLocksTheStrip)
{
    auto outer = attach(300, 4000);
    // Built by hand, as it sits inside the outer content and has a window of 300 x 100.
    auto strip = std::make_unique<Scene>();
    strip->container = rt::Sprite::create();
    strip->container->setY(100);
    strip->content = rt::Sprite::create();
    strip->content->graphics().beginFill(0x996633);
    strip->content->graphics().drawRect(0, 0, 3000, 100);
    strip->content->graphics().endFill();
    strip->container->addChild(strip->content);
    outer->content->addChild(strip->container);
    strip->controller = ScrollController::create();
    strip->controller->verticalScrollingEnabled = false;
    strip->controller->addScrollControll(strip->content, strip->container, rt::Rectangle(0, 0, 300, 100));
    // Each names the other, so whichever passes its threshold first can stop its partner. The
    // references are weak and form no ownership cycle.
    outer->controller->addPartnerScroller(strip->controller);
    strip->controller->addPartnerScroller(outer->controller);

    // The finger goes down at 150, on the strip between 100 and 200, so both controllers get the
    // touch. The path grows by 20 a move and passes the threshold of 30 at the second.
    drag(150, 150, 0, -60, 3);
    EXPECT_TRUE(outer->controller->touchingScreen());
    EXPECT_FALSE(strip->controller->touchingScreen());
    // The third move is past the threshold too but must not lock again.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "lock 1 partners"), 1);
    EXPECT_DOUBLE_EQ(strip->controller->scrollPosition().x, 0);
    EXPECT_GT(outer->controller->scrollPosition().y, 30);
    stage->touchEnd(150, 90);
}

} // namespace
} // namespace brimble
