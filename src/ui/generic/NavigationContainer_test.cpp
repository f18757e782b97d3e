/*
 * Drives a container through pushes, pops, the back key and stays on the stage, and checks which
 * screen is current, which hooks ran and what the slide drew. The fixture registers coloured
 * screens under class names, so the container builds them itself, and replaces bitmap drawing with
 * a flat fill in the screen's colour. Hooks write to one shared log, which gives their order
 * across screens, and one pixel of the transition bitmap tells whose snapshot lies there. Time
 * moves only when a test steps the manual loop; a whole slide takes eight frames, so a test steps
 * that many before it relies on the result.
 */
#include "ui/generic/NavigationContainer.h"

#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Error.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

// The container makes the screens through the registry, so a test holds none of them and reads
// their hooks here. The log lasts as long as the process, so SetUp has to empty it.
std::vector<std::string>& hookLog()
{
    static std::vector<std::string> log;
    return log;
}

// A 608 x 680 screen of one colour that writes its transition hooks to the log.
class RecordingScreen : public AbstractScreen {
public:
    static std::shared_ptr<RecordingScreen> create(std::string name, std::uint32_t colour)
    {
        auto screen = made(new RecordingScreen(std::move(name), colour));
        screen->graphics().beginFill(colour);
        screen->graphics().drawRect(0, 0, 608, 680);
        screen->graphics().endFill();
        return screen;
    }
    void onEnterTransitionStart() override { hookLog().push_back(name + ".enterStart"); }
    void onEnterTransitionComplete() override { hookLog().push_back(name + ".enterComplete"); }
    void onExitTransitionStart() override { hookLog().push_back(name + ".exitStart"); }
    void onExitTransitionComplete() override { hookLog().push_back(name + ".exitComplete"); }

    std::string name;
    std::uint32_t colour;

private:
    RecordingScreen(std::string n, std::uint32_t c)
        : name(std::move(n))
        , colour(c)
    {
    }
};

// Puts a recording screen at the bottom of the stack and reaches the protected build().
class TestContainer : public NavigationContainer {
public:
    static std::shared_ptr<TestContainer> create()
    {
        auto container = made(new TestContainer());
        // Called on the finished object, so a virtual call made from build() finds the override of
        // rootScreenClass().
        container->build();
        return container;
    }
    std::string rootScreenClass() const override { return "testing::Root"; }
};

// The three values must differ, since pixel checks know a screen by its colour alone.
const std::uint32_t ROOT = 0xFF112233;
const std::uint32_t A = 0xFF445566;
const std::uint32_t B = 0xFF778899;

class NavigationContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // With a scale of 1, sizes on the 640 x 960 stage are plain pixels: a header of 90 leaves
        // 870 for the screens.
        UIUtils::scaleRatio = 1;
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        // Emptied before the container exists, so a hook run while the root is first shown would
        // stay in the log and fail OneInstancePerClassThroughPushesAndPops.
        hookLog().clear();
        declareScreenClass("testing::Root", nullptr, [] { return RecordingScreen::create("Root", ROOT); });
        declareScreenClass("testing::A", nullptr, [] { return RecordingScreen::create("A", A); });
        declareScreenClass("testing::B", nullptr, [] { return RecordingScreen::create("B", B); });
        // The factory succeeds but yields a plain sprite, so the refusal comes from the type of
        // the object and not from a missing class.
        declareScreenClass("testing::NotAScreen", nullptr, [] { return rt::Sprite::create(); });
        // Snapshots draw each screen in its own colour.
        rt::BitmapData::setDrawHandler([](rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix*,
                                           const rt::ColorTransform*, const rt::Rectangle*, bool, std::string_view) {
            // The screen is expected as the second child of the drawn object. For a source of
            // another shape the casts give null and the target keeps its pixels.
            const auto* holder = dynamic_cast<const rt::DisplayObjectContainer*>(&source);
            const auto* screen = holder ? dynamic_cast<const RecordingScreen*>(holder->getChildAt(1).get()) : nullptr;
            if (screen)
                target.fillRect(rt::Rectangle(0, 0, target.width(), target.height()), screen->colour);
        });
        stage = rt::Stage::create(640, 960);
        // Comes after the class declarations and the draw handler, because the container shows its
        // root without being asked and needs both for its screens.
        container = TestContainer::create();
        stage->addChild(container);
    }
    void TearDown() override
    {
        // The handler and the scale are static, so they would otherwise reach into the next test.
        rt::BitmapData::setDrawHandler(nullptr);
        UIUtils::scaleRatio = std::nan("");
        Logger::resetForTesting();
    }

    // Gives "none" when no recording screen is current, as is the case while a slide runs.
    std::string current() const
    {
        auto screen = std::dynamic_pointer_cast<RecordingScreen>(container->currentScreen());
        return screen ? screen->name : "none";
    }
    // Slides are horizontal and each snapshot has one colour, so any row within the bitmap would
    // do; only x matters.
    std::uint32_t pixelAt(double x) const
    {
        return container->transitionBitmap()->bitmapData()->getPixel32(static_cast<int>(x), 400);
    }

    // Declared first, so it is destroyed last and the stage and the container never outlive their
    // loop.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<TestContainer> container;
};

