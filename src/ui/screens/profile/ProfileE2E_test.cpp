// A returning player opens an opponent's profile against the local servers, as a player would.

#include "ui/screens/profile/ProfileScreen.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "logic/ProfileId.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundManager.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/profile/CurrentOpponentsScreen.h"
#include "ui/screens/profile/ProfileScreens.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimble {
namespace {

class profile_e2e : public ::testing::Test {
protected:
    profile_e2e()
        : server(testing::DevServer::shared())
    {
        ScreenRegistry::resetForTesting();
        SymbolLibrary::resetForTesting();
        Button::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        GameConstants::resetToDefaults();
        MobileUIUtils::resetForTesting();
        User::resetForTesting();
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        TranslationManager::init();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        manager = std::make_shared<ScreenManager>(stage);
        game.screens = manager;
        ProfileScreens::registerAll(ScreenRegistry::instance());
    }
    ~profile_e2e() override
    {
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        stage->removeChildren();
        loop->runUntilIdle();
        game.screens = nullptr;
        manager.reset();
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        User::resetForTesting();
        ScreenRegistry::resetForTesting();
        MobileUIUtils::resetForTesting();
        UIUtils::resetForTesting();
        TranslationManager::resetForTesting();
        Button::resetForTesting();
        SymbolLibrary::resetForTesting();
        GameConstants::resetToDefaults();
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::DevServer& server;
    testing::FakeGame game;
    SoundManager sounds;
    ProfileProxy profilesCache;
    ProfileController profiles;
    std::shared_ptr<ScreenManager> manager;
};

TEST_F(profile_e2e, AnOpponentsProfileComesFromOneRequestAndComesBackWithoutOne)
{
    const std::string platformId = "profile-e2e-" + std::to_string(::getpid());
    auto account = rt::JSON::parse(server.control("POST", "/users",
        R"({"userId":")" + platformId + R"(","username":"profile_e2e_)" + std::to_string(::getpid()) + R"("})"));
    auto seeded = rt::JSON::parse(server.control("POST", "/game/returning-player", R"({"userId":")" + platformId + R"("})"));
    ASSERT_TRUE(seeded.get("opponents").isArray());
    // The last seeded opponent: a running game, so the player is among that opponent's opponents.
    const auto& seededOpponents = seeded.get("opponents").asArray()->items;
    ASSERT_FALSE(seededOpponents.empty());
    const std::string opponentId = seededOpponents.back().get("gameId").toString();
    // That opponent also plays the other seeded players.
    for (std::size_t i = 0; i + 1 < seededOpponents.size(); ++i)
        server.control("POST", "/game/challenges",
            R"({"userId":")" + opponentId + R"(","opponentId":")" + seededOpponents[i].get("gameId").toString() + R"("})");
    const std::size_t theirOpponents = seededOpponents.size() - 1;

    auto grando = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
    rt::Value first;
    grando->onSuccess([&](const rt::Value& v) { first = v; });
    ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
    game.userId = first.get("user").get("id").toString();
    game.user->setUserId(game.userId);
    game.user->setServerToken(first.get("user").get("token").toString());
    SessionController sessions;

    // The opponent's profile: one details request naming them, then their page.
    int64_t mark = server.logMark();
    profiles.showProfileFromId(opponentId);
    auto screen = std::dynamic_pointer_cast<ProfileScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(loop->runUntil([&] { return screen->profileDetails() != nullptr; }));
    auto requests = server.log(mark, "game", "/user/profile/details/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("profileId").value_or(""), opponentId);
    auto name = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->profileView())->getChildByName("userName"));
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->text().empty());
    EXPECT_EQ(name->text(), screen->profileDetails()->getName());
    auto activity = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->profileView())->getChildByName("activity"));
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity->visible());

    // A tap on the opponents opens their list, which asks for the opponent details.
    ASSERT_EQ(screen->profileDetails()->getOpponents().size(), theirOpponents);
    auto opponentsItem = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(activity->getChildByName("opponents"));
    auto amount = std::dynamic_pointer_cast<rt::TextField>(opponentsItem->getChildByName("amount"));
    EXPECT_EQ(amount->text(), std::to_string(theirOpponents));
    std::size_t photos = 0;
    for (std::size_t i = 0; i < theirOpponents; ++i)
        photos += opponentsItem->getChildByName("opponentPhoto" + std::to_string(i)) != nullptr;
    EXPECT_EQ(photos, theirOpponents);
    mark = server.logMark();
    auto opponents = activity->getChildByName("opponents");
    opponents->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_TRUE(std::dynamic_pointer_cast<CurrentOpponentsScreen>(manager->getCurrentScreen()));
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    EXPECT_EQ(server.log(mark, "game", "/user/profile/opponent-details/").size(), 1u);

    // Back: the page is rebuilt from its record, with no request.
    mark = server.logMark();
    manager->showPreviousScreen();
    auto back = std::dynamic_pointer_cast<ProfileScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(back);
    EXPECT_NE(back, screen);
    loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    EXPECT_TRUE(server.log(mark, "game").empty());
    ASSERT_TRUE(back->profileDetails());
    EXPECT_EQ(back->profileDetails()->getId(), std::optional<std::string>(opponentId));
}

} // namespace
} // namespace brimble
