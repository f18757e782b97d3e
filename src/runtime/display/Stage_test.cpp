/*
 * Pointer, focus and keyboard input is sent into a Stage, and the events that reach the display
 * list are checked. The Pointer fixture logs each mouse event with its listener and its target, so
 * a test can compare the exact order of a whole gesture; take() hands over the log and empties it
 * between steps. The loop is driven by hand, which lets the swipe cases choose how long a drag
 * lasts. The last test follows the area covered by the soft keyboard as the focus moves between
 * fields.
 */
#include "runtime/display/FocusEvent.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rt;

namespace {

// A stage with two boxes side by side, A at 0..100 and B at 100..200 (y 0..100), inside a holder;
// every mouse event on any of them is logged as "type:currentTarget>target".
struct Pointer : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<Stage> stage = Stage::create(640, 960);
    std::shared_ptr<Sprite> holder = Sprite::create();
    std::shared_ptr<Sprite> a = Sprite::create();
    std::shared_ptr<Sprite> b = Sprite::create();
    std::vector<std::string> log;

    // The rectangle starts at the sprite's own origin, so x alone sets where the box lies in the
    // holder: a covers 0 to 100 and b covers 100 to 200.
    static std::shared_ptr<Sprite> square(const std::shared_ptr<Sprite>& s, double x, const char* name)
    {
        s->setName(name);
        s->graphics().beginFill(0, 0); // invisible, still hit
        s->graphics().drawRect(0, 0, 100, 100);
        s->setX(x);
        return s;
    }

    void SetUp() override
    {
        stage->setName("stage");
        holder->setName("holder");
        holder->addChild(square(a, 0, "a"));
        holder->addChild(square(b, 100, "b"));
        stage->addChild(holder);
        for (auto d : std::vector<std::shared_ptr<DisplayObject>> {stage, holder, a, b}) {
            for (auto type : {"mouseOver", "mouseOut", "mouseDown", "mouseUp", "click", "mouseMove", "rollOver",
                     "rollOut", "releaseOutside"}) {
                // The name is copied into the listener because d is gone once the loop has ended.
                std::string name = d->name();
                d->addEventListener(type, [this, name](MouseEvent& e) {
                    // Without this filter a press on a would also be logged by the holder as it
                    // bubbles, and each expected list would grow by one line per event.
                    if (name != "stage" && e.eventPhase() == Event::Phase::Bubbling)
                        return; // the stage's bubbling copy is enough
                    auto* t = e.targetAs<DisplayObject>();
                    log.push_back(e.type() + ":" + name + ">" + (t ? t->name() : "?"));
                });
            }
        }
    }
    std::vector<std::string> take()
    {
        // A moved-from vector has no promised content, so it is cleared before the next step logs
        // into it.
        auto out = std::move(log);
        log.clear();
        return out;
    }
};

using V = std::vector<std::string>;

} // namespace

// The rollOver events run from the outer object to the inner one and the rollOut events from the
// inner to the outer. The stage logs no copy of them, unlike mouseOver and mouseOut, because they
// don't bubble.
TEST_F(Pointer, TouchOnOneObjectGivesTheExactOrder)
{
    stage->touchBegin(50, 50);
    EXPECT_EQ(take(),
        (V {"mouseOver:a>a", "mouseOver:stage>a", "rollOver:holder>holder", "rollOver:a>a", "mouseDown:a>a",
            "mouseDown:stage>a"}));
    // Lifting the finger leaves no pointer behind, so after the click the object also gets
    // mouseOut and rollOut, although the touch ended on it.
    stage->touchEnd(50, 50);
    EXPECT_EQ(take(),
        (V {"mouseUp:a>a", "mouseUp:stage>a", "click:a>a", "click:stage>a", "mouseOut:a>a", "mouseOut:stage>a",
            "rollOut:a>a", "rollOut:holder>holder"}));
}

