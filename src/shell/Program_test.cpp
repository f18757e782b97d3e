/*
 * Starts the whole program on a temporary directory and a hand-driven loop, and checks what each
 * setting and flag turns into. The fixture fills a settings object that works as it stands; a test
 * changes the fields it is about, builds a program on the fixture's loop, calls start(), and then
 * reads process-wide runtime state, the stage or files on disk. Because start() writes to that
 * process-wide state, the fixture resets it after each test. The exit and snapshot tests move the
 * loop by exact milliseconds, so their limits can be checked to the millisecond.
 */
#include "shell/Program.h"
#include "shell/SettingsError.h"

#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "catalogue/BuiltInCatalogue.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/vo/Playlist.h"
#include "render/PngDecoder.h"
#include "render/PngEncoder.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/display/Stage.h"
#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/text/Font.h"

#include "platform/native/halves/StarterNotificationChecker.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "ui/PictureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using brimble::CommandLine;
using brimble::Logger;
using brimble::Program;
using brimble::Settings;
namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's files. An
        // id can come round again, so whatever an earlier run left under the same name is removed
        // first.
        root = fs::temp_directory_path() / ("brimble-program-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Only the application directory is made here. Storage and cache are left out, so the
        // first test can tell that start() creates them.
        fs::create_directories(root / "app");
        std::ofstream(root / "app" / "application.txt") << "id = com.example.test\nversionNumber = 1.2.3\n";
        // A header line with no certificate behind it: enough where a test only compares the path.
        // The test that really connects puts the server's own file in its place.
        std::ofstream(root / "ca.pem") << "-----BEGIN CERTIFICATE-----\n";
        settings.appDir = (root / "app").string();
        settings.storageDir = (root / "storage").string();
        settings.cacheDir = (root / "cache").string();
        settings.caFile = (root / "ca.pem").string();
        settings.platformUrl = "https://127.0.0.1:4001";
        settings.gameUrl = "https://127.0.0.1:4000";
        // This profile is the source of the 640 by 960 that the stage and snapshot checks expect.
        settings.device = "iPhone4";
        settings.fontDir = root.string();
        Logger::resetForTesting();
    }
    void TearDown() override
    {
        // The path points into the directory that is deleted below, so it must not stay set for
        // the next test.
        rt::URLRequestDefaults::setCAFile({});
        rt::testing::resetAll();
        fs::remove_all(root);
    }

    fs::path root;
    Settings settings;
    // As a member of the fixture it outlives each program built in a test body. That order
    // matters, since a program keeps a reference to the loop and has it installed until it is
    // destroyed.
    rt::testing::ManualLoop loop;
};

