// A new player on the simulated iPhone, the whole program in one process against the local
// servers: signs up through the social network from the sign-up screens, publishes a screenshot
// to a new album after granting the photo permission, and opens a challenge from a push that
// reaches the game in the background. None of the tokens it meets (the social network's, the
// push token, the platform's session) shows in clear in what the program prints, in the device
// log, in the servers' request logs or in a file of the run, beyond the owner-only stores made
// to hold them.
#include "shell/Program.h"
#include "shell/WholeGameJourneyTesting.h"

#include "app/game/Game.h"
#include "app/main/Main.h"
#include "app/preloader/BrimblePreloader.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IPushNotificationManager.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/ScreenshotData.h"
#include "platform/FacebookMobile.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirFacebook.h"
#include "platform/native/halves/AirPushNotification.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/Trace.h"
#include "runtime/reflect/Reflection.h"
#include "testing/DevServer.h"
#include "testing/SettledGame.h"
#include "ui/screens/authentication/AuthAbstractScreen.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/songdetails/ScreenshotPublishFacebookScreen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace brimble {
namespace {

namespace fs = std::filesystem;

// The first shown descendant of that name, depth first.
std::shared_ptr<rt::DisplayObject> findShown(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    if (!container || !from->visible())
        return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        auto child = container->getChildAt(i);
        if (!child || !child->visible())
            continue;
        if (child->name() == name)
            return child;
        if (auto found = findShown(child, name))
            return found;
    }
    return nullptr;
}