// A native view over box A takes the taps inside it; the display list below sees nothing of them.
TEST_F(Pointer, ANativeOverlayTakesItsTapsAndHidesThemFromTheDisplayList)
{
    auto overlay = NativeOverlay::create();
    overlay->setFrame(Rectangle(0, 0, 100, 50));
    int taps = 0;
    // The handler gets the release point, (60, 30), and not the point of the press.
    overlay->setTapHandler([&](double x, double y) {
        ++taps;
        EXPECT_EQ(x, 60);
        EXPECT_EQ(y, 30);
    });
    overlay->setStage(stage);
    ASSERT_EQ(stage->nativeOverlays().size(), 1u);

    stage->touchBegin(50, 20);
    stage->touchMove(60, 30);
    stage->touchEnd(60, 30);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(take().empty());

    // Pressed on it, released off it: no tap, and no stray click below.
    stage->touchBegin(50, 20);
    // The release at y 80 is below the overlay's frame but still over box a, which would log a
    // click if the display list saw the touch.
    stage->touchEnd(50, 80);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(take().empty());

    // Below the frame, and once taken off the stage, A is hit again.
    stage->touchBegin(50, 70);
    stage->touchEnd(50, 70);
    overlay->setStage(nullptr);
    EXPECT_TRUE(stage->nativeOverlays().empty());
    stage->touchBegin(50, 20);
    stage->touchEnd(50, 20);
    EXPECT_EQ(taps, 1);
    V clicks;
    for (const auto& line : take())
        if (line.rfind("click:a", 0) == 0)
            clicks.push_back(line);
    // One click comes from the touch below the frame and one from the touch after the overlay was
    // taken off.
    EXPECT_EQ(clicks, (V {"click:a>a", "click:a>a"}));

    // A frame that is not a rectangle takes no taps.
    overlay->setStage(stage);
    overlay->setFrame(Rectangle(0, 0, -5, NAN));
    stage->touchBegin(1, 1);
    stage->touchEnd(1, 1);
    EXPECT_EQ(taps, 1);
}

// The release point is handled as a move first: a loses the pointer and b gains it before mouseUp.
// Then releaseOutside goes to a, where the press began, and no click follows, since press and
// release hit different objects.
TEST_F(Pointer, PressOnAReleaseOnBGivesNoClick)
{
    stage->touchBegin(50, 50);
    take();
    stage->touchEnd(150, 50);
    EXPECT_EQ(take(),
        (V {"mouseOut:a>a", "mouseOut:stage>a", "rollOut:a>a", "mouseOver:b>b", "mouseOver:stage>b", "rollOver:b>b",
            "mouseUp:b>b", "mouseUp:stage>b", "releaseOutside:a>a", "releaseOutside:stage>a", "mouseOut:b>b",
            "mouseOut:stage>b", "rollOut:b>b", "rollOut:holder>holder"}));
}

TEST_F(Pointer, DragAcrossSiblingsCrossesObjects)
{
    stage->touchBegin(50, 50);
    take();
    stage->touchMove(60, 50);
    EXPECT_EQ(take(), (V {"mouseMove:a>a", "mouseMove:stage>a"}));
    // Crossing from a to b stays inside the holder, so the holder gets neither rollOut nor
    // rollOver here. It gets its rollOut below, when the pointer moves on to x 400, past both
    // boxes.
    stage->touchMove(150, 50);
    EXPECT_EQ(take(),
        (V {"mouseOut:a>a", "mouseOut:stage>a", "rollOut:a>a", "mouseOver:b>b", "mouseOver:stage>b", "rollOver:b>b",
            "mouseMove:b>b", "mouseMove:stage>b"}));
    stage->touchMove(400, 50);
    EXPECT_EQ(take(),
        (V {"mouseOut:b>b", "mouseOut:stage>b", "rollOut:b>b", "rollOut:holder>holder", "mouseOver:stage>stage",
            "mouseMove:stage>stage"}));
    // A release over nothing targets the stage.
    stage->touchEnd(400, 50);
    EXPECT_EQ(
        take(), (V {"mouseUp:stage>stage", "releaseOutside:a>a", "releaseOutside:stage>a", "mouseOut:stage>stage"}));
}

