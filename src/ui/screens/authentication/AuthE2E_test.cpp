// The sign-in screens with the real sign-in controller against the local servers: input through
// the stage and the scripted keyboard, the platform and game servers and the web service answering.
#include "testing/ui/AuthTestStage.h"
#include "ui/screens/authentication/AuthForgotPasswordScreen.h"
#include "ui/screens/authentication/AuthLogInScreen.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/authentication/AuthTermsAndPrivacyScreen.h"
#include "ui/screens/authentication/AuthWelcomeScreen.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SessionController.h"
#include "platform/native/AirDeviceId.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/StageWebView.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The game with its real texts, so that the acceptance popup's sentence carries its link marks.
struct Game : testing::FakeGame {
    std::string getText(const std::string& key) override { return TranslationManager::getText(key); }
};

// A screen manager whose two-button popup holds its sentence in a "text" field, as the real one
// does, so that the controller can make its links there.
struct Screens : testing::RecordingScreenManager {
    std::shared_ptr<rt::Sprite> popup;
    std::shared_ptr<rt::TextField> body;
    void showTwoButtonPopup(const std::string& title, const std::string& text, Callback yes, Callback no,
        const std::optional<std::string>& yesText, const std::optional<std::string>& noText, bool useNative,
        TextProcessFunction process) override
    {
        RecordingScreenManager::showTwoButtonPopup(
            title, text, std::move(yes), std::move(no), yesText, noText, useNative, std::move(process));
        popup = rt::Sprite::create();
        body = rt::TextField::create();
        body->setName("text");
        body->setWidth(500);
        body->setHeight(200);
        body->setWordWrap(true);
        body->setMultiline(true);
        body->setText(text);
        popup->addChild(body);
        if (UIUtils::stage)
            UIUtils::stage->addChild(popup);
    }
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override { return popup; }
    void removePopup() override
    {
        if (popup)
            UIUtils::removeFromParent(popup);
        popup.reset();
        RecordingScreenManager::removePopup();
    }
};

void click(const std::shared_ptr<rt::DisplayObject>& target, double localX = 1, double localY = 1)
{
    ASSERT_TRUE(target);
    auto event = std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true);
    event->localX = localX;
    event->localY = localY;
    target->dispatchEvent(event);
}

class AuthE2ETest : public ::testing::Test, protected testing::AuthTestStage {
protected:
    AuthE2ETest()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        anes->setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        auto configured = brim::Brim::config("Brimble", "free_prod", "4.5.6", "prod", anes, {}, false, false);
        EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        calls = std::make_shared<ServerCallManager>();
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.serverCalls = calls;
        game.screens = screens;
        game.userId = "g-1";
        MobileAuthController::confirmEmailPopUpClass = [](const auto&, const auto&) { return nullptr; };
        container->showWelcomeScreen();
    }
    ~AuthE2ETest() override
    {
        if (HasFailure())
            for (const auto& line : printed)
                std::fprintf(stderr, "%s\n", line.c_str());
        server.clearScripts();
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        loop->runUntil([] { return false; }, 300);
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        loop->runUntil([&] { return drained->isComplete(); });
        auto purged = brim::LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        MobileAuthController::confirmEmailPopUpClass = nullptr;
    }
    std::size_t sent(const std::string& service, const std::string& path) const
    {
        return server.log(mark, service, path).size();
    }
    bool loadingUp() const
    {
        auto shown = std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen");
        auto removed = std::count(game.calls.begin(), game.calls.end(), "removeLoadingScreen");
        return shown > removed;
    }

    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    std::vector<std::string> printed;
    Game game;
    std::shared_ptr<Screens> screens {std::make_shared<Screens>()};
    std::shared_ptr<ServerCallManager> calls;
    MobileAuthController auth;
    int64_t mark {server.logMark()};
};