TEST_F(ProgramTest, StartAppliesTheSettingsAndHandsTheStageToTheHook)
{
    settings.serviceKeys.TAPJOY_ANDROID_APP_SECRET_KEY = "fromSettings";
    Program program(settings, CommandLine {}, loop.loop());
    // A list and not a single pointer, so that a second call of the hook would show as a size of
    // 2.
    std::vector<std::shared_ptr<rt::Stage>> started;
    program.setStartHook([&](const std::shared_ptr<rt::Stage>& stage) {
        // Everything is in place when the game starts.
        EXPECT_EQ(rt::NativeApplication::instance().descriptor().versionNumber, "1.2.3");
        started.push_back(stage);
    });
    program.start();

    // Has to stop the test on failure, because the lines below index the first element.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], program.stage());
    EXPECT_EQ(started[0]->fullScreenWidth(), 640);
    EXPECT_EQ(started[0]->fullScreenHeight(), 960);
    EXPECT_EQ(started[0]->stageWidth(), 640);
    EXPECT_EQ(started[0]->stageHeight(), 960);
    EXPECT_EQ(started[0]->frameRate(), 24);
    EXPECT_EQ(rt::NativeApplication::instance().applicationID(), "com.example.test");
    EXPECT_EQ(rt::Capabilities::profile().name, "iPhone4");
    EXPECT_EQ(rt::File::applicationDirectory().nativePath(), (root / "app").string());
    EXPECT_EQ(rt::File::applicationStorageDirectory().nativePath(), (root / "storage").string());
    EXPECT_EQ(rt::File::cacheDirectory().nativePath(), (root / "cache").string());
    EXPECT_TRUE(fs::is_directory(root / "storage"));
    // Private to the player: the storage will hold the credential file.
    for (const char* dir : {"storage", "cache"})
        EXPECT_EQ(
            fs::status(root / dir).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
            << dir;
    EXPECT_EQ(brimble::GameConfig::serviceKeys().TAPJOY_ANDROID_APP_SECRET_KEY, "fromSettings");
    EXPECT_EQ(rt::URLRequestDefaults::caFile(), (root / "ca.pem").string());
    EXPECT_EQ(brim::BrimSdkConfig::SERVER_URL(), "https://127.0.0.1:4001");
    EXPECT_EQ(brimble::GameConfig::CHECK_VERSION_URL(), "https://127.0.0.1:4000/version/");
    EXPECT_EQ(brimble::StartupLoaderUrls::BRIMBLE_URL(), "https://127.0.0.1:4000");
    EXPECT_EQ(brimble::StartupLoaderUrls::GRANDWELL_URL(), "https://127.0.0.1:4001");
    EXPECT_EQ(rt::Font::fontDirectory(), root.string());
    // Compares addresses: the current loop must be this very object while the program is alive.
    EXPECT_EQ(&rt::Loop::current(), &loop.loop());

    // Images load through the PNG decoder.
    auto loader = rt::Loader::create();
    // The bytes come from the program's own encoder, so a 3 by 2 picture makes the round trip
    // without a file on disk.
    loader->loadBytes(brimble::PngEncoder::encode(*rt::BitmapData::create(3, 2)));
    // The content is null until the loop has turned far enough for the load to finish.
    loop->runUntil([&] { return loader->content() != nullptr; });
    EXPECT_NE(std::dynamic_pointer_cast<rt::Bitmap>(loader->content()), nullptr);
    EXPECT_FALSE(program.quitRequested());
}

// The pre-loader starts the game only on a stage taller than wide, and only a phone turns its
// screen: every profile's stage is portrait, the desktop's wide screen included.
TEST_F(ProgramTest, EveryDeviceProfileGivesAPortraitStageOfItsScreen)
{
    for (const rt::DeviceProfile& profile : rt::Capabilities::profiles()) {
        settings.device = profile.name;
        // Each pass destroys its program before the next one is built, so the shared loop is given
        // back in between.
        Program program(settings, CommandLine {}, loop.loop());
        program.start();
        const auto& stage = program.stage();
        ASSERT_NE(stage, nullptr) << profile.name;
        EXPECT_LT(stage->stageWidth(), stage->stageHeight()) << profile.name;
        // The expectation sorts the two sides and doesn't care how the profile lists them: a 1920
        // by 1080 screen must give a stage 1080 wide and 1920 high.
        EXPECT_EQ(stage->stageWidth(), std::min(profile.screenResolutionX, profile.screenResolutionY)) << profile.name;
        EXPECT_EQ(stage->stageHeight(), std::max(profile.screenResolutionX, profile.screenResolutionY)) << profile.name;
        EXPECT_EQ(stage->fullScreenWidth(), stage->stageWidth()) << profile.name;
        EXPECT_EQ(stage->fullScreenHeight(), stage->stageHeight()) << profile.name;
    }
}

// The shop's covers follow storage-url: a catalogue cover is fetched from the local storage.
TEST_F(ProgramTest, APlaylistCoverIsFetchedFromTheStorageSetting)
{
    auto& server = brimble::testing::DevServer::shared();
    settings.storageUrl = server.url("storage");
    // The fixture's placeholder holds no certificate, so the server's own file is needed for the
    // connection to be accepted.
    settings.caFile = server.caFile();
    Program program(settings, CommandLine {}, loop.loop());
    program.start();

    // A cover as the catalogue gives it: a file part ("opengraph/....png").
    auto catalogue = rt::JSON::parse(brimble::catalogue::catalogueResponse());
    brimble::Playlist playlist("cover-test");
    playlist._picUrl = catalogue.get("playlists").at(0).get("picUrl").asString();
    // Stops here on a mismatch, because the optional address is dereferenced below to load the
    // picture.
    ASSERT_EQ(playlist.picUrl(), server.url("storage") + "/images/facebook/" + *playlist._picUrl);

    // The server is shared between tests. The mark limits the log read below to requests made from
    // here on.
    int64_t mark = server.logMark();
    std::shared_ptr<rt::BitmapData> shown;
    brimble::PictureManager::loadShopImage(
        *playlist.picUrl(), [&](const std::shared_ptr<rt::BitmapData>& bitmap, const auto&) { shown = bitmap; });
    ASSERT_TRUE(loop->runUntil([&] { return shown != nullptr; }));
    EXPECT_EQ(shown->width(), 100);
    auto requests = server.log(mark, "storage");
    // Exactly one request: neither a repeat nor a second address tried on the way.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/images/facebook/" + *playlist._picUrl);
    EXPECT_EQ(requests[0].status, 200);
    // The cache outlives this test, so the cover is dropped for a later test to start without it.
    brimble::PictureManager::clearShopCache();
}

TEST_F(ProgramTest, TheLaunchNotificationIsTheLaunchRecordOfThePhone)
{
    using brimble::native::StarterNotificationChecker;
    // The order matters: the pass without a notification runs second, and so also shows that the
    // record of the first pass doesn't linger.
    for (bool given : {true, false}) {
        SCOPED_TRACE(given);
        CommandLine options;
        if (given)
            options.launchNotification = R"({"type":"app.challenge","sender":"12345"})";
        Program program(settings, options, loop.loop());
        program.start();
        EXPECT_EQ(StarterNotificationChecker::applicationStartedWithNotification(), given);
        // Comparing the text covers both cases in one line, as a JSON null is written as the word
        // null.
        EXPECT_EQ(rt::JSON::stringify(StarterNotificationChecker::getStarterNotification()),
            given ? R"({"type":"app.challenge","sender":"12345"})" : "null");
    }
}

TEST_F(ProgramTest, QuitsAfterTheGivenLoopTime)
{
    CommandLine options;
    options.exitAfterMs = 3000;
    Program program(settings, options, loop.loop());
    program.start();
    // Pins the limit from both sides: at 2999 ms the program still runs, and one more millisecond
    // makes the 3000 asked for.
    loop.advance(2999);
    EXPECT_FALSE(program.quitRequested());
    loop.advance(1);
    EXPECT_TRUE(program.quitRequested());
}

TEST_F(ProgramTest, QuitsOnceTheMilestoneIsLoggedAndKeepsPrintingLines)
{
    CommandLine options;
    options.exitAfter = "gameReady";
    Program program(settings, options, loop.loop());
    program.start();

    ::testing::internal::CaptureStdout();
    // Two near misses come first: a milestone that merely begins with the wanted name, and an info
    // line with exactly that name. Neither may quit the program.
    Logger::milestone("gameReadyish");
    Logger::info("gameReady");
    // Kept in a variable and checked after the capture ends, since a failure message printed now
    // would land in the captured text.
    bool early = program.quitRequested();
    // The detail after the name is printed but must not spoil the match.
    Logger::milestone("gameReady", "after 3 s");
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(early);
    EXPECT_TRUE(program.quitRequested());
    EXPECT_EQ(printed, "[Milestone] - gameReadyish\n[Info] - gameReady\n[Milestone] - gameReady - after 3 s\n");
}

TEST_F(ProgramTest, ADirectoryThatIsNotThereOrABadDescriptorStopsTheStart)
{
    {
        Settings missing = settings;
        missing.appDir = (root / "gone").string();
        Program program(missing, CommandLine {}, loop.loop());
        EXPECT_THROW(program.start(), brimble::SettingsError);
    }
    {
        // A regular file stands where a parent directory is needed, so the cache directory cannot
        // be created, whatever rights the test runs with.
        std::ofstream(root / "plain") << "x";
        Settings blocked = settings;
        blocked.cacheDir = (root / "plain" / "cache").string();
        Program program(blocked, CommandLine {}, loop.loop());
        EXPECT_THROW(program.start(), brimble::SettingsError);
    }
    {
        // Opening the stream truncates the file, so this replaces the fixture's good descriptor.
        // It comes last because the blocks above start from the same directory.
        std::ofstream(root / "app" / "application.txt") << "filename = Brimble\n"; // no id
        Program program(settings, CommandLine {}, loop.loop());
        bool hooked = false;
        program.setStartHook([&](const auto&) { hooked = true; });
        // Not a SettingsError like the two above: the type decides which exit status the program
        // reports.
        EXPECT_THROW(program.start(), rt::ArgumentError);
        EXPECT_FALSE(hooked);
    }
}

TEST_F(ProgramTest, SnapshotsAreStageSizedAndNumberedHeadless)
{
    CommandLine options
        = CommandLine::parse({"--headless", "--snapshot", (root / "shot.png").string(), "--snapshot-every", "100"});
    {
        // The inner block destroys the program before its files are read back.
        Program program(settings, options, loop.loop());
        program.setStartHook([](const std::shared_ptr<rt::Stage>& stage) { stage->setColor(0x2B1B4A); });
        program.start();
        // With a picture every 100 ms, 250 ms gives one at 100 and one at 200. Hence shot-0001 and
        // shot-0002 are expected, and shot-0003 must not exist.
        loop.advance(250);
        // Asked for before run(), so that run() comes back at once and does not wait for a signal.
        program.quit();
        EXPECT_EQ(program.run(), 0);
    }
    for (const char* name : {"shot-0001.png", "shot-0002.png", "shot.png"}) {
        std::ifstream in(root / name, std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto frame = brimble::PngDecoder::decode(bytes);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->width(), 640);
        EXPECT_EQ(frame->height(), 960);
        // The centre of the stage must have the colour set in the hook, which shows that a drawn
        // stage was saved and not just a blank of the right size.
        EXPECT_EQ(frame->getPixel(320, 480), 0x2B1B4Au);
    }
    EXPECT_FALSE(fs::exists(root / "shot-0003.png"));
    // The temporary name must be gone once the picture has been renamed into place.
    EXPECT_FALSE(fs::exists(root / "shot.png.part"));
    EXPECT_EQ(Program::numberedPath("out/frame.png", 12), "out/frame-0012.png");
}

TEST_F(ProgramTest, ABadSnapshotFlagNamesTheFlag)
{
    // Three ways to be wrong: an interval that is no number, an interval of zero, and an interval
    // without a file to write to.
    for (std::vector<std::string> args : {std::vector<std::string> {"--snapshot", "a.png", "--snapshot-every", "soon"},
             {"--snapshot", "a.png", "--snapshot-every", "0"}, {"--snapshot-every", "100"}}) {
        try {
            CommandLine::parse(args);
            ADD_FAILURE() << args[args.size() - 1];
        } catch (const brimble::SettingsError& e) {
            // The text searched for is also the beginning of --snapshot-every, so a message naming
            // either flag passes.
            EXPECT_NE(std::string(e.what()).find("--snapshot"), std::string::npos) << e.what();
        }
    }
    // Filled in directly and not parsed, because a missing folder is reported by start() and not
    // by the parser.
    CommandLine options;
    options.snapshot = (root / "missing" / "a.png").string();
    Program program(settings, options, loop.loop());
    try {
        program.start();
        ADD_FAILURE();
    } catch (const brimble::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("--snapshot"), std::string::npos);
    }
}

} // namespace