TEST_F(Pointer, MouseChildrenOffMakesTheContainerTheTarget)
{
    // With its children switched off the holder becomes the target itself, though the drawing that
    // is hit belongs to a child.
    holder->setMouseChildren(false);
    EXPECT_EQ(stage->hitTarget(50, 50), holder);
    stage->touchBegin(150, 50);
    auto got = take();
    EXPECT_EQ(got.back(), "mouseDown:stage>holder");
    holder->setMouseChildren(true);
    a->setMouseEnabled(false);
    // a's own drawing lets the pointer through to what lies below: the holder has nothing there.
    EXPECT_EQ(stage->hitTarget(50, 50), stage);
    a->setMouseEnabled(true);
    // A disabled overlay lets the pointer through to the sibling below it.
    auto overlay = square(Sprite::create(), 0, "overlay");
    // Added after the holder, the overlay lies above it and is hit first when enabled.
    stage->addChild(overlay);
    overlay->setMouseEnabled(false);
    EXPECT_EQ(stage->hitTarget(50, 50), a);
    overlay->setMouseEnabled(true);
    EXPECT_EQ(stage->hitTarget(50, 50), overlay);
    stage->removeChild(overlay);
    a->setVisible(false);
    EXPECT_EQ(stage->hitTarget(50, 50), stage);
}

// The holder's offset of (10, 20) puts b's origin at (110, 20) on the stage, so a touch at (130,
// 40) is (20, 20) in b's own coordinates, while stageX stays 130.
TEST_F(Pointer, MouseCoordinatesAndStagePoints)
{
    holder->setX(10);
    holder->setY(20);
    double lx = -1, sx = -1;
    b->addEventListener("mouseDown", [&](MouseEvent& e) {
        lx = e.localX;
        sx = e.stageX;
    });
    stage->touchBegin(130, 40);
    EXPECT_DOUBLE_EQ(lx, 20);
    EXPECT_DOUBLE_EQ(sx, 130);
    EXPECT_DOUBLE_EQ(b->mouseX(), 20);
    EXPECT_DOUBLE_EQ(b->mouseY(), 20);
}

// A swipe needs a long enough drag, a short enough time and one clear direction. The expected
// offset is the sign of the movement on the main axis, with down as positive; a pair of zeros
// means that no swipe event may arrive.
TEST_F(Pointer, QuickDragSwipes)
{
    struct Case {
        const char* name;
        double dx, dy, ms;
        double ox, oy;
    } cases[] = {
        {"right", 80, 5, 100, 1, 0},
        {"left", -60, 0, 200, -1, 0},
        {"down", 0, 45, 100, 0, 1},
        {"too slow", 80, 0, 600, 0, 0},
        {"too short", 30, 0, 100, 0, 0},
        {"diagonal", 60, 50, 100, 0, 0},
    };
    for (auto& c : cases) {
        double ox = 0, oy = 0;
        int n = 0;
        auto id = holder->addEventListener(TransformGestureEvent::GESTURE_SWIPE, [&](TransformGestureEvent& e) {
            ox = e.offsetX;
            oy = e.offsetY;
            ++n;
        });
        stage->touchBegin(50, 50);
        // Moving the clock between press and release gives the drag its duration.
        loop.advance(c.ms);
        stage->touchEnd(50 + c.dx, 50 + c.dy);
        EXPECT_EQ(n, (c.ox != 0 || c.oy != 0) ? 1 : 0) << c.name;
        EXPECT_EQ(ox, c.ox) << c.name;
        EXPECT_EQ(oy, c.oy) << c.name;
        // The listener refers to locals of this pass, so it has to be removed before they go out
        // of scope.
        holder->removeEventListener(id);
    }
    // In this input mode even a fast drag of 100 pixels gives no swipe. The mode is a static
    // setting, so it is put back at the end for the tests that follow.
    Multitouch::setInputMode("touchPoint");
    int n = 0;
    holder->addEventListener(TransformGestureEvent::GESTURE_SWIPE, [&] { ++n; });
    stage->touchBegin(50, 50);
    stage->touchEnd(150, 50);
    EXPECT_EQ(n, 0);
    Multitouch::setInputMode("gesture");
}

