/*
 * Drives a pre-loader through stage changes and hand-stepped frames, and checks which splash it
 * loads, when the start-up loader runs and what the root receives. SetUp swaps in a temporary
 * application directory, an image decoder and a log console, so the splash choice shows up in
 * `decoded` and the loader's init in `lines`. start() makes a stage and a pre-loader whose factory
 * notes its calls in the fixture. A typical test then sends a resize, lets the loop go idle so
 * that the splash is in, and steps single frames to reach init and then the root.
 */
#include "app/preloader/BrimblePreloader.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "core/log/Logger.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/files/File.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using brimble::BrimblePreloader;

// Must equal, prefix included, the line _getData() logs when there is no cached record.
// initCount() compares whole lines, so rewording the message there leaves the count at 0.
constexpr const char* INIT_LINE = "[DEBUG] - Failed to load local for startup loader";

// The application directory with the three splash files; each file's bytes name it, and the test
// decoder turns them into a 320x480 bitmap.
class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousAppDir = rt::File::applicationDirectory().nativePath();
        appDir = storage.root / "app";
        std::filesystem::create_directories(appDir);
        for (auto name : {BrimblePreloader::SPLASH_16_9, BrimblePreloader::SPLASH_3_2, BrimblePreloader::SPLASH_4_3})
            std::ofstream(appDir / std::string(name)) << name;
        rt::File::setApplicationDirectory(appDir.string());
        // The bytes are the file's own name, so `decoded` tells which splash was read. They are
        // noted before `decodes` is looked at, so a rejected image is listed too.
        rt::Loader::setDecoder([this](const std::vector<std::uint8_t>& bytes) -> std::shared_ptr<rt::DisplayObject> {
            decoded.emplace_back(bytes.begin(), bytes.end());
            if (!decodes)
                return nullptr;
            return rt::Bitmap::create(rt::BitmapData::create(320, 480));
        });
        brimble::BrimbleStartupLoader::resetForTesting();
        brimble::Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        // The decoder captures this fixture, so it is taken out before the fixture is destroyed.
        rt::Loader::setDecoder({});
        rt::File::setApplicationDirectory(_previousAppDir);
        rt::testing::resetAll();
    }

    // A stage of this size on a screen of this full-screen size, and a pre-loader on it whose root
    // notes what it was made after.
    std::shared_ptr<BrimblePreloader> start(double width, double height, double fullWidth, double fullHeight)
    {
        // The two sizes play separate parts: the stage size decides whether the pre-loader may
        // start, the full-screen size which splash it picks and how far it is stretched.
        stage = rt::Stage::create(width, height);
        stage->setFullScreenSize(fullWidth, fullHeight);
        stage->setColor(0x000000);
        return BrimblePreloader::create(stage, [this] {
            ++rootsMade;
            // Read while the root is being made, so a 1 here proves that init came first. The
            // initial -1 means the factory has not run.
            initBeforeRoot = initCount();
            root = rt::Sprite::create();
            // Registered inside the factory because an early launch is dispatched on the root
            // before it joins the stage; a listener added after start() would come too late for
            // it.
            root->addEventListener(rt::InvokeEvent::INVOKE, [this](rt::InvokeEvent& e) {
                launches.push_back(e.arguments().empty() ? std::string() : e.arguments()[0]);
                launchedOnStage.push_back(root->stage() != nullptr);
            });
            return root;
        });
    }
    // The start-up loader's init leaves its trace line (there is no cached record here).
    int initCount() const { return static_cast<int>(std::count(lines.begin(), lines.end(), INIT_LINE)); }
    // Goes through the application object instead of calling onInvoke(), so the pre-loader's own
    // registration there is tested as well.
    void launch(const std::string& url) { rt::NativeApplication::instance().invoke({url}); }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    std::filesystem::path appDir;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> root;
    std::vector<std::string> decoded;
    bool decodes {true};
    std::vector<std::string> lines;
    int rootsMade {0};
    int initBeforeRoot {-1};
    std::vector<std::string> launches;
    std::vector<bool> launchedOnStage;

private:
    std::string _previousAppDir;
};