void tap(const std::shared_ptr<rt::DisplayObject>& target)
{
    ASSERT_TRUE(target);
    auto event = std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true);
    event->localX = 1;
    event->localY = 1;
    target->dispatchEvent(event);
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SocialJourney : public ::testing::Test {
protected:
    SocialJourney()
        : server(testing::DevServer::shared())
    {
        std::string pattern = (fs::temp_directory_path() / "brimble-social-journey-XXXXXX").string();
        EXPECT_TRUE(mkdtemp(pattern.data()));
        run = pattern;
        server.clearScripts();
        mark = server.logMark();
        // The device log after the program's own filter, as the console shows it.
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
        native::DeviceLog::clear();

        testing::useLocalServers(settings, server, run);
        settings.device = "iPhone5";
        options.headless = true;
        program = std::make_unique<Program>(settings, options, loop.loop());
        program->setStartHook(testing::startWholeGame);
    }
    ~SocialJourney() override
    {
        if (HasFailure())
            for (const auto& line : printed.lines())
                std::fprintf(stderr, "%s\n", line.c_str());
        if (auto stage = program ? program->stage() : nullptr)
            stage->removeChildren();
        // The phone's wait on the push gateway is let go, as the program does when it ends.
        native::AirPushNotification::sharedInstance().setGateway({});
        testing::settleGameWork(loop.loop());
        program.reset();
        rt::Trace::setSink(nullptr);
        server.clearScripts();
        fs::remove_all(run);
    }

    bool pump(const std::function<bool()>& done) { return testing::pumpFrames(loop, done); }
    bool printedLine(std::string_view text) const { return printed.contains(text); }
    // Lets a screen's slide end and the debounce of taps pass.
    void settle()
    {
        loop.stepFrames(12);
        loop.advance(1100);
    }
    std::shared_ptr<AuthAbstractScreen> authScreen() const
    {
        auto container = AuthNavigationContainer::instance();
        return container ? std::dynamic_pointer_cast<AuthAbstractScreen>(container->currentScreen()) : nullptr;
    }
    std::string authScreenName() const
    {
        auto screen = authScreen();
        return screen ? screen->classInfo().qualifiedName : std::string("none");
    }
    nlohmann::json control(const std::string& method, const std::string& path, const nlohmann::json& body = {})
    {
        return nlohmann::json::parse(server.control(method, path, body.is_null() ? std::string() : body.dump()));
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    fs::path run;
    int64_t mark {0};
    Settings settings;
    CommandLine options;
    std::unique_ptr<Program> program;
    testing::PrintedLines printed;
    std::vector<std::string> traced;
};

TEST_F(SocialJourney, ANewPlayerSignsUpPublishesAScreenshotAndOpensAChallengeFromAPush)
{
    program->start();
    // The social network's account of this phone, as its owner set it up.
    const auto device = native::AirFacebook::deviceName();
    ASSERT_TRUE(device);
    const std::string facebookId = control("POST", "/social/users",
        {{"device", *device}, {"firstName", "Ada"}, {"lastName", "Quaver"}, {"name", "Ada Quaver"},
            {"email", "ada.quaver@example.com"}, {"permissions", nlohmann::json::array()}})["facebookId"];

    // A new player meets the sign-up screens and takes the social network's button.
    ASSERT_TRUE(pump([&] { return printedLine("[Milestone] - gameReady") && authScreen(); }))
        << "got as far as " << Logger::lastMilestone();
    settle();
    auto welcome = authScreen();
    ASSERT_TRUE(welcome) << authScreenName();
    tap(welcome->art("facebookButton"));
    ASSERT_TRUE(pump([&] { return authScreenName().find("AuthSignUpFacebookScreen") != std::string::npos; }))
        << authScreenName();
    auto oauth = server.log(mark, "social", "/dialog/oauth");
    ASSERT_FALSE(oauth.empty());
    EXPECT_EQ(oauth[0].field("device"), *device);
    EXPECT_EQ(server.log(mark, "platform", "/api/user/account/authenticate").size(), 1u) << "no account yet";
    settle();
    tap(authScreen()->art("goButton"));
    ASSERT_TRUE(pump([&] { return printedLine("processBrimbleUserData-SUCCESS"); }));
    auto created = server.log(mark, "platform", "/api/user/account/create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].status, 200);
    Game& game = *Game::instance();
    auto facebook = std::dynamic_pointer_cast<FacebookMobile>(game.facebookInterface());
    ASSERT_TRUE(facebook);
    const std::string socialToken = facebook->getAccessToken().value_or("");
    ASSERT_FALSE(socialToken.empty());
    EXPECT_TRUE(game.isFacebookLoggedIn());

    // The result screen's camera: the frame shown, offered to the social network.
    ASSERT_TRUE(control("GET", "/social/users/" + facebookId)["albums"].empty());
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = program->currentFrame();
    data->description = "Ada scored 7 of 7";
    ASSERT_TRUE(data->screenshot);
    ScreenshotController::instance()->showScreenshotPublishOptions(data);
    std::shared_ptr<rt::DisplayObject> stageRoot = program->stage();
    ASSERT_TRUE(pump([&] { return findShown(stageRoot, "facebookButton") != nullptr; }));
    settle();
    tap(findShown(stageRoot, "facebookButton"));
    ASSERT_TRUE(pump([&] { return findShown(stageRoot, "showOffButton") != nullptr; }));
    settle();
    tap(findShown(stageRoot, "showOffButton"));
    ASSERT_TRUE(pump([&] { return printedLine("Picture uploaded") || printedLine("Player denied"); }));

    // The photo permission was asked of the social network and granted; one new album holds the photo.
    nlohmann::json account = control("GET", "/social/users/" + facebookId);
    EXPECT_TRUE(printedLine("Player gave photo permission"));
    bool photoScope = false;
    for (const auto& asked : server.log(mark, "social", "/dialog/oauth"))
        photoScope = photoScope || asked.field("scope").value_or("").find("user_photos") != std::string::npos;
    EXPECT_TRUE(photoScope) << "the photo permission was asked of the social network";
    EXPECT_NE(nlohmann::json(account["permissions"]).dump().find("user_photos"), std::string::npos) << account.dump();
    ASSERT_EQ(account["albums"].size(), 1u) << account.dump();
    EXPECT_EQ(account["albums"][0]["photos"].size(), 1u) << account.dump();
    EXPECT_EQ(server.log(mark, "social", "/me/albums").size(), 1u);
    const std::string album = account["albums"][0]["id"];
    auto photos = server.log(mark, "social", "/" + album + "/photos");
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].status, 200);
    // The service takes a photo only with a JPEG in "Filedata" (else code 324): it kept this one.
    int fileBytes = 0;
    const nlohmann::json logged = nlohmann::json::parse(photos[0].json);
    for (const auto& part : logged["parts"])
        if (part["name"] == "Filedata")
            fileBytes = part["bytes"].get<int>();
    EXPECT_GT(fileBytes, 1000) << photos[0].json;
    EXPECT_EQ(account["albums"][0]["photos"][0]["bytes"], fileBytes) << account.dump();

    // The player leaves the game; a challenge pushed to the phone is opened from its notification.
    auto pushes = game.pushNotificationManager();
    ASSERT_TRUE(pump([&] { return pushes->token().has_value(); }));
    const std::string pushToken = *pushes->token();
    ASSERT_TRUE(pump([] { return native::AirPushNotification::sharedInstance().polling(); }));
    auto opponent = [] {
        QuizController* quiz = QuizController::instance();
        if (!quiz || !quiz->pvpStateMachine())
            return std::string();
        return quiz->pvpStateMachine()->pvpModel()->quizRequestData.get("opponentBrimId").toString();
    };
    ASSERT_NE(opponent(), "12345");
    rt::NativeApplication::instance().deactivate();
    loop.advance(1000);
    control("POST", "/push",
        {{"token", pushToken}, {"payload", {{"type", "app.challenge"}, {"sender", "12345"}}}, {"state", "inactive"}});
    ASSERT_TRUE(
        pump([&] { return game.deepLinkingController()->path() == std::optional<std::string>("/challenge/12345"); }));
    rt::NativeApplication::instance().activate();
    // The challenge against that player: its game starts at the playlist pick.
    ASSERT_TRUE(pump([&] { return opponent() == "12345"; }));
    EXPECT_TRUE(QuizController::instance()->pvpActive);

    // No token in clear: not printed, not in the device log, not in a request log, not in a file
    // but the owner-only stores made to keep it: the social network's session cache, the
    // keychain, and the push token's files on the phone and in the game.
    const std::string authToken
        = brim::StorageManager::instance().loadObject("brimMyUserData.amf").get("authToken").toString();
    ASSERT_FALSE(authToken.empty());
    const fs::path tokenCache = run / "device" / native::AirFacebook::TOKEN_CACHE_FILE;
    struct Secret {
        std::string name;
        std::string text;
        std::vector<fs::path> keptIn;
    };
    // The phone keeps its push token; the game keeps the copy it reads back, in the cache folder
    // where the platform's library writes its files on iOS.
    const fs::path phoneToken = run / "device" / native::AirPushNotification::TOKEN_FILE;
    const fs::path pushTokenFile = run / "cache" / "PushNotificationToken.file";
    std::vector<Secret> secrets {{"social token", socialToken, {tokenCache}}, {"platform token", authToken, {}}};
    // The push token is "<8 hex> <8 hex> ...": each group is looked for alone.
    for (std::size_t i = 1; i + 8 < pushToken.size(); i += 9)
        secrets.push_back({"push token", pushToken.substr(i, 8), {phoneToken, pushTokenFile}});
    auto check = [&](const std::string& where, const std::string& text, const fs::path& file = {}) {
        for (const auto& secret : secrets) {
            const bool kept = !file.empty()
                && (file.parent_path() == run / "keychain"
                    || std::find(secret.keptIn.begin(), secret.keptIn.end(), file) != secret.keptIn.end());
            if (!kept) {
                EXPECT_EQ(text.find(secret.text), std::string::npos) << "the " << secret.name << " in " << where;
            }
        }
    };
    for (const auto& line : printed.lines())
        check("the program's log: " + line, line);
    for (const auto& line : traced)
        check("the device log: " + line, line);
    for (const auto& line : native::DeviceLog::lines())
        check("the device log: " + line, line);
    for (const auto& request : server.log(mark))
        check("the request log: " + request.json, request.json);
    std::vector<fs::path> files;
    for (const fs::path& folder : {run, server.dataDir()})
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    for (const auto& file : files)
        check(file.string(), readFile(file), file);
    // The stores that keep a token are the owner's alone.
    for (const fs::path& kept : {tokenCache, run / "keychain", phoneToken, run / "cache"}) {
        struct stat info { };
        ASSERT_EQ(::stat(kept.c_str(), &info), 0) << kept;
        EXPECT_EQ(info.st_mode & 077, 0u) << kept;
    }
}

} // namespace
} // namespace brimble