TEST_F(Pointer, FocusAndTypingIntoAnInputField)
{
    auto tf = TextField::create();
    tf->setType("input");
    tf->setX(300);
    stage->addChild(tf);
    std::vector<std::string> events;
    tf->addEventListener(FocusEvent::FOCUS_IN, [&] { events.push_back("focusIn"); });
    tf->addEventListener(FocusEvent::FOCUS_OUT, [&] { events.push_back("focusOut"); });
    tf->addEventListener(TextEvent::TEXT_INPUT, [&](TextEvent& e) {
        events.push_back("textInput:" + e.text);
        if (e.text == "x")
            e.preventDefault();
    });
    tf->addEventListener(Event::CHANGE, [&] { events.push_back("change"); });
    // The field starts at x 300 with no y set, so this touch lands in it and gives it the focus.
    stage->touchBegin(310, 10);
    stage->touchEnd(310, 10);
    EXPECT_EQ(stage->focus(), tf);
    // Three characters meet three outcomes: "a" is inserted, "x" is refused by the listener, and
    // the line feed sends its textInput but adds nothing to a single-line field.
    stage->typeText("ax\n");
    EXPECT_EQ(tf->text(), "a");
    // Key code 8 is Backspace; it deletes the "a" and causes the second change event.
    stage->keyDown(8);
    EXPECT_EQ(tf->text(), "");
    // Pressing a box that isn't a text field takes the focus away at the press, before any
    // release.
    stage->touchBegin(50, 50);
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_EQ(events, (V {"focusIn", "textInput:a", "change", "textInput:x", "textInput:\n", "change", "focusOut"}));
    // Keys without focus go to the stage, and can be cancelled.
    bool prevented = false;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) {
        e.preventDefault();
        prevented = e.keyCode == 16777238;
    });
    stage->keyDown(16777238);
    EXPECT_TRUE(prevented);
}

namespace {

TEST(SoftKeyboard, CoversTheBottomWhileAnInputFieldHoldsTheFocusOnAStageWithAKeyboard)
{
    rt::testing::ManualLoop loop;
    auto stage = Stage::create(640, 960);
    auto input = TextField::create();
    input->setType("input");
    auto label = TextField::create();
    stage->addChild(input);
    stage->addChild(label);
    // Plain vectors compare as a whole and print their numbers when a check fails.
    auto rect = [&] {
        Rectangle r = stage->softKeyboardRect();
        return std::vector<double> {r.x, r.y, r.width, r.height};
    };
    const std::vector<double> none {0, 0, 0, 0};

    stage->setFocus(input);
    EXPECT_EQ(rect(), none) << "a desktop has no soft keyboard";
    for (double bad : {-5.0, std::nan(""), HUGE_VAL}) {
        stage->setSoftKeyboardHeight(bad);
        EXPECT_EQ(rect(), none) << bad;
    }
    stage->setSoftKeyboardHeight(384);
    // The keyboard sits at the bottom over the full width: 960 - 384 gives its top at 576.
    EXPECT_EQ(rect(), (std::vector<double> {0, 576, 640, 384}));
    stage->setFocus(label);
    EXPECT_EQ(rect(), none) << "a field that takes no typing";
    stage->setFocus(nullptr);
    EXPECT_EQ(rect(), none);
    // Taking the focused field off the stage must hide the keyboard without a call to setFocus.
    stage->setFocus(input);
    stage->removeChild(input);
    EXPECT_EQ(rect(), none) << "a field off the stage";
    stage->addChild(input);
    stage->setFocus(input);
    // A height above the stage's 960 is held to 960, which puts the top at 0.
    stage->setSoftKeyboardHeight(2000);
    EXPECT_EQ(rect(), (std::vector<double> {0, 0, 640, 960})) << "never more than the stage";

    // A native text box holds its own focus, apart from the display list's: typing there raises
    // the keyboard as well (the chat composer measures it so).
    stage->setSoftKeyboardHeight(384);
    stage->setFocus(nullptr);
    auto box = StageText::create();
    box->setStage(stage);
    EXPECT_EQ(rect(), none) << "a box without the focus";
    box->assignFocus();
    EXPECT_EQ(rect(), (std::vector<double> {0, 576, 640, 384}));
    box->dispose();
    EXPECT_EQ(rect(), none) << "a box disposed of";
}

} // namespace
