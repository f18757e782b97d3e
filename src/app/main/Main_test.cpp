/*
 * Runs the application root in-process and checks what start-up, background and foreground
 * changes, launch URLs, errors and sessions leave behind. The fixture resets the singletons,
 * points the game at local servers and makes a stage; a test then adds the root directly or goes
 * through the pre-loader, and moves time by stepping frames or advancing a manual clock. Results
 * are read from the logger's printed lines, a recording screen manager, recorders behind native
 * seams and the servers' request log. Singletons and server settings outlive a test, so teardown
 * drops the root before resetting them, and tests that try several devices repeat that teardown
 * between starts.
 */
#include "app/main/Main.h"

#include "app/game/Game.h"
#include "app/preloader/BrimblePreloader.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "core/log/Logger.h"
#include "core/scheduler/Scheduler.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/BackgroundFetchController.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/proxy/SessionProxy.h"
#include "media/SongPlayerManager.h"
#include "platform/AppsFlyerManager.h"
#include "platform/CrashlyticsController.h"
#include "platform/FacebookMobile.h"
#include "platform/GameCenterManager.h"
#include "platform/MobileFlurryTracker.h"
#include "platform/MobileSongPlayerManager.h"
#include "platform/PushNotificationManager.h"
#include "platform/native/AirCrashlytics.h"
#include "platform/native/AirDeviceId.h"
#include "platform/native/Facebook.h"
#include "platform/native/Flurry.h"
#include "platform/native/PushNotification.h"
#include "platform/native/SingleSignOn.h"
#include "platform/native/halves/AirCrashlytics.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/Keychain.h"
#include "platform/native/halves/SingleSignOn.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/UncaughtErrorEvent.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/Font.h"
#include "runtime/values/Error.h"
#include "testing/DevServer.h"
#include "testing/PendingChallenges.h"
#include "testing/RecordingScreenManager.h"
#include "testing/SettledGame.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "ui/SmileyManager.h"
#include "ui/UIUtils.h"
#include "ui/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::DevServer;
using testing::ScriptedReply;

// Called at both ends of a test, by the fixture's constructor and by shutDown. In shutDown it runs
// after the root and the stage have been dropped, so no live root sees its services reset beneath
// it. The halves are reset before being registered again, which gives the next root fresh ones
// that answer.
void resetEverything()
{
    rt::testing::resetAll();
    // The phone's notifications answer as the program's do.
    native::AirPushNotification::sharedInstance().reset();
    native::AirPushNotification::registerHalf();
    // The crash reporter's half answers as the program's does: its extension throws without one.
    native::AirCrashlytics::sharedInstance().reset();
    native::AirCrashlytics::registerHalf();
    // So does single sign-on's: without a keychain folder nothing is kept, and a read answers null.
    native::Keychain::shared().reset();
    native::SingleSignOn::registerHalf();
}

// The application root on a stage, against the local servers.
class MainTest : public ::testing::Test {
protected:
    MainTest()
    {
        // The reset has to come first: the lines after it set process-wide state (server URLs,
        // descriptor, device profile, recorders) that a later reset could wipe. startOver keeps
        // the same order for the same reason.
        resetEverything();
        pointAtTheLocalServers();
        server.clearScripts();
        // The server is shared between tests and keeps its request log. Queries that start from
        // this mark count requests of the current test and leave out what earlier tests sent.
        mark = server.logMark();
        useDevice("iPhone5");
        // The recorders go in before a root exists, because start-up itself makes calls that tests
        // look for, such as the tracker's "init" as its first entry.
        trackerRecorder = native::installRecorder(MobileFlurryTracker::recorderSeam());
        facebookRecorder = native::installRecorder(FacebookMobile::recorderSeam());
        // The start-up is checked against what it asks of the screen manager.
        Main::setScreenManagerFactory(
            [](const std::shared_ptr<rt::Stage>&) { return std::make_shared<testing::RecordingScreenManager>(); });
    }
    ~MainTest() override
    {
        // The root goes while the recorders, the server and the screen manager factory are still
        // in place, so calls made during teardown still have somewhere to land. The seams and the
        // factory are static and have to be cleared by hand afterwards.
        shutDown();
        MobileFlurryTracker::recorderSeam().install(nullptr);
        FacebookMobile::recorderSeam().install(nullptr);
        Main::setScreenManagerFactory(nullptr);
        server.clearScripts();
        // Two tests raise the minimum client version to 99 on the shared server. Without this line
        // the next test's 2.4.0 client would be told that its version is unsupported.
        server.control("POST", "/game/settings", R"({"minClientVersion":null})");
        rt::URLRequestDefaults::setCAFile({});
    }

