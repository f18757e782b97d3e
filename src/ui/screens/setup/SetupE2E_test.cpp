#include "ui/screens/setup/EmailUsernameInputScreen.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField4.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brimble {
namespace {

// A player names an opponent on the e-mail or user-name screen, against the local game server.
class setup_e2e : public ::testing::Test {
protected:
    setup_e2e()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([](const std::string&) {});
        User::resetForTesting();
        SymbolLibrary::resetForTesting();
        Button::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.userId = "me";
        game.screens = screens;
        game.sessionProxy = session;
        session->setUser(game.user);
    }
    ~setup_e2e() override
    {
        server.clearScripts("game");
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        UIUtils::resetForTesting();
        TranslationManager::resetForTesting();
        Button::resetForTesting();
        SymbolLibrary::resetForTesting();
        User::resetForTesting();
        Logger::resetForTesting();
    }
    // A seeded player with that login.
    void seedPlayer(const std::string& login)
    {
        auto account = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + login + R"("})"));
        auto future = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
        rt::Value record;
        future->onSuccess([&](const rt::Value& v) { record = v; });
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        ASSERT_TRUE(record.get("user").isObject());
        server.control("POST", "/game/players/" + record.get("user").get("id").toString(), R"({"login":")" + login + R"("})");
    }
    // Types the text and taps Go; true once the check's answer has ended the overlay.
    bool typeAndGo(const std::string& typed)
    {
        screen = EmailUsernameInputScreen::create();
        stage->addChild(screen);
        screen->inputTextField()->text->setText(typed);
        screen->goButton()->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
        return loop->runUntil([&] { return !screens->loadingScreenShown(); });
    }
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    PvPController pvp;
    QuizController quiz;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<EmailUsernameInputScreen> screen;
};

TEST_F(setup_e2e, ASeededPlayersNameIsCheckedAndTheChallengeAsksForAPlaylist)
{
    seedPlayer("setup_e2e_target");
    const int64_t mark = server.logMark();
    ASSERT_TRUE(typeAndGo("Setup_E2E_Target"));
    auto checks = server.log(mark, "game", "/user/check-login/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].field("login").value_or(""), "setup_e2e_target");
    // The player exists: the challenge starts and its first state shows the picker.
    EXPECT_EQ(callsOf("showSelectGenreScreen") + callsOf("showSelectGenreScreenBeginner"), 1);
}

TEST_F(setup_e2e, AnUnknownAddressOffersTheInvitationAndADroppedCheckEndsInTheServerErrorPopup)
{
    ASSERT_TRUE(typeAndGo("nobody@nowhere.example"));
    ASSERT_FALSE(screens->popups.empty());
    EXPECT_EQ(screens->popups.back().title, "T(PLAYER_NOT_FOUND_POPUP_TITLE)");

    server.script(testing::ScriptedReply("game", "/user/check-email/").dropped().untilCleared());
    game.popups.clear();
    ASSERT_TRUE(typeAndGo("someone@somewhere.example"));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    ASSERT_TRUE(game.popups[0].callback);
    game.popups[0].callback();
    EXPECT_EQ(callsOf("showCreateGameScreen"), 1);
}

} // namespace
} // namespace brimble
