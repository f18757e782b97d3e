/*
 * Drives the controller in two ways: through stage touches with stepped frames, and by recording
 * trajectory points by hand and calling onEnterFrame directly on a manual clock. The second way
 * fixes speed and elapsed time exactly, so glide and bounce steps can be worked out as numbers.
 * Positions are read from the content's scrollRect, and attach() builds a fresh stage and
 * controller, so a test can call it again to start over.
 */
#include "ui/scroll/HorizontalScrollController.h"

#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// A strip of the given width (1010 measured, for 1000) in a 300 x 100 window at the stage's corner.
class HorizontalScrollControllerTest : public ::testing::Test {
protected:
    void attach(double width)
    {
        stage = rt::Stage::create(640, 960);
        container = rt::Sprite::create();
        content = rt::Sprite::create();
        content->graphics().beginFill(0x336699);
        content->graphics().drawRect(0, 0, width, 100);
        content->graphics().endFill();
        container->addChild(content);
        stage->addChild(container);
        controller = HorizontalScrollController::create();
        controller->addScrollControll(content, container, rt::Rectangle(0, 0, 300, 100));
    }
    // The -9999 marks a strip without a scrollRect, which a paused strip may lack.
    double x() const { return content->scrollRect() ? content->scrollRect()->x : -9999; }
    void scrollTo(double value)
    {
        auto rect = *content->scrollRect();
        rect.x = value;
        content->setScrollRect(rect);
    }
    // Inertia frames one `dt` apart, called directly; the steps taken.
    std::vector<double> glide(double dt, int frames)
    {
        std::vector<double> steps;
        for (int i = 0; i < frames; ++i) {
            double before = x();
            loop.advance(dt);
            controller->onEnterFrame();
            steps.push_back(x() - before);
            // One remaining point is the sign that the motion ended. Callers therefore record two
            // points first, or the loop would stop after a single step.
            if (controller->trajectories().size() == 1)
                break;
        }
        return steps;
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> container;
    std::shared_ptr<rt::Sprite> content;
    std::shared_ptr<HorizontalScrollController> controller;
};

TEST_F(HorizontalScrollControllerTest, MisuseThrowsTheThreeErrors)
{
    attach(1000);
    auto other = rt::Sprite::create();
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"attached", [&] { controller->addScrollControll(other, other, rt::Rectangle(0, 0, 10, 10)); },
            "This Scroll Controller Already manage some content and container, find another one for you!"},
        {"null",
            [&] { HorizontalScrollController::create()->addScrollControll(nullptr, other, rt::Rectangle(0, 0, 1, 1)); },
            "Content or Container are null, I cannot manage that!"},
        {"empty viewport",
            [&] { HorizontalScrollController::create()->addScrollControll(other, other, rt::Rectangle(0, 0, 0, 100)); },
            "Incorrect viewport information, what do you really want to see ? viewport = (x=0, y=0, w=0, h=100)"},
        {"no viewport", [&] { HorizontalScrollController::create()->addScrollControll(other, other, std::nullopt); },
            "Incorrect viewport information, what do you really want to see ? viewport = null"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
    // The refused second attach left the first strip's position alone.
    EXPECT_EQ(x(), 0);
}

TEST_F(HorizontalScrollControllerTest, AStripThatFitsIsPausedAndNeverMoves)
{
    // 290 measures as 300, exactly the window's width, and equality already pauses.
    attach(290);
    EXPECT_TRUE(controller->paused());
    EXPECT_FALSE(content->scrollRect());
    controller->autoSlide();
    stage->touchBegin(100, 50);
    loop.stepFrames(1);
    stage->touchMove(20, 50);
    loop.stepFrames(2);
    stage->touchEnd(20, 50);
    EXPECT_FALSE(content->scrollRect());
}

TEST_F(HorizontalScrollControllerTest, TheAutomaticSlideGoesOnePixelACallToTheEndOrTheFirstTouch)
{
    attach(1000);
    // 709 + 300 is 1009, one short of the measured 1010, so the slide is still on.
    for (int i = 0; i < 709; ++i)
        controller->autoSlide();
    EXPECT_EQ(x(), 709);
    EXPECT_FALSE(controller->hasTouchContainer);
    controller->autoSlide();
    EXPECT_TRUE(controller->hasTouchContainer) << "the window's right edge reached 1010";
    controller->autoSlide();
    EXPECT_EQ(x(), 710);

    attach(1000);
    controller->autoSlide();
    stage->touchBegin(100, 50);
    stage->touchEnd(100, 50);
    // The touch-down handler itself sets hasTouchContainer, so no frame is needed before the slide
    // stops.
    controller->autoSlide();
    EXPECT_EQ(x(), 1) << "a touch ends it for good";
}

TEST_F(HorizontalScrollControllerTest, ADragMovesByTheFingerInsideAndByThreeTenthsAtAnEnd)
{
    attach(1000);
    scrollTo(100);
    stage->touchBegin(200, 50);
    // This frame only records the start at 100; the move is applied in the next one.
    loop.stepFrames(1);
    stage->touchMove(150, 50);
    loop.stepFrames(1);
    // The finger went 50 to the left, so x grows by 50 at the full factor.
    EXPECT_EQ(x(), 150);
    stage->touchEnd(150, 50);

    attach(1000);
    // The strip is still at x = 0, which inside() does not count as inside, so the factor is 0.3.
    stage->touchBegin(100, 50);
    loop.stepFrames(1);
    stage->touchMove(150, 50);
    loop.stepFrames(1);
    EXPECT_EQ(x(), -15) << "at the left end: 0.3 of -50";
    stage->touchEnd(150, 50);
}

TEST_F(HorizontalScrollControllerTest, AFlickIsCappedAtTwoPixelsPerMillisecondAndKeepsNinetyPercent)
{
    attach(3000);
    loop.advance(1000);
    scrollTo(400);
    // 300 in 100 ms is a speed of 3, above the cap of 2.
    controller->addTrajectory(100, 900);
    controller->addTrajectory(400, 1000);
    auto steps = glide(100, 100);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 180) << "2 px/ms x 0.9 x 100 ms";
    // The speed is now 1.8, giving 162; then 1.62 gives 145.8, cut to 145.
    EXPECT_EQ(steps[1], 162);
    EXPECT_EQ(steps[2], 145);
    // A step below 2 is what ends a free glide, and this strip is long enough for it to stop
    // before the right end.
    EXPECT_LT(std::abs(steps.back()), 2);
}