    void pointAtTheLocalServers()
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
        StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        // A test that needs another build kind sets its own descriptor after startOver and before
        // the root starts, since startOver comes through here and puts this one back.
        rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "2.4.0", std::string()});
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    }
    // The root and the game gone, every singleton back to its start.
    void shutDown()
    {
        // The stage's child list is emptied first because a root built by the pre-loader is not
        // held in main. Work still pending on the loop is then settled before the reset, so that
        // late callbacks do not meet singletons already put back. The check covers a call when no
        // stage exists.
        if (stage)
            stage->removeChildren();
        main.reset();
        stage.reset();
        testing::settleGameWork(loop.loop());
        resetEverything();
    }
    // A fresh program on another device, for tests that try several.
    void startOver(const std::string& profile, double width = 0, double height = 0)
    {
        // Repeats the constructor's set-up with a new stage and new recorders. The server scripts,
        // the log mark, the printed lines and the screen manager factory carry over from the
        // earlier start, so a test that counts printed lines after this call counts those of the
        // earlier start too.
        shutDown();
        pointAtTheLocalServers();
        useDevice(profile, width, height);
        trackerRecorder = native::installRecorder(MobileFlurryTracker::recorderSeam());
        facebookRecorder = native::installRecorder(FacebookMobile::recorderSeam());
    }

    // A stage at the device's full-screen size.
    void useDevice(const std::string& profile, double width = 0, double height = 0)
    {
        // The profile has to be selected before it is read, because the default stage size comes
        // from it.
        rt::Capabilities::useProfile(profile);
        const rt::DeviceProfile& device = rt::Capabilities::profile();
        // A zero width means the profile's own resolution, and the height is then taken from the
        // profile as well. A caller that wants another size therefore passes both numbers, as the
        // intro test does with 600 by 1000 on an iPhone5 profile.
        if (width == 0) {
            width = device.screenResolutionX;
            height = device.screenResolutionY;
        }
        stage = rt::Stage::create(width, height);
        stage->setFullScreenSize(width, height);
    }

    // A player the platform knows, with the cached user record of an earlier sign-in.
    void seedReturningPlayer()
    {
        // Has to run after startOver and before the root or the pre-loader starts, so that the
        // cached record is there when start-up looks for a player. The server creates the user and
        // issues the token, which is why the session started with it is accepted.
        rt::Value seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"quizzer"})"));
        // Kept in the fixture so that a test can write the cached record again with another token
        // for the same user, as the revoked-token test does.
        userId = seeded.get("userId").toString();
        brim::StorageManager::instance().storeObject("brimMyUserData.amf",
            rt::Value::object(
                {{"userId", userId}, {"username", "quizzer"}, {"authToken", seeded.get("authToken").toString()}}));
    }

    // The root straight on the stage; its first frame there starts the game.
    Main& startDirectly()
    {
        // On return the game object exists, since one frame on the stage runs the whole
        // synchronous part of start-up. Network answers, such as the version check's, may still be
        // on their way, so tests that need them wait for a printed line.
        main = Main::create();
        stage->addChild(main);
        loop.stepFrames(1);
        return *main;
    }

    // As the program starts: the pre-loader, the application's launch, a portrait stage.
    void startThroughPreloader(std::vector<std::string> launchArguments = {})
    {
        // The root does not exist yet when this returns: the factory is handed to the pre-loader,
        // which calls it in a later frame. Callers run the loop until a milestone is printed
        // before they use root() or Game::instance(). The member main stays null on this path.
        BrimblePreloader::create(stage, [] { return Main::create(); });
        rt::NativeApplication::instance().invoke(std::move(launchArguments));
        stage->dispatchEvent(rt::Event::RESIZE);
    }

    bool wasPrinted(const std::string& line) const
    {
        // Compares the whole line, level prefix included. "[Info] - checkVersion" therefore does
        // not match "[Info] - checkVersionSuccess", which lets countPrinted count started version
        // checks apart from their results.
        return std::find(printed.begin(), printed.end(), line) != printed.end();
    }
    int countPrinted(const std::string& line) const
    {
        return static_cast<int>(std::count(printed.begin(), printed.end(), line));
    }
    // Frames (and the network between them) until the line is printed.
    // Each frame first waits up to waitMs for the loopback replies in flight; a test that reads the
    // manual clock afterwards waits longer, so a loaded machine's slow replies cost no extra frames.
    bool runUntilPrinted(const std::string& line, int maxFrames = 240, int waitMs = 50)
    {
        // Waiting takes real time and leaves the manual clock alone; stepping a frame moves it.
        // The line is looked for again after the wait so that no frame is spent once it is there.
        // With the defaults, a line that does not come costs up to 240 waits of 50 ms, about 12
        // seconds, before false is returned.
        for (int i = 0; i < maxFrames && !wasPrinted(line); ++i) {
            loop->runUntil([&] { return wasPrinted(line); }, waitMs);
            if (!wasPrinted(line))
                loop.stepFrames(1);
        }
        return wasPrinted(line);
    }
    // The milestone lines and the game's own construction lines, in the order printed.
    std::vector<std::string> startLines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : printed) {
            // Milestones are matched by prefix, the two construction lines in full: "Game_init" is
            // itself the beginning of "Game_init_complete", so a prefix match could not tell them
            // apart.
            if (line.rfind("[Milestone] - ", 0) == 0 || line == "[Info] - Game_init"
                || line == "[Info] - Game_init_complete")
                out.push_back(line);
        }
        return out;
    }
    // Works for both ways of starting, since it goes through the static instance and not through
    // main. Call it once the root exists: the expectation records a failure but does not stop the
    // test before the reference is taken.
    Main& root() const
    {
        EXPECT_NE(Main::instance(), nullptr);
        return *Main::instance();
    }
    // Needs a built game whose screen manager came from the fixture's factory. With the game's own
    // manager the reference cast throws std::bad_cast, so the test that clears the factory reads
    // printed lines instead. The factory makes a new recorder per game, so call counts begin at
    // zero after startOver.
    testing::RecordingScreenManager& screens() const
    {
        return dynamic_cast<testing::RecordingScreenManager&>(*Game::instance()->screenManager());
    }
    int callsOf(const std::string& name) const
    {
        const auto& calls = screens().calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    std::vector<std::string> trackerCalls() const { return trackerRecorder->entries(); }
    bool tracked(const std::string& call) const
    {
        const auto calls = trackerCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::shared_ptr<native::TestRecorder<std::string>> trackerRecorder;
    std::shared_ptr<native::TestRecorder<std::string>> facebookRecorder;

    // Members are constructed before the constructor's body runs, so the loop and the storage
    // folder are in place before the singletons are first touched. Declared ahead of stage and
    // main, the loop is also destroyed after them.
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    DevServer& server {DevServer::shared()};
    std::int64_t mark {0};
    // Grows for the whole test, across startOver too, so a check that a line is absent covers the
    // earlier starts of the same test as well.
    std::vector<std::string> printed;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Main> main;
    std::string userId;
};

// Compared as a whole list, so an extra milestone, a missing one or a changed order fails the
// test. The game is built between onStart and showMainScreen. The new player's test expects the
// same list, because the two starts differ in the screens shown and not in the milestones.
const std::vector<std::string> RETURNING_PLAYER_START {"[Milestone] - startExecution", "[Milestone] - Main.onStart",
    "[Info] - Game_init", "[Info] - Game_init_complete", "[Milestone] - Main.showMainScreen",
    "[Milestone] - gameReady"};

TEST_F(MainTest, AReturningPlayerStartsThroughThePreloaderUpToGameReady)
{
    seedReturningPlayer();
    startThroughPreloader();
    // The early requests leave before the game's root exists; here they are answered before it does.
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    // Waits for the two replies without stepping a frame. That is why the root is still missing on
    // the next line, and it makes sure the early answers are ready when the game asks for them.
    ASSERT_TRUE(loop->runUntil([&] { return loader.versionSuccess() && loader.grandwellInitSuccess(); }));
    EXPECT_EQ(Main::instance(), nullptr);
    ASSERT_TRUE(runUntilPrinted("[Milestone] - gameReady")) << "got as far as " << Logger::lastMilestone();

    EXPECT_EQ(startLines(), RETURNING_PLAYER_START);
    Game& game = *Game::instance();
    // The splash went when the root said it shows itself; a logged-in player sees no intro.
    EXPECT_TRUE(wasPrinted("[Info] - Main.removePreloader"));
    EXPECT_EQ(stage->color(), 0xFFFFFFu);
    EXPECT_FALSE(Main::introIsVisible());
    EXPECT_TRUE(root().introAnimation()->isComplete());
    // The home screen, the session from the platform, then the special events.
    EXPECT_GE(callsOf("showPlayScreen"), 1);
    EXPECT_EQ(callsOf("showSignupScreen"), 0);
    EXPECT_FALSE(screens().loadingScreenShown());
    EXPECT_EQ(game.sessionController()->sessionStarts(), 1);
    EXPECT_EQ(root().backgroundFetchController()->consumed(), 1);
    ASSERT_NE(GameCenterManager::instance(), nullptr);
    // This player never signed in to Game Center: the start-up does not sign them in.
    EXPECT_FALSE(wasPrinted("[Info] - GameCenter supported"));
    EXPECT_FALSE(GameCenterManager::instance()->activated);
    // Five frames are enough because gameReady has already been reached and the session has
    // started; the special event check follows shortly after.
    EXPECT_TRUE(runUntilPrinted("[Info] - show special event if necessary", 5));
    EXPECT_EQ(game.sessionController()->specialEventChecks(), 1);
    // The early version answer and platform initialisation were taken, not asked for again.
    EXPECT_EQ(server.log(mark, "game", "/version/").size(), 1u);
    EXPECT_EQ(server.log(mark, "platform", "/api/client/init").size(), 1u);
    EXPECT_TRUE(wasPrinted("[Info] - checkVersionSuccess"));
}

TEST_F(MainTest, StartConfiguresThePlatformAndTheServices)
{
    seedReturningPlayer();
    // No wait follows: what is checked below has to be in place by the end of the first frame,
    // before a server has been heard from.
    startDirectly();
    Game& game = *Game::instance();

    EXPECT_EQ(brim::Brim::appId(), "Brimble");
    EXPECT_EQ(brim::Brim::clientType(), "free_prod");
    EXPECT_EQ(brim::Brim::clientVersion(), "2.4.0");
    EXPECT_EQ(brim::Brim::environment(), "prod");
    EXPECT_TRUE(wasPrinted("[Info] - Main.onStart.Brim.config-SUCCESS"));
    EXPECT_FALSE(brim::Brim::realTime().enabled());
    brim::BrimANEManager& registry = brim::Brim::anes();
    EXPECT_EQ(registry.facebook(), game.facebookInterface());
    EXPECT_EQ(registry.deviceIDProvider(), game.deviceIdProvider());
    EXPECT_EQ(registry.deviceUtil(), game.deviceUtil());
    EXPECT_NE(registry.airCapabilities(), nullptr);
    EXPECT_NE(registry.singleSignOn(), nullptr);
    EXPECT_EQ(registry.pinterest(), nullptr);
    EXPECT_EQ(registry.googleCloudStorageUploadManager(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MobileSongPlayerManager>(game.songPlayerManager()), nullptr);

    EXPECT_EQ(GameConstants::bundleId, "com.quillbrooke.brimble");
    EXPECT_TRUE(GameConstants::isMobile);
    EXPECT_EQ(GameConstants::mobileDeviceModel, "iPhone5,2");
    EXPECT_TRUE(CrashlyticsController::started());
    EXPECT_TRUE(AppsFlyerManager::created());
    // The analytics tracker fans out from the game's tracking controller.
    const auto& trackers = game.trackingController()->trackers();
    EXPECT_NE(std::find(trackers.begin(), trackers.end(), root().flurryTracker()), trackers.end());
    // The tracker has to be initialised before an event reaches it, so "init" must be the first
    // entry and not merely one of them.
    EXPECT_EQ(trackerCalls().front(), "init");
    EXPECT_TRUE(root().flurryTracker()->sessionActive());
    EXPECT_TRUE(dynamic_cast<FacebookMobile*>(game.facebookInterface().get()));
    const auto calls = facebookRecorder->entries();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "publishInstall:" + std::string(GameConfig::FB_APP_ID)), 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "openDeferredAppLink"), calls.end());
    EXPECT_EQ(native::AirPushNotification::sharedInstance().appInForeground(), true);
    EXPECT_TRUE(dynamic_cast<PushNotificationManager*>(game.pushNotificationManager().get()));
    EXPECT_EQ(native::AirPushNotification::sharedInstance().registrationRequests(), 1);
    EXPECT_FALSE(screens().cacheScreenAsBitmap());
    // The art's fonts stand on DejaVu.
    ASSERT_NE(rt::Font::findFont("Futura-Bold"), nullptr);
    // Looks for the file name inside the font's path, so the check does not depend on the folder
    // the fonts are in.
    EXPECT_NE(rt::Font::findFont("Futura-Bold")->fontFile().find("DejaVuSans-Bold.ttf"), std::string::npos);
    ASSERT_NE(rt::Font::findFont("Futura Medium"), nullptr);
}

