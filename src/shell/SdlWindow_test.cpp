/*
 * Drives an SdlWindow under SDL's dummy driver and checks what it draws and what it passes on.
 * Input takes one path: a test pushes raw SDL events into SDL's queue, pumpEvents() drains them,
 * and the assertions look at the stage, the native text box or the application object that
 * received them. Drawing is checked through framesDrawn() for how often and readBack() for the
 * pixels. The device profile and the application object are process-wide, so the fixture puts them
 * back after a test.
 */
#include "shell/SdlWindow.h"

#include "render/Renderer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/KeyboardEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "tween/FrameTween.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using brimble::SdlWindow;

// SDL's dummy video driver: a window without a display, fed with pushed events.
struct WindowTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    brimble::Renderer renderer;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 1136);
    std::unique_ptr<SdlWindow> window;

    // The driver has to be chosen before open(), since SDL reads the variable when its video
    // subsystem starts. A fatal assertion here keeps the test body from running with a null
    // window.
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        rt::NativeApplication::resetForTesting();
        std::string why;
        window = SdlWindow::open(stage, renderer, why);
        ASSERT_NE(window, nullptr) << why;
    }
    void TearDown() override
    {
        window.reset();
        // The profile outlives a test, and the Escape test leaves it on Android; without this line
        // a later test would start with a back key.
        rt::Capabilities::useProfile("iPhone5");
        rt::NativeApplication::resetForTesting();
    }

    // SDL_PushEvent copies the event into the queue, so a local is enough. A motion carries no
    // button state here: the window has to remember the press itself to tell a drag from a hover.
    static void push(Uint32 type, int x = 0, int y = 0)
    {
        SDL_Event e {};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        } else if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k, bool down = true)
    {
        SDL_Event e {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
};

// The window draws from the loop's render phase as the program does: a stage that stands still
// is drawn once, and each change draws the frame after it, until it stands again.
TEST_F(WindowTest, AStillStageIsDrawnOnceAndEveryChangeDrawsTheNextFrame)
{
    brimble::FrameTween::resetForTesting();
    loop->setFrameRate(10);
    auto box = rt::Shape::create();
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 100, 100);
    stage->addChild(box);
    auto label = rt::TextField::create();
    label->setText("still");
    stage->addChild(label);
    loop->addFrameHandler(rt::FramePhase::Render, [this] {
        window->pumpEvents();
        window->present();
    });
    loop.stepFrames(5);
    EXPECT_EQ(window->framesDrawn(), 1u) << "a still stage";
    // The box's middle, in window pixels.
    const double scale = std::min(window->pixelWidth() / 640.0, window->pixelHeight() / 1136.0);
    // Only side bars are counted; the stage is taken to start at the window's top. In a window of
    // 1000 by 568 pixels the scale is 0.5 and the bar 340 wide, which puts stage point (50, 50) at
    // (365, 25).
    const int boxX = int((window->pixelWidth() - 640 * scale) / 2 + 50 * scale), boxY = int(50 * scale);
    const auto firstFrame = window->readBack();
    EXPECT_EQ(firstFrame->getPixel(boxX, boxY), 0xFF0000u);

    // Each change stays in place for the next, so the box is still at x 300 when the pixel is read
    // after the loop. The last entry leaves the stage alone and only tells the window that its
    // pixels were lost.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a child moved", [&] { box->setX(300); }},
        {"a text set", [&] { label->setText("moved"); }},
        {"the window uncovered",
            [&] {
                SDL_Event e {};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_EXPOSED;
                SDL_PushEvent(&e);
            }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto drawn = window->framesDrawn();
        change();
        loop.stepFrames(4);
        EXPECT_EQ(window->framesDrawn(), drawn + 1);
    }
    EXPECT_EQ(window->readBack()->getPixel(boxX, boxY), 0xFFFFFFu) << "the frame drawn shows the box moved";
    // The window draws each frame over the pixels of the last: a frame read back before stays
    // the one it was.
    EXPECT_EQ(firstFrame->getPixel(boxX, boxY), 0xFF0000u) << "a frame read back before";

    // A tween draws each of its steps, and nothing once it is over.
    const auto drawn = window->framesDrawn();
    brimble::FrameTween::to(rt::Value(box), 0.5, rt::Value::object({{"y", 400}}));
    loop.stepFrames(20);
    // Half a second at 10 frames a second is 5 steps, and one more or less is allowed. The 20
    // frames stepped last 2 seconds, so the tween is well over by now.
    EXPECT_GE(window->framesDrawn(), drawn + 4);
    EXPECT_LE(window->framesDrawn(), drawn + 6);
    EXPECT_EQ(box->y(), 400);
    const auto after = window->framesDrawn();
    loop.stepFrames(5);
    EXPECT_EQ(window->framesDrawn(), after);
    brimble::FrameTween::resetForTesting();
}