TEST_F(NavigationContainerTest, HooksRunInOrderWithOrWithoutASlide)
{
    container->pushScreen("testing::A", false);
    hookLog().clear();
    // The cases run in sequence, each starting from the screen the one before it left: A to B,
    // back to A, to B at once, then to Root. Reordering them changes the expected hooks.
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> change;
        std::vector<std::string> hooks;
        const char* shown;
    } cases[] = {
        {"push", [&](auto cb) { container->pushScreen("testing::B", true, cb); },
            {"A.exitStart", "B.enterStart", "A.exitComplete", "B.enterComplete", "callback"}, "B"},
        {"pop", [&](auto cb) { container->popScreen(true, cb); },
            {"B.exitStart", "A.enterStart", "B.exitComplete", "A.enterComplete", "callback"}, "A"},
        {"push at once", [&](auto cb) { container->pushScreen("testing::B", false, cb); },
            {"A.exitStart", "B.enterStart", "A.exitComplete", "B.enterComplete", "callback"}, "B"},
        {"pop to root", [&](auto cb) { container->popToRootScreen(true, cb); },
            {"B.exitStart", "Root.enterStart", "B.exitComplete", "Root.enterComplete", "callback"}, "Root"},
    };
    for (const auto& c : cases) {
        hookLog().clear();
        // The callback writes to the same log as the hooks, which proves that it runs after them.
        c.change([] { hookLog().push_back("callback"); });
        loop.stepFrames(8);
        EXPECT_EQ(hookLog(), c.hooks) << c.name;
        EXPECT_EQ(current(), c.shown) << c.name;
    }
    // Popping to the root from B drops the A beneath it as well, not just the top entry.
    EXPECT_TRUE(container->previousScreens().empty());
}

TEST_F(NavigationContainerTest, OneInstancePerClassThroughPushesAndPops)
{
    container->pushScreen("testing::A");
    EXPECT_EQ(hookLog(), (std::vector<std::string> {"Root.exitStart", "A.enterStart"}))
        << "the root shows without hooks";
    // Each slide is finished before the next push, since a push during a slide would be dropped.
    // The stack grows to Root, A, B, A with B current.
    for (const char* cls : {"testing::B", "testing::A", "testing::B"}) {
        loop.stepFrames(8);
        container->pushScreen(cls);
    }
    loop.stepFrames(8);
    EXPECT_EQ(current(), "B");
    ASSERT_EQ(container->previousScreens().size(), 4u);
    // Entries 1 and 3 are both A, and must be the same object.
    EXPECT_EQ(container->previousScreens()[1], container->previousScreens()[3]);
    std::vector<std::string> shown;
    // One pop more than the stack holds: the fifth finds it empty and leaves Root current.
    for (int i = 0; i < 5; ++i) {
        container->popScreen();
        loop.stepFrames(8);
        shown.push_back(current());
    }
    EXPECT_EQ(shown, (std::vector<std::string> {"A", "B", "A", "Root", "Root"}));
    hookLog().clear();
    container->pushScreen("testing::Root");
    EXPECT_TRUE(hookLog().empty()) << "pushing the shown class does nothing";
}

TEST_F(NavigationContainerTest, APushDuringASlideIsDroppedWithTheRootCurrentBeneath)
{
    container->pushScreen("testing::A", false);
    container->pushScreen("testing::B");
    EXPECT_EQ(current(), "none");
    bool called = false;
    // The slide to B is still under way, so this push is neither queued nor reported to its
    // callback. Its one visible effect is that Root is current until the slide ends and sets B.
    container->pushScreen("testing::A", true, [&] { called = true; });
    EXPECT_EQ(current(), "Root") << "made current under the transition bitmap";
    loop.stepFrames(8);
    EXPECT_FALSE(called);
    EXPECT_EQ(current(), "B");
}