TEST_F(MainTest, TheBuildKindComesFromTheDescriptor)
{
    struct Case {
        const char* name;
        const char* profile;
        rt::ApplicationDescriptor descriptor;
        const char* clientType;
    };
    // The bundle id's ending picks free, premium or in-house, and the development entitlement in
    // the descriptor's last field turns "prod" into "dev". The last two rows share one descriptor
    // and differ in the device: the in-house ending counts on iOS, while Android falls back to
    // free_prod.
    const Case cases[] = {
        {"free", "iPhone5", {"com.quillbrooke.brimble", "Brimble", "2.4.0", ""}, "free_prod"},
        {"premium", "iPhone5", {"com.quillbrooke.brimble.premium", "BrimbleRidu", "2.4.0", ""}, "premium_prod"},
        {"development", "iPhone5", {"com.quillbrooke.brimble", "Brimble", "2.4.0", "<aps-environment>development"},
            "free_dev"},
        {"in-house", "iPhone5", {"com.quillbrooke.brimble.inhouse", "Brimble", "2.4.0", ""}, "free_inhouse"},
        {"in-house off iOS", "Android", {"com.quillbrooke.brimble.inhouse", "Brimble", "2.4.0", ""}, "free_prod"},
    };
    for (const Case& c : cases) {
        startOver(c.profile);
        // Set between startOver, which puts the default descriptor back, and the start, which
        // derives the client type from it.
        rt::NativeApplication::instance().setDescriptor(c.descriptor);
        startDirectly();
        EXPECT_EQ(brim::Brim::clientType(), c.clientType) << c.name;
    }
}