TEST_F(PreloaderTest, WaitsForAStrictlyTallerThanWideStageThenStartsOnce)
{
    auto preloader = start(1024, 768, 768, 1024);
    EXPECT_EQ(preloader->parent(), stage);
    EXPECT_EQ(stage->scaleMode(), "noScale");
    EXPECT_EQ(stage->align(), "TL");
    EXPECT_EQ(stage->aspectRatio(), "portrait");

    stage->dispatchEvent(rt::StageOrientationEvent::ORIENTATION_CHANGE);
    // A square stage is not portrait: 900 is not less than 900. The frames stepped next would also
    // reveal a start that was merely delayed.
    stage->setStageSize(900, 900);
    loop.stepFrames(3);
    EXPECT_FALSE(preloader->started());
    EXPECT_TRUE(decoded.empty());

    stage->setStageSize(768, 1024);
    EXPECT_TRUE(preloader->started());
    EXPECT_EQ(preloader->splashImagePath(), BrimblePreloader::SPLASH_4_3);
    EXPECT_FALSE(stage->hasEventListener(rt::Event::RESIZE));
    EXPECT_FALSE(stage->hasEventListener(rt::StageOrientationEvent::ORIENTATION_CHANGE));

    // A later qualifying change starts nothing again.
    stage->setFullScreenSize(640, 1136);
    // This screen has the ratio 640 / 1136 = 0.563 and would pick the 16:9 splash, so a second
    // start would add another name to `decoded`.
    stage->setStageSize(640, 1136);
    stage->dispatchEvent(rt::StageOrientationEvent::ORIENTATION_CHANGE);
    loop.runUntilIdle();
    EXPECT_EQ(decoded, (std::vector<std::string> {std::string(BrimblePreloader::SPLASH_4_3)}));
}

// The ratio is the shorter side over the longer. The cases pin the limits: below 0.6 gives 16:9,
// from 0.6 up to but not including 0.7 gives 3:2, and from 0.7 on gives 4:3. 1920x1080 counts as
// 1080 / 1920 = 0.5625, the same as upright.
TEST_F(PreloaderTest, TheSplashFollowsTheScreenRatioInEitherOrientation)
{
    struct Case {
        double width;
        double height;
        std::string_view splash;
    };
    const Case cases[] = {
        {1080, 1920, BrimblePreloader::SPLASH_16_9}, // 0.5625
        {600, 1000, BrimblePreloader::SPLASH_3_2}, // exactly 0.6
        {640, 960, BrimblePreloader::SPLASH_3_2}, // 0.667
        {700, 1000, BrimblePreloader::SPLASH_4_3}, // exactly 0.7
        {1536, 2048, BrimblePreloader::SPLASH_4_3}, // 0.75
        {1920, 1080, BrimblePreloader::SPLASH_16_9}, // reported in landscape
        {960, 640, BrimblePreloader::SPLASH_3_2},
        {2048, 1536, BrimblePreloader::SPLASH_4_3},
    };
    for (const Case& c : cases) {
        decoded.clear();
        auto preloader = start(320, 480, c.width, c.height);
        // The stage is portrait from the outset and its size never changes here, so the resize is
        // sent by hand to make the pre-loader look at it.
        stage->dispatchEvent(rt::Event::RESIZE);
        loop.runUntilIdle();
        EXPECT_EQ(preloader->splashImagePath(), c.splash) << c.width << "x" << c.height;
        EXPECT_EQ(decoded, (std::vector<std::string> {std::string(c.splash)})) << c.width << "x" << c.height;
        // Stretched over the screen in portrait terms.
        ASSERT_TRUE(preloader->splashScreen());
        EXPECT_DOUBLE_EQ(preloader->splashScreen()->width(), std::min(c.width, c.height));
        EXPECT_DOUBLE_EQ(preloader->splashScreen()->height(), std::max(c.width, c.height));
        brimble::BrimbleStartupLoader::resetForTesting();
    }
}

TEST_F(PreloaderTest, RequestsStartTheFrameAfterTheSplashAndTheRootTheFrameAfterThat)
{
    auto preloader = start(640, 960, 640, 960);
    stage->dispatchEvent(rt::Event::RESIZE);
    // Brings the splash in without passing on to the next frame, which is why init has not run yet
    // below.
    loop.runUntilIdle();
    ASSERT_TRUE(preloader->splashScreen());
    EXPECT_EQ(preloader->splashScreen()->parent(), preloader);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(preloader->splashScreen());
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(initCount(), 0);

    loop.stepFrames(1);
    EXPECT_EQ(initCount(), 1);
    EXPECT_EQ(rootsMade, 0);

    loop.stepFrames(1);
    EXPECT_EQ(rootsMade, 1);
    EXPECT_EQ(initBeforeRoot, 1);
    ASSERT_EQ(preloader->mainSwf(), root);
    // On the stage itself, above the pre-loader that still shows the splash.
    EXPECT_EQ(root->parent(), stage);
    EXPECT_GT(stage->getChildIndex(root), stage->getChildIndex(preloader));
    EXPECT_TRUE(preloader->splashScreen());

    // Further frames must repeat nothing: both steps are done once, not on every frame.
    loop.stepFrames(5);
    EXPECT_EQ(initCount(), 1);
    EXPECT_EQ(rootsMade, 1);
}