TEST_F(NavigationContainerTest, SevenFramesAreDrawnAndTheEighthFinishes)
{
    container->pushScreen("testing::A", false);
    container->pushScreen("testing::B");
    const auto& bitmap = container->transitionBitmap();
    EXPECT_TRUE(bitmap->visible());
    EXPECT_EQ(bitmap->bitmapData()->width(), 640);
    EXPECT_EQ(bitmap->bitmapData()->height(), 870);
    // Frame 3 of 6 has moved the pictures by 640 * 3 / 6 = 320, so x = 160 lies in A and x = 480
    // in B.
    loop.stepFrames(4); // frames 0 to 3: A leaves to the left, half of B has come in
    EXPECT_EQ(pixelAt(160), A);
    EXPECT_EQ(pixelAt(480), B);
    loop.stepFrames(3); // frames 4 to 6: B whole
    EXPECT_EQ(pixelAt(10), B);
    EXPECT_TRUE(bitmap->visible());
    // The last drawn frame already looks finished, yet the screen changes only on the frame after
    // it.
    EXPECT_EQ(current(), "none");
    loop.stepFrames(1);
    EXPECT_FALSE(bitmap->visible());
    EXPECT_EQ(current(), "B");
    // A pop slides the other way: B leaves to the right.
    container->popScreen();
    // Frame 2 of 6 puts the border at 640 * 2 / 6, about 213: x = 100 lies left of it in A, x =
    // 600 right of it in B.
    loop.stepFrames(3); // frames 0 to 2: a third of A has come in from the left
    EXPECT_EQ(pixelAt(100), A);
    EXPECT_EQ(pixelAt(600), B);
}

TEST_F(NavigationContainerTest, TheNewIPadShowsNoIntermediateFrame)
{
    rt::Capabilities::setProfile(*rt::Capabilities::findProfile("iPadRetina"));
    container->pushScreen("testing::A", false);
    container->pushScreen("testing::B");
    // A single step is enough here, where other profiles need eight.
    loop.stepFrames(1);
    EXPECT_EQ(current(), "B");
    EXPECT_FALSE(container->transitionBitmap()->visible());
}

TEST_F(NavigationContainerTest, EachInitializeReplacesTheTransitionBitmap)
{
    // Holding the old bitmap keeps its address from being reused, so the comparison below cannot
    // be fooled by a new object in the same place.
    auto first = container->transitionBitmap();
    stage->removeChild(container);
    stage->addChild(container);
    EXPECT_NE(container->transitionBitmap(), first);
    EXPECT_FALSE(container->contains(first));
}

TEST_F(NavigationContainerTest, TheBackKeyPopsThroughTheBackButtonAndIsCancelled)
{
    container->pushScreen("testing::A", false);
    loop.advance(2000);
    // True means that the key was cancelled; the other key at the end of the test must come back
    // false.
    EXPECT_TRUE(rt::NativeApplication::instance().dispatchKey("keyDown", MobileUIUtils::BACK_KEY_CODE));
    loop.stepFrames(8);
    EXPECT_EQ(current(), "Root");
    EXPECT_FALSE(rt::NativeApplication::instance().dispatchKey("keyDown", 65));
}

TEST_F(NavigationContainerTest, TheBackKeyIsHeardOnTheStageOnlyAndComesBackWithTheNextStay)
{
    auto back = [] { return rt::NativeApplication::instance().dispatchKey("keyDown", MobileUIUtils::BACK_KEY_CODE); };
    container->pushScreen("testing::A", false);
    loop.advance(2000);
    stage->removeChild(container);
    EXPECT_FALSE(back()) << "off the stage the container leaves the key alone";
    EXPECT_EQ(current(), "A");

    stage->addChild(container);
    container->initialize();
    loop.advance(2000);
    EXPECT_TRUE(back()) << "heard again on the next stay";
    loop.stepFrames(8);
    EXPECT_EQ(current(), "Root");

    container->pushScreen("testing::B", false);
    loop.advance(2000);
    // The container is still a child of the stage here, so it is dispose() itself that must stop
    // the listening, not the removal tested above.
    container->dispose();
    EXPECT_FALSE(back()) << "a container disposed on the stage stops hearing it at once";
    EXPECT_EQ(current(), "B");
}

TEST_F(NavigationContainerTest, AClassOfAnotherBaseIsRefused)
{
    // Caught by hand because the text of the error is checked too, not just its type.
    try {
        container->pushScreen("testing::NotAScreen");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Failed to create screen: testing::NotAScreen is not a subclass of AbstractScreen");
    }
    // The refusal comes before any change begins, so the shown screen stays.
    EXPECT_EQ(current(), "Root");
}

} // namespace
} // namespace brimble