TEST_F(MainTest, ANewPlayerGetsTheSignUpScreenAndTheIntroForTwoSeconds)
{
    startThroughPreloader();
    ASSERT_TRUE(runUntilPrinted("[Milestone] - gameReady"));
    EXPECT_EQ(startLines(), RETURNING_PLAYER_START);
    EXPECT_GE(callsOf("showSignupScreen"), 1);
    EXPECT_EQ(callsOf("showPlayScreen"), 0);
    EXPECT_TRUE(Main::introIsVisible());
    EXPECT_TRUE(wasPrinted("[Info] - adding intro animation"));
    EXPECT_EQ(Game::instance()->sessionController()->sessionStarts(), 0);
    // The accounts this device can sign in with come from the platform before the intro ends:
    // the main screen again.
    EXPECT_TRUE(loop->runUntil([&] { return callsOf("showSignupScreen") >= 2; }));
    loop->runUntilIdle();
    EXPECT_TRUE(tracked("event:IDFA presence tracking"));

    // The edge lies at INTRO_DURATION_MS: at 1999 ms the intro still shows, and one more
    // millisecond removes it. This exact count works because the waits above step no frames, so
    // the manual clock has not moved since gameReady.
    loop.advance(1999);
    EXPECT_TRUE(Main::introIsVisible());
    loop.advance(1);
    EXPECT_FALSE(Main::introIsVisible());
    EXPECT_TRUE(wasPrinted("[Info] - Main.removeIntroAnimation"));
    EXPECT_TRUE(root().introAnimation()->isComplete());
    // No session for a new player, so no special events either.
    EXPECT_FALSE(wasPrinted("[Info] - show special event if necessary"));
}