TEST_F(PreloaderTest, ASplashThatFailsStartsTheRequestsAtOnce)
{
    struct Case {
        const char* name;
        bool decodes;
        bool fileThere;
    };
    // The missing-file case comes last because it deletes the splash from the directory both cases
    // share.
    for (const Case& c : {Case {"not an image", false, true}, Case {"no file", true, false}}) {
        SCOPED_TRACE(c.name);
        brimble::BrimbleStartupLoader::resetForTesting();
        lines.clear();
        rootsMade = 0;
        decodes = c.decodes;
        if (!c.fileThere)
            std::filesystem::remove(appDir / std::string(BrimblePreloader::SPLASH_3_2));
        auto preloader = start(640, 960, 640, 960);
        stage->dispatchEvent(rt::Event::RESIZE);
        loop.runUntilIdle();
        EXPECT_FALSE(preloader->splashScreen());
        ASSERT_FALSE(lines.empty());
        // The failure is logged before init's own line, hence front(). rfind with position 0 is a
        // prefix test, as the text after the dash depends on the cause.
        EXPECT_EQ(lines.front().rfind("[DEBUG] - Splash screen failed to load - ", 0), 0u) << lines.front();
        // No frame has been stepped: with no splash to show, init does not wait for one. The root
        // still comes a frame later.
        EXPECT_EQ(initCount(), 1);
        EXPECT_EQ(rootsMade, 0);
        loop.stepFrames(1);
        EXPECT_EQ(rootsMade, 1);
        EXPECT_EQ(initBeforeRoot, 1);

        // The root showing itself with no splash up only turns the stage white.
        int children = preloader->numChildren();
        root->dispatchEvent(rt::Event::COMPLETE);
        EXPECT_EQ(stage->color(), BrimblePreloader::WHITE);
        EXPECT_EQ(preloader->numChildren(), children);
    }
}

TEST_F(PreloaderTest, OnlyTheLatestEarlyLaunchReachesTheRootBeforeItIsOnStageLaterOnesAtOnce)
{
    auto preloader = start(640, 960, 640, 960);
    launch("brimble://first");
    stage->dispatchEvent(rt::Event::RESIZE);
    loop.runUntilIdle();
    // Arrives with the splash up but no root yet, and replaces the first launch, which came before
    // the pre-loader had even started.
    launch("brimble://second");
    loop.stepFrames(2);
    ASSERT_EQ(rootsMade, 1);
    EXPECT_EQ(launches, (std::vector<std::string> {"brimble://second"}));
    EXPECT_EQ(launchedOnStage, (std::vector<bool> {false}));

    // No frame is stepped before the check, so the launch has to reach the root within this call.
    launch("brimble://third");
    EXPECT_EQ(launches, (std::vector<std::string> {"brimble://second", "brimble://third"}));
    EXPECT_EQ(launchedOnStage.back(), true);
}

TEST_F(PreloaderTest, TheRootShowingItselfRemovesTheSplash)
{
    auto preloader = start(640, 960, 640, 960);
    stage->dispatchEvent(rt::Event::RESIZE);
    loop.runUntilIdle();
    loop.stepFrames(2);
    ASSERT_TRUE(root);
    // Held weakly so that the test itself does not keep the splash alive.
    std::weak_ptr<rt::DisplayObject> splash = preloader->splashScreen();
    root->dispatchEvent(rt::Event::COMPLETE);
    EXPECT_EQ(stage->color(), BrimblePreloader::WHITE);
    EXPECT_EQ(preloader->numChildren(), 0);
    EXPECT_FALSE(preloader->splashScreen());
    EXPECT_TRUE(preloader->splashImagePath().empty());
    EXPECT_TRUE(splash.expired()) << "the splash is released";
    EXPECT_EQ(root->parent(), stage);
}

TEST_F(PreloaderTest, OnlyTheStageKeepsThePreloader)
{
    // The pointer start() returns is gone after this statement, so from here the stage's child
    // list is what keeps the object.
    std::weak_ptr<BrimblePreloader> weak = start(1024, 768, 768, 1024);
    ASSERT_FALSE(weak.expired());
    // lock() owns the pre-loader just for this call; once the statement ends no owner is left.
    stage->removeChild(weak.lock());
    EXPECT_TRUE(weak.expired());
    // Its listeners went with it.
    stage->setStageSize(768, 1024);
    // The application object outlives the pre-loader, so a strong listener there would have kept
    // it alive and let it start.
    launch("brimble://late");
    loop.stepFrames(3);
    EXPECT_EQ(rootsMade, 0);
    EXPECT_EQ(initCount(), 0);
}

} // namespace