TEST_F(AuthE2ETest, AGuestsTermsLinkEndsTheAcceptanceAndShowsThePageOfTheWebService)
{
    GameConstants::termsOfUseRawUrl = server.url("web") + "/static/website/raw-terms.html";
    auto welcome = std::dynamic_pointer_cast<AuthWelcomeScreen>(container->currentScreen());
    ASSERT_TRUE(welcome);
    click(welcome->art("playNow"));
    ASSERT_TRUE(screens->body);
    ASSERT_EQ(screens->popups.size(), 1u);
    const std::string shown = screens->body->text();
    auto at = shown.find("Terms of Use");
    ASSERT_NE(at, std::string::npos) << shown;
    auto box = screens->body->getCharBoundaries(static_cast<int>(at) + 2);
    ASSERT_TRUE(box);
    click(screens->body, box->x + box->width / 2, box->y + box->height / 2);

    // The acceptance ended unanswered, as Cancel: no account, no loading screen.
    EXPECT_FALSE(screens->popup);
    EXPECT_FALSE(loadingUp());
    settle();
    EXPECT_EQ(current(), "AuthTermsAndPrivacyScreen");
    auto terms = std::dynamic_pointer_cast<AuthTermsAndPrivacyScreen>(container->currentScreen());
    ASSERT_TRUE(terms);
    ASSERT_TRUE(loop->runUntil([&] { return terms->webView()->stage() != nullptr; }));
    EXPECT_EQ(sent("web", "/static/website/raw-terms.html"), 1u);
    EXPECT_EQ(sent("platform", "/api/user/account/anonymous"), 0u);
    const std::string& page = terms->webView()->text();
    EXPECT_NE(page.find("Brimble Terms of Use"), std::string::npos) << page;
    EXPECT_NE(page.find("the Brimble team"), std::string::npos) << "the link's words";
    EXPECT_EQ(page.find("never run"), std::string::npos) << "the script is no text";
    EXPECT_EQ(page.find("mailto"), std::string::npos);
}

TEST_F(AuthE2ETest, APasswordResetSendsItsMailOrNamesTheUnknownAddress)
{
    container->showLogInScreen();
    settle();
    auto login = std::dynamic_pointer_cast<AuthLogInScreen>(container->currentScreen());
    ASSERT_TRUE(login);
    click(login->art("forgotPasswordButton"));
    settle();
    ASSERT_EQ(current(), "AuthForgotPasswordScreen");

    type(AuthForgotPasswordScreen::AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD, "nobody@example.com\n");
    ASSERT_TRUE(loop->runUntil([&] { return !game.popups.empty(); }));
    EXPECT_EQ(sent("game", "/user/passwordemail/"), 1u);
    EXPECT_EQ(game.popups[0].title, TranslationManager::getText("EMAIL_ERROR_POPUP_TITLE"));
    EXPECT_FALSE(loadingUp());
    EXPECT_EQ(current(), "AuthForgotPasswordScreen");

    server.script(testing::ScriptedReply("game", "/user/passwordemail/").withBody("{}"));
    loop->advance(1100);
    type(AuthForgotPasswordScreen::AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD, "\n");
    ASSERT_TRUE(loop->runUntil([&] { return !screens->popups.empty(); }));
    EXPECT_EQ(sent("game", "/user/passwordemail/"), 2u);
    EXPECT_EQ(screens->popups.back().title, TranslationManager::getText("EMAIL_SENT_POPUP_TITLE"));
    screens->popups.back().yes();
    settle();
    EXPECT_EQ(current(), "AuthLogInScreen");
    EXPECT_FALSE(loadingUp());
}

TEST_F(AuthE2ETest, ASeededAccountLogsInByEmailWithoutThePasswordInTheClear)
{
    const std::string password = "Melody-42-secret";
    server.control("POST", "/users",
        R"({"userId": "e2e-ada", "email": "ada.e2e@example.com", "emails": ["ada.e2e@example.com"], "firstName": "Ada",
            "passwordHash": ")"
            + brim::Brim::passwordUtils().hash(password) + R"("})");
    SessionController session;
    container->showLogInScreen();
    settle();
    type(AuthLogInScreen::AUTH_LOGIN_EMAIL_TEXTFIELD, "ada.e2e@example.com\n");
    type(AuthLogInScreen::AUTH_LOGIN_PASSWORD_TEXTFIELD, password + "\n");
    ASSERT_TRUE(
        loop->runUntil([&] { return sent("platform", "/api/user/account/authenticate") == 1 && !loadingUp(); }));
    auto requests = server.log(mark, "platform", "/api/user/account/authenticate");
    ASSERT_EQ(requests.size(), 1u);
    // The request holds a hash, which the server's log keeps masked; never the password.
    auto hash = requests[0].field("passwordHash");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->rfind("masked:", 0), 0u) << *hash;
    EXPECT_EQ(requests[0].json.find(password), std::string::npos);
    ASSERT_TRUE(loop->runUntil(
        [&] { return std::find(game.calls.begin(), game.calls.end(), "showMainScreen") != game.calls.end(); }));
    EXPECT_FALSE(loadingUp());
    EXPECT_TRUE(game.popups.empty());
    for (const auto& line : printed)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
}

} // namespace
} // namespace brimble