TEST_F(MainTest, TheIntroSymbolFollowsTheScreenRatioAndItsDotsCount)
{
    struct Case {
        double width;
        double height;
        const char* symbol;
    };
    for (const Case& c :
        {Case {640, 1136, "Intro640x1136"}, Case {600, 1000, "Intro640x960"}, Case {640, 960, "Intro640x960"},
            Case {700, 1000, "Intro1536x2048"}, Case {1536, 2048, "Intro1536x2048"}}) {
        // The symbol follows height divided by width, and an in-between ratio takes the next lower
        // symbol, not the nearest. 1000/600 is 1.67, nearer to 1.775 (1136/640) than to 1.5
        // (960/640), yet gets Intro640x960. 1000/700 is 1.43, nearer to 1.5 than to 1.33
        // (2048/1536), yet gets Intro1536x2048.
        startOver("iPhone5", c.width, c.height);
        startDirectly();
        std::shared_ptr<rt::DisplayObject> intro;
        for (const auto& child : root().children()) {
            if (dynamic_cast<const Symbol*>(child.get()))
                intro = child;
        }
        ASSERT_NE(intro, nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(dynamic_cast<const Symbol&>(*intro).manifest()->name, c.symbol) << c.width << "x" << c.height;
        // Centred, over the whole stage.
        EXPECT_DOUBLE_EQ(intro->x(), c.width / 2);
        EXPECT_DOUBLE_EQ(intro->y(), c.height / 2);
        // Intro640x960 has to fill both 640 by 960 and 600 by 1000, which have different
        // proportions, so width and height are scaled separately. The tolerance allows for
        // rounding in that scaling.
        EXPECT_NEAR(intro->width(), c.width, 0.01);
        EXPECT_NEAR(intro->height(), c.height, 0.01);
    }
    // Every 200 ms one more trailing dot shows, from one to three, then none again.
    auto text = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root().getChildAt(0))->getChildByName("loadingText"));
    ASSERT_NE(text, nullptr);
    // This is the root of the last case, 1536 by 2048, still on the stage. The text begins with
    // three dots, but the first tick shows one, so the timer keeps its own count and does not read
    // the dots already there.
    EXPECT_EQ(text->text(), "Loading...");
    std::vector<std::string> seen;
    // Five steps of 200 ms make 1000 ms, well inside the 2000 ms the intro shows, so the text
    // field is still in use throughout. The fifth step shows the count wrapping round from none to
    // one dot.
    for (int i = 0; i < 5; ++i) {
        loop.advance(200);
        seen.push_back(text->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string> {"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
}

TEST_F(MainTest, AVersionAnswerAppliesItsSettingsAndInterstitials)
{
    // The script has to be in place before the root starts, as the version check goes out during
    // start-up. serverUrl names the local game server again because the answer's settings are
    // applied, and later requests must still reach that server.
    server.script(
        ScriptedReply("game", "/version/")
            .withBody(R"({"serverUrl":")" + server.url("game")
                + R"(/","shopHomeScreenCount":12,"interstitials":[{"id":"rate","priority":2},{"id":"spin","priority":1}]})"));
    startDirectly();
    ASSERT_TRUE(runUntilPrinted("[Info] - checkVersionSuccess"));
    EXPECT_EQ(GameConstants::shopHomeScreenCount, 12);
    ASSERT_NE(InterstitialManager::instance(), nullptr);
    const rt::Value& table = InterstitialManager::instance()->backEndInterstitials();
    ASSERT_TRUE(table.isArray());
    ASSERT_EQ(table.asArray()->items.size(), 2u);
    // "rate" stays first although its priority is 2 and that of "spin" is 1: the table keeps the
    // server's order and is not sorted when it is stored.
    EXPECT_EQ(table.asArray()->items[0].get("id").toString(), "rate");
}

TEST_F(MainTest, AnUnsupportedVersionLogsOutAndAsksForTheUpdate)
{
    server.control("POST", "/game/settings", R"({"minClientVersion":"99"})");
    startDirectly();
    // The error line, the popup and the logout event are checked without further waiting, so they
    // have to follow within the same turn of the loop as this line.
    ASSERT_TRUE(runUntilPrinted("[Info] - checkVersion - SUCCESS - isRightVersion = false"));
    EXPECT_TRUE(wasPrinted("[Error] - 1002 : Error - {\"stack\":\"\",\"message\":\"checkVersionError\"}"));
    const auto& popups = screens().popups;
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().kind, "oneButton");
    EXPECT_EQ(popups.back().title, TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_TITLE"));
    EXPECT_EQ(popups.back().buttonText, TranslationManager::getText("UPDATE_BTN"));
    // Nobody was seeded as signed in here, so the logout is tracked even without a player.
    EXPECT_TRUE(tracked("event:Log Out"));
    EXPECT_FALSE(wasPrinted("[Info] - checkVersionSuccess"));
}

TEST_F(MainTest, TheGamesOwnScreenManagerShowsTheUpdateBoxAndTheHomeScreen)
{
    // Clears the fixture's recording factory, so Main builds the game's own screen manager.
    // screens() cannot be used in this test; the printed lines tell what was shown. startOver
    // leaves the factory cleared, so the second start uses the real manager too.
    Main::setScreenManagerFactory(nullptr);
    server.control("POST", "/game/settings", R"({"minClientVersion":"99"})");
    startDirectly();
    ASSERT_TRUE(runUntilPrinted("[Info] - ScreenManager.showOneButtonPopup - "
        + TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_TITLE")));
    // The box is not looked for afterwards: the start's own screen change may come after the
    // version check's answer and take it down, depending on which reply arrives first.

    server.control("POST", "/game/settings", R"({"minClientVersion":null})");
    startOver("iPhone5");
    seedReturningPlayer();
    startDirectly();
    ASSERT_TRUE(runUntilPrinted("[Milestone] - gameReady"));
    EXPECT_TRUE(runUntilPrinted("[Info] - ScreenManager.showPlayScreen"));
    EXPECT_FALSE(wasPrinted("[Error] - showPlayScreen: PvpListScreen is not available yet"));
}

TEST_F(MainTest, AReturnWithin400msOfThePreviousStartsNoVersionCheck)
{
    startDirectly();
    ASSERT_TRUE(runUntilPrinted("[Info] - checkVersionSuccess", 240, 400));
    rt::NativeApplication& application = rt::NativeApplication::instance();
    // Counts the line that announces a version check, not its result, so a check shows up as soon
    // as it starts and without waiting for the server.
    auto checks = [&] { return countPrinted("[Info] - checkVersion"); };
    const int atStart = checks();
    // The start counts as the previous return.
    const double now = rt::getTimer();
    // The clock must not be past 399 yet, or the next line could not bring it there. If start-up
    // took 100 ms of manual time, for example, 299 ms are added.
    ASSERT_LT(now, 399);
    loop.advance(399 - now);
    application.deactivate();
    // Changed while in the background so that the return has something to put back: without this
    // the frame rate and audio checks below could pass with a handler that did nothing.
    stage->setFrameRate(5);
    rt::SoundMixer::setAudioPlaybackMode(rt::SoundMixer::AUDIO_PLAYBACK_MODE_AMBIENT);
    application.activate();
    EXPECT_EQ(checks(), atStart);
    EXPECT_DOUBLE_EQ(stage->frameRate(), Main::TARGET_FRAMERATE);
    EXPECT_EQ(rt::SoundMixer::audioPlaybackMode(), "media");
    EXPECT_EQ(native::AirPushNotification::sharedInstance().appInForeground(), true);
    EXPECT_EQ(countPrinted("[Milestone] - onFocusIn"), 1);

    // The last return was at 399 ms, so this one comes at 799 ms, exactly 400 later. That already
    // counts as outside the grace period: the comparison with FOCUS_IN_GRACE_MS is strict, and a
    // check starts.
    loop.advance(400);
    application.deactivate();
    EXPECT_EQ(native::AirPushNotification::sharedInstance().appInForeground(), false);
    EXPECT_FALSE(root().flurryTracker()->sessionActive());
    application.activate();
    EXPECT_EQ(checks(), atStart + 1);
    EXPECT_TRUE(root().flurryTracker()->sessionActive());
    // A third return at once: nothing but the display.
    application.deactivate();
    application.activate();
    EXPECT_EQ(checks(), atStart + 1);
    // The milestone is printed on each of the three returns, including the two inside the grace
    // period, so it must not be read as a sign that a version check ran.
    EXPECT_EQ(countPrinted("[Milestone] - onFocusIn"), 3);

    // The game's own return handling follows on a frame, once the version is known.
    auto activations = [&] {
        const auto calls = facebookRecorder->entries();
        return std::count(calls.begin(), calls.end(), "activateApp");
    };
    for (int i = 0; i < 100 && activations() == 0; ++i) {
        loop->runUntil([&] { return activations() > 0; }, 50);
        loop.stepFrames(1);
    }
    // Three returns but one activation: the two inside the grace period did not reach the game's
    // return handling. The two version successes counted next are those of the start and of the
    // second return.
    EXPECT_EQ(activations(), 1);
    EXPECT_EQ(countPrinted("[Info] - checkVersion - SUCCESS - isRightVersion = true"), 2);
}

TEST_F(MainTest, AReturnToTheForegroundRunsTheSessionChainForASignedInPlayer)
{
    seedReturningPlayer();
    startThroughPreloader();
    ASSERT_TRUE(runUntilPrinted("[Milestone] - gameReady")) << "got as far as " << Logger::lastMilestone();
    ASSERT_TRUE(runUntilPrinted("[Info] - show special event if necessary", 5));
    SessionController& session = *Game::instance()->sessionController();
    // The start has already made one session, one background fetch and some special event checks.
    // These baselines let the return be judged by the difference.
    const int sessions = session.sessionStarts();
    const int consumed = root().backgroundFetchController()->consumed();
    const int specialEvents = session.specialEventChecks();
    ASSERT_EQ(sessions, 1);

    // The check must follow the session's own start, whenever its answer comes back (a loaded
    // machine can bring it within the same turn of the loop as the version answer).
    std::optional<int> checksWhenStarted;
    session.sessionStarted()->addOnce(Listener<>::create([&] { checksWhenStarted = session.specialEventChecks(); }));
    // Goes well past the 400 ms grace period; a sooner return would wake the display and start no
    // session.
    loop.advance(1000);
    rt::NativeApplication& application = rt::NativeApplication::instance();
    application.deactivate();
    application.activate();
    // The version answer, then the session: its platform initialisation is answered here.
    for (int i = 0; i < 100 && session.sessionStarts() == sessions; ++i) {
        loop->runUntil([&] { return session.sessionStarts() > sessions; }, 50);
        loop.stepFrames(1);
    }
    EXPECT_EQ(root().backgroundFetchController()->consumed(), consumed + 1);
    ASSERT_EQ(session.sessionStarts(), sessions + 1);
    // The session's platform initialisation comes back from the local platform server.
    EXPECT_TRUE(loop->runUntil([&] { return session.specialEventChecks() > specialEvents; }));
    // The listener recorded how many checks had been made when the session started. Equality with
    // the earlier count shows that the new check had not run by then; had the session not started,
    // the optional would be empty and the comparison would fail.
    EXPECT_EQ(checksWhenStarted, specialEvents);
    EXPECT_EQ(session.specialEventChecks(), specialEvents + 1);
}

TEST_F(MainTest, GoingToTheBackgroundQuietensAndroidOnly)
{
    struct Case {
        const char* profile;
        bool android;
    };
    for (const Case& c : {Case {"Android", true}, Case {"iPhone5", false}}) {
        startOver(c.profile);
        startDirectly();
        // Takes the clock past the grace period, so the return at the end of the loop is handled
        // in full and can resume the carousel on Android.
        loop.advance(500);
        stage->setFrameRate(24);
        const int pausesBefore = QuizController::instance()->pauses();
        rt::NativeApplication::instance().deactivate();
        // Comparing the condition with c.android checks both directions at once: on Android the
        // frame rate must drop to 0, on the iPhone it must not. The video is removed on both
        // devices, hence the plain 1 further down.
        EXPECT_EQ(stage->frameRate() == 0, c.android) << c.profile;
        EXPECT_EQ(stage->quality() == "low", c.android) << c.profile;
        EXPECT_EQ(QuizController::instance()->pauses() - pausesBefore, c.android ? 1 : 0) << c.profile;
        EXPECT_EQ(SongPlayerManager::pauseAllCount(), c.android ? 1 : 0) << c.profile;
        EXPECT_EQ(callsOf("pausePvpCarousel"), c.android ? 1 : 0) << c.profile;
        EXPECT_EQ(callsOf("removeYoutubeVideo"), 1) << c.profile;
        rt::NativeApplication::instance().activate();
        EXPECT_DOUBLE_EQ(stage->frameRate(), 24) << c.profile;
        EXPECT_EQ(stage->quality(), "medium") << c.profile;
        EXPECT_EQ(callsOf("resumePvpCarousel"), c.android ? 1 : 0) << c.profile;
    }
}

TEST_F(MainTest, TheBadgeCountsPendingChallengesOfASignedInPlayerOnly)
{
    startDirectly();
    IGame::instance()->session()->setPvpStatusArray(testing::pendingChallenges(4));
    // Installed after the start, so it holds the badges set from here on and the list can be
    // compared whole.
    auto badges = native::installRecorder(native::AirPushNotification::sharedInstance().badgeRecorderSeam());
    rt::NativeApplication::instance().deactivate();
    // Only the reminder that nobody has signed up on this device yet.
    EXPECT_EQ(badges->entries(), std::vector<int> {1});

    startOver("iPhone5");
    seedReturningPlayer();
    startDirectly();
    IGame::instance()->session()->setPvpStatusArray(testing::pendingChallenges(4));
    badges = native::installRecorder(native::AirPushNotification::sharedInstance().badgeRecorderSeam());
    rt::NativeApplication::instance().deactivate();
    // Exactly one entry: the four pending challenges set the badge, and the sign-up reminder's 1
    // is not added for a signed-in player.
    EXPECT_EQ(badges->entries(), std::vector<int> {4});
}

TEST_F(MainTest, OnlyPortraitIsKeptAndUpsideDownOnlyOnAnIPad)
{
    struct Case {
        const char* profile;
        const char* after;
        bool refused;
    };
    for (const Case& c : {Case {"iPhone5", "rotatedLeft", true}, Case {"iPhone5", "rotatedRight", true},
             Case {"iPhone5", "upsideDown", true}, Case {"iPhone5", "default", false},
             Case {"iPadRetina", "upsideDown", false}, Case {"iPadRetina", "rotatedLeft", true},
             Case {"iPadRetina", "default", false}}) {
        startOver(c.profile);
        main = Main::create();
        // No frame is stepped, so the game has not been built; the orientation rule has to hold
        // from the moment the root is on the stage.
        stage->addChild(main);
        auto event = std::make_shared<rt::StageOrientationEvent>(
            rt::StageOrientationEvent::ORIENTATION_CHANGING, false, true, "default", c.after);
        // The event is cancelable, and dispatchEvent returns false once a listener has prevented
        // the default. The negated result therefore means that the rotation was refused.
        EXPECT_EQ(!stage->dispatchEvent(event), c.refused) << c.profile << " " << c.after;
    }
}

TEST_F(MainTest, TheLayoutSizeIsTheFullScreenExceptOnAKindleFire)
{
    struct Case {
        const char* profile;
        int width;
        int height;
        double scale;
    };
    // The scale matches the smaller of width/640 and height/960. iPhone5: 1.0 against 1.18 gives
    // 1.0. iPadRetina: 2.4 against 2.13 gives 2048/960. The Kindle Fire's height loses 20 pixels
    // to the system bar, from 1280 to 1260, so 1.25 against 1.31 gives 1.25.
    for (const Case& c : {Case {"iPhone5", 640, 1136, 1.0}, Case {"KindleFire", 800, 1260, 1.25},
             Case {"iPadRetina", 1536, 2048, 2048.0 / 960}}) {
        startOver(c.profile);
        // Set before the root is added, because Tween::FRAME_RATE is taken from the stage at that
        // moment. 30 differs from TARGET_FRAMERATE, so the check below cannot pass on the
        // constant.
        stage->setFrameRate(30);
        main = Main::create();
        stage->addChild(main);
        EXPECT_EQ(UIUtils::stageWidth, c.width) << c.profile;
        EXPECT_EQ(UIUtils::stageHeight, c.height) << c.profile;
        EXPECT_DOUBLE_EQ(UIUtils::scaleRatio, c.scale) << c.profile;
        EXPECT_EQ(UIUtils::stage, stage);
        EXPECT_EQ(Tween::FRAME_RATE, 30u);
        EXPECT_EQ(stage->quality(), "medium");
    }
}

TEST_F(MainTest, ALaunchUrlThatCameBeforeTheGameReachesTheDeepLinkPathOnce)
{
    startThroughPreloader({"brimble://challenge/42", "ignored"});
    ASSERT_TRUE(runUntilPrinted("[Milestone] - Main.showMainScreen"));
    DeepLinkingController& links = *Game::instance()->deepLinkingController();
    // The first argument becomes the path. The second appears in the logged list below but has no
    // effect on where the link leads.
    EXPECT_EQ(links.path(), "brimble://challenge/42");
    const std::string line = R"([DEBUG] - [Main.onInvoke] - we have a deep link["brimble://challenge/42","ignored"])";
    EXPECT_EQ(countPrinted(line), 1);

    // Later launches come from the application object; the pre-loader's copy is not handed on twice.
    rt::NativeApplication::instance().invoke({"brimble://playlist/7"});
    EXPECT_EQ(links.path(), "brimble://playlist/7");
    EXPECT_EQ(countPrinted(R"([DEBUG] - [Main.onInvoke] - we have a deep link["brimble://playlist/7"])"), 1);
    // A launch without arguments changes nothing.
    rt::NativeApplication::instance().invoke({});
    EXPECT_EQ(links.path(), "brimble://playlist/7");
}

TEST_F(MainTest, OnlyTheLatestEarlyLaunchIsKept)
{
    main = Main::create();
    // Dispatched on the root while it is off the stage and no game exists, which is the state in
    // which launches are stored and not handled.
    main->dispatchEvent(std::make_shared<rt::InvokeEvent>(
        rt::InvokeEvent::INVOKE, false, false, "", std::vector<std::string> {"brimble://first"}));
    main->dispatchEvent(std::make_shared<rt::InvokeEvent>(
        rt::InvokeEvent::INVOKE, false, false, "", std::vector<std::string> {"brimble://second"}));
    stage->addChild(main);
    loop.stepFrames(1);
    EXPECT_EQ(Game::instance()->deepLinkingController()->path(), "brimble://second");

    // An empty early launch replaces an earlier one and hands nothing on.
    startOver("iPhone5");
    main = Main::create();
    main->dispatchEvent(std::make_shared<rt::InvokeEvent>(
        rt::InvokeEvent::INVOKE, false, false, "", std::vector<std::string> {"brimble://first"}));
    main->dispatchEvent(std::make_shared<rt::InvokeEvent>(rt::InvokeEvent::INVOKE));
    stage->addChild(main);
    loop.stepFrames(1);
    EXPECT_EQ(Game::instance()->deepLinkingController()->path(), std::nullopt);
}

TEST_F(MainTest, ALoginFlowTheUserLeftIsGivenUpAfterThreeSeconds)
{
    startDirectly();
    auto& facebook = dynamic_cast<FacebookMobile&>(*Game::instance()->facebookInterface());
    // Makes the player count as logged in to Facebook, so that the later check of isLogIn shows
    // that giving up the flow also ended the login.
    Facebook::getInstance().sessionTokenSeam().install(std::make_shared<std::optional<std::string>>("fb-token"));
    loop.advance(500);
    rt::NativeApplication::instance().deactivate();
    // Set while in the background because the return reads the marker and starts the timeout for
    // it. The 500 ms before that keep the return outside the grace period, in which no timeout
    // would be expected.
    facebook.setOpenOrReauthorizeSessionFlowInProgressForTesting(3);
    rt::NativeApplication::instance().activate();
    // One millisecond short of LEFT_LOGIN_FLOW_TIMEOUT_MS, so nothing may have happened yet; the
    // single millisecond added afterwards completes the 3000.
    loop.advance(2999);
    EXPECT_EQ(facebook.openOrReauthorizeSessionFlowInProgress(), 3);
    EXPECT_FALSE(tracked("event:Left During Facebook Flow"));
    loop.advance(1);
    EXPECT_EQ(facebook.openOrReauthorizeSessionFlowInProgress(), FacebookMobile::NO_FLOW);
    EXPECT_FALSE(facebook.isLogIn());
    EXPECT_TRUE(tracked("event:Left During Facebook Flow"));

    // A flow that ended meanwhile (another marker) is left alone.
    loop.advance(500);
    rt::NativeApplication::instance().deactivate();
    facebook.setOpenOrReauthorizeSessionFlowInProgressForTesting(4);
    rt::NativeApplication::instance().activate();
    // The timeout was started for marker 4. When it ends it finds 5, which belongs to another
    // flow, and so it must not reset it.
    facebook.setOpenOrReauthorizeSessionFlowInProgressForTesting(5);
    loop.advance(3000);
    EXPECT_EQ(facebook.openOrReauthorizeSessionFlowInProgress(), 5);
}

TEST_F(MainTest, UncaughtErrorsAreLoggedAndLeftToTheRuntime)
{
    startDirectly();
    auto event = std::make_shared<rt::UncaughtErrorEvent>(rt::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true,
        std::make_exception_ptr(rt::TypeError("Error #1009: null object reference", 1009)));
    // A true result means that no listener prevented the default: the handler logs the error and
    // leaves the runtime's own handling to go on.
    EXPECT_TRUE(rt::NativeApplication::instance().uncaughtErrorEvents().dispatchEvent(event));
    EXPECT_TRUE(
        wasPrinted(R"([Error] - 1009 : TypeError - {"stack":"","message":"Error #1009: null object reference"})"));

    // A thrown value that is not an error is ignored.
    const std::size_t lines = printed.size();
    rt::NativeApplication::instance().uncaughtErrorEvents().dispatchEvent(std::make_shared<rt::UncaughtErrorEvent>(
        rt::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, std::make_exception_ptr(42)));
    // The thrown int has no error id, name or message to log, and the unchanged line count shows
    // that the handler printed nothing.
    EXPECT_EQ(printed.size(), lines);
}

TEST_F(MainTest, TheLoggerMasksCredentialsAndSendsItsRemoteLinesWithThePlatformTracking)
{
    // The root is created but not put on a stage, so what is checked here is set during
    // construction. Requests that leave before the platform is configured already need this app
    // id, environment and version.
    main = Main::create();
    EXPECT_EQ(brim::Brim::tracking().appId(), "Brimble");
    EXPECT_EQ(brim::BrimSDKRequest::preInitEnvironment, "prod");
    EXPECT_EQ(brim::BrimServerRequest::preInitVersion, "2.4.0");
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), "[Milestone] - startExecution");
    // Milestones and errors go out as "log" events, at once while nobody is signed in; info
    // lines stay on the device.
    auto logEvents = [&] {
        std::vector<rt::Value> events;
        // Tracking requests carry several events in one JSON array. The batches are flattened here
        // and filtered by event name; a request without the field counts as an empty list.
        for (const auto& entry : server.log(mark, "platform", "/api/tracking/event/batch")) {
            rt::Value list = rt::JSON::parse(entry.field("eventData").value_or("[]"));
            for (const auto& event : list.asArray()->items) {
                if (event.get("eventName").toString() == "log")
                    events.push_back(event);
            }
        }
        return events;
    };
    ASSERT_TRUE(loop->runUntil([&] { return logEvents().size() == 1; }));
    EXPECT_EQ(logEvents()[0].get("category").toString(), "milestone");
    EXPECT_EQ(logEvents()[0].get("title").toString(), "startExecution");
    // The two calls cover both shapes a credential can take in a message: a JSON member and a
    // form-encoded pair.
    Logger::info("sent", R"({"authToken":"s3cr3t"})");
    Logger::error("failed", "authToken=s3cr3t&x=1");
    for (const std::string& line : printed)
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    // The second remote event is the error. The info line logged before it does not add to the
    // count, since info lines are not sent.
    ASSERT_TRUE(loop->runUntil([&] { return logEvents().size() == 2; }));
    EXPECT_EQ(rt::JSON::stringify(logEvents()[1]).find("s3cr3t"), std::string::npos);
}

// The player's session as a returning player lives it, headless against the local servers.
class SessionJourney : public MainTest {
protected:
    // The session's first successful start after the program came up.
    bool runUntilSessionStarted()
    {
        // The pre-loader's two early answers are in before the game asks for them.
        BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
        // Needs a start through the pre-loader, since that is what sends the two requests. Waiting
        // for them before stepping a frame keeps the request counts in these tests steady: a late
        // answer could make the session send its own request.
        if (!loop->runUntil([&] { return loader.grandwellInitSuccess() && loader.brimbleInitSuccess(); }))
            return false;
        if (!runUntilPrinted("[Milestone] - gameReady"))
            return false;
        // gameReady can come before the player's data has been processed, so up to 100 more frames
        // are allowed for the session to finish its start.
        for (int i = 0; i < 100 && !wasPrinted("[Info] - processBrimbleUserData-SUCCESS"); ++i) {
            loop->runUntil([&] { return wasPrinted("[Info] - processBrimbleUserData-SUCCESS"); }, 50);
            loop.stepFrames(1);
        }
        return wasPrinted("[Info] - processBrimbleUserData-SUCCESS");
    }
    // Counts from the fixture's mark, so the pre-loader's early requests are included in the
    // number.
    std::size_t sent(const std::string& service, const std::string& path) const
    {
        return server.log(mark, service, path).size();
    }
};

TEST_F(SessionJourney, AReturningPlayerStartsFromTheCachedFilesAndRefreshesWithTheGameData)
{
    seedReturningPlayer();
    startThroughPreloader();
    ASSERT_TRUE(runUntilSessionStarted()) << "got as far as " << Logger::lastMilestone();
    // Only the pre-loader's two requests: the session took both early answers.
    EXPECT_EQ(sent("platform", "/api/client/init"), 1u);
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 1u);
    EXPECT_EQ(sent("game", "/user/data/"), 0u);

    SessionController& session = *Game::instance()->sessionController();
    auto refreshed = session.refreshSession(true);
    ASSERT_TRUE(loop->runUntil([&] { return refreshed->isComplete(); }));
    EXPECT_EQ(sent("game", "/user/data/"), 1u);
    // One request from the pre-loader and one from the refresh: an early answer is used once, and
    // a refresh asks the platform again.
    EXPECT_EQ(sent("platform", "/api/client/init"), 2u);
    bool ok = false;
    // Registered after completion and read on the next line, so this also relies on a finished
    // future running the callback at once.
    refreshed->onSuccess([&] { ok = true; });
    EXPECT_TRUE(ok);
}

TEST_F(SessionJourney, ARevokedTokenEndsInTheAuthenticationPopupAndTheLogout)
{
    seedReturningPlayer();
    // Overwrites the record just seeded, keeping the real user id and replacing the token by one
    // the server refuses. The player therefore looks signed in locally until the platform answers.
    brim::StorageManager::instance().storeObject("brimMyUserData.amf",
        rt::Value::object({{"userId", userId}, {"username", "quizzer"}, {"authToken", "revoked"}}));
    startThroughPreloader();
    ASSERT_TRUE(runUntilPrinted("[Milestone] - gameReady")) << "got as far as " << Logger::lastMilestone();
    auto authenticationPopup = [&]() -> const testing::RecordingScreenManager::Popup* {
        for (const auto& popup : screens().popups)
            if (popup.kind == "error" && popup.title == Game::instance()->getText("AUTHENTICATION_ERROR_POPUP_TITLE"))
                return &popup;
        return nullptr;
    };
    for (int i = 0; i < 100 && !authenticationPopup(); ++i) {
        loop->runUntil([&] { return authenticationPopup() != nullptr; }, 50);
        loop.stepFrames(1);
    }
    // The pointer leads into the recorder's popup list, which can change while the loop runs, so
    // it is looked up again now that the loop has stopped.
    const auto* popup = authenticationPopup();
    ASSERT_NE(popup, nullptr);
    // The pre-loader's refused answer was not taken: the session sent its own.
    EXPECT_EQ(sent("platform", "/api/client/init"), 2u);
    EXPECT_FALSE(wasPrinted("[Info] - processBrimbleUserData-SUCCESS"));
    ASSERT_TRUE(popup->yes);
    // The count is taken before the button is pressed, so that sign-up screens shown earlier do
    // not matter and exactly one more is expected from the logout.
    const int signups = callsOf("showSignupScreen");
    popup->yes();
    for (int i = 0; i < 100 && callsOf("showSignupScreen") == signups; ++i) {
        loop->runUntil([&] { return callsOf("showSignupScreen") > signups; }, 50);
        loop.stepFrames(1);
    }
    EXPECT_EQ(callsOf("showSignupScreen"), signups + 1);
}

TEST_F(SessionJourney, ALaunchLinkOpensItsPlaceOnceAfterTheStartAndAnUnknownOneReachesTheGameServer)
{
    seedReturningPlayer();
    startThroughPreloader({"brimble://open/profile/me"});
    ASSERT_TRUE(runUntilSessionStarted()) << "got as far as " << Logger::lastMilestone();
    // Extra frames give a link handled twice the chance to show itself before the count of exactly
    // one is checked.
    loop.stepFrames(2);
    EXPECT_EQ(callsOf("showProfileScreen"), 1);

    rt::NativeApplication::instance().invoke({"brimble://nowhere/9"});
    SessionController& session = *Game::instance()->sessionController();
    // The unknown link opens nothing by itself; it travels with the next game data request, which
    // this refresh sends. The start made no such request, as it took the pre-loader's early
    // answer, so the log below holds exactly one.
    auto refreshed = session.refreshSession(true);
    ASSERT_TRUE(loop->runUntil([&] { return refreshed->isComplete(); }));
    auto data = server.log(mark, "game", "/user/data/");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].field("fromLink"), "brimble://nowhere/9");
    EXPECT_EQ(callsOf("showProfileScreen"), 1);
}

} // namespace
} // namespace brimble