TEST_F(HorizontalScrollControllerTest, PastTheLeftEndItTurnsBackAndLandsExactlyOnIt)
{
    attach(1000);
    loop.advance(1000);
    scrollTo(20);
    // The speed is -100 / 60, about -1.67. The first frame comes 80 ms after the last point, so it
    // steps about -120 and takes x from 20 to about -100.
    controller->addTrajectory(120, 900);
    controller->addTrajectory(20, 960);
    auto steps = glide(40, 100);
    // The last return step is cut to the remaining distance, hence exactly 0.
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(controller->trajectories().size(), 1u);
    double lowest = 20;
    double at = 20;
    for (double s : steps) {
        at += s;
        lowest = std::min(lowest, at);
    }
    EXPECT_LT(lowest, -20) << "it went past the end before turning";
}

TEST_F(HorizontalScrollControllerTest, ASingleSampleIsConsumedInOneFrameAndDroppedAfterTheNext)
{
    attach(1000);
    scrollTo(100);
    stage->touchBegin(150, 50);
    // Released before any frame ran, so the sample and the cleanup flag both wait for the first
    // one.
    stage->touchEnd(150, 50);
    loop.stepFrames(1);
    ASSERT_EQ(controller->trajectories().size(), 1u);
    EXPECT_EQ(controller->trajectories()[0].localX, 100);
    EXPECT_EQ(x(), 100);
    // The next frame finds no waiting sample and no speed, so it ends the motion and clears the
    // samples.
    loop.stepFrames(3);
    EXPECT_EQ(x(), 100);
    // The samples are gone: a new touch starts from its own first sample.
    stage->touchBegin(150, 50);
    loop.stepFrames(1);
    stage->touchMove(140, 50);
    loop.stepFrames(1);
    // From 150 to 140 is 10, added to the 100 where the strip had stayed.
    EXPECT_EQ(x(), 110);
    stage->touchEnd(140, 50);
}

TEST_F(HorizontalScrollControllerTest, TwoPointsOfTheSameMillisecondMeasureNoSpeed)
{
    attach(1000);
    loop.advance(1000);
    scrollTo(750);
    controller->addTrajectory(740, 900);
    controller->addTrajectory(750, 900);
    EXPECT_EQ(controller->getLastSpeed(), 0);
    // The first frame comes 140 ms after the last point, so the pull back is about 0.3 x 140 = 42.
    // The window's right edge is only 40 past the end (1050 against 1010), so the step is cut to
    // -40.
    glide(40, 200);
    EXPECT_EQ(x(), 710) << "back to the right end";
    EXPECT_EQ(controller->trajectories().size(), 1u);
}

} // namespace
} // namespace brimble