TEST_F(WindowTest, APressIsATouchAtTheStagePoint)
{
    int w = window->pixelWidth(), h = window->pixelHeight();
    ASSERT_GT(w, 0);
    double scale = std::min(w / 640.0, h / 1136.0);
    double barX = (w - 640 * scale) / 2;
    std::vector<std::string> seen;
    // Touches reach the game as mouse events in the default input mode.
    for (auto type : {"mouseDown", "mouseMove", "mouseUp"})
        stage->addEventListener(type, [&seen](rt::Event& e) { seen.push_back(e.type()); });
    push(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    window->pumpEvents();
    // One window pixel covers 1 / scale stage units, and whole-pixel coordinates can be off by up
    // to that much: at scale 0.5 the tolerance is 2.01.
    EXPECT_NEAR(stage->pointerPosition().x, 320, 1 / scale + 0.01);
    EXPECT_NEAR(stage->pointerPosition().y, 568, 1 / scale + 0.01);
    push(SDL_MOUSEMOTION, int(barX + 64 * scale), int(113.6 * scale));
    push(SDL_MOUSEBUTTONUP, int(barX + 64 * scale), int(113.6 * scale));
    window->pumpEvents();
    EXPECT_NEAR(stage->pointerPosition().x, 64, 1 / scale + 0.01);
    EXPECT_NEAR(stage->pointerPosition().y, 113.6, 1 / scale + 0.01);
    EXPECT_EQ(seen, (std::vector<std::string> {"mouseDown", "mouseMove", "mouseUp"}));
    // No hover: moves without the button are not touches.
    push(SDL_MOUSEMOTION, 1, 1);
    window->pumpEvents();
    EXPECT_EQ(seen.size(), 3u);

    stage->setColor(0x2B1B4A);
    window->present();
    auto frame = window->readBack();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPixel(w / 2, h / 2), 0x2B1B4Au);
}

TEST_F(WindowTest, TypingReachesAFocusedNativeTextBox)
{
    auto text = rt::StageText::create();
    text->setStage(stage);
    text->setViewPort(rt::Rectangle(0, 0, 640, 200));
    bool touched = false;
    stage->addEventListener("mouseDown", [&] { touched = true; });
    push(SDL_MOUSEBUTTONDOWN, 2, 2);
    window->pumpEvents();
    EXPECT_TRUE(text->hasFocus());
    EXPECT_FALSE(touched);
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "hey");
    SDL_PushEvent(&e);
    // Both events wait in the queue and are handled in order by one pump: "hey" first, then the
    // backspace that leaves "he".
    key(SDLK_BACKSPACE);
    window->pumpEvents();
    EXPECT_EQ(text->text(), "he");
}

TEST_F(WindowTest, CtrlASelectsTheFocusedTextSoThatTypingReplacesIt)
{
    auto text = rt::StageText::create();
    text->setStage(stage);
    text->setViewPort(rt::Rectangle(0, 0, 640, 200));
    text->setText("ada.quaver");
    text->assignFocus();
    SDL_Event e {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&e);
    // The event can be reused because the queue holds a copy; the text now overwrites the key's
    // fields, which share the union's storage.
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "robin");
    SDL_PushEvent(&e);
    window->pumpEvents();
    EXPECT_EQ(text->text(), "robin");
    // A plain "a" types as ever.
    key(SDLK_a);
    // The key press alone adds no text. The letter comes from the text event, so exactly one "a"
    // is added, and at the end, since nothing is selected any more.
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "a");
    SDL_PushEvent(&e);
    window->pumpEvents();
    EXPECT_EQ(text->text(), "robina");
}

TEST_F(WindowTest, EscapeIsTheBackKeyOnAndroidAndClosingCallsTheHandler)
{
    std::vector<std::uint32_t> keys;
    rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, [&](rt::KeyboardEvent& e) { keys.push_back(e.keyCode); });
    key(SDLK_ESCAPE);
    window->pumpEvents();
    EXPECT_TRUE(keys.empty()); // an iPhone has no back key
    // The profile changes under an open window, so what Escape means has to be decided when the
    // key is handled, not when the window opens.
    rt::Capabilities::useProfile("Android");
    key(SDLK_ESCAPE);
    window->pumpEvents();
    EXPECT_EQ(keys, (std::vector<std::uint32_t> {SdlWindow::BACK_KEY}));

    int closed = 0;
    window->setCloseHandler([&] { ++closed; });
    push(SDL_QUIT);
    window->pumpEvents();
    EXPECT_EQ(closed, 1);
}

} // namespace
