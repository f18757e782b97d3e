// A returning player opens an opponent's profile against the local servers, as a player would.

#include "ui/screens/profile/ProfileScreen.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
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
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"
#include "testing/DevServer.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/profile/CurrentOpponentsScreen.h"
#include "ui/screens/profile/ProfileScreens.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimble {
namespace {

// Wires the real call manager, screen manager and profile controllers to a local server, on a loop
// the test turns by hand. Nothing arrives unless the test runs the loop, so each wait below is
// explicit.
class profile_e2e : public ::testing::Test {
protected:
    profile_e2e()
        : server(testing::DevServer::shared())
    {
        // State left in statics by earlier tests is cleared first; the registrations and settings
        // after it would be lost if the order were turned round.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        TranslationManager::init();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Hands over the version answer directly, which tells the call manager the game server's
        // address without a version request from the test.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        manager = std::make_shared<ScreenManager>(stage);
        game.screens = manager;
        ProfileScreens::registerAll(ScreenRegistry::instance());
    }
    ~profile_e2e() override
    {
        // Lets calls still under way finish while the objects their answers reach are alive. Only
        // then are the stage, the screens and the statics taken down, in that order.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        stage->removeChildren();
        loop->runUntilIdle();
        game.screens = nullptr;
        manager.reset();
        rt::testing::resetAll();
    }

    // Declared first and so destroyed last, after the members that may still have work on it.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    // A reference to a server that outlives the fixture, so its log can hold requests from before
    // a test.
    testing::DevServer& server;
    testing::FakeGame game;
    SoundManager sounds;
    ProfileProxy profilesCache;
    ProfileController profiles;
    std::shared_ptr<ScreenManager> manager;
};

TEST_F(profile_e2e, AnOpponentsProfileComesFromOneRequestAndComesBackWithoutOne)
{
    // The process id keeps the accounts of separate runs apart on a server that stays up.
    const std::string platformId = "profile-e2e-" + std::to_string(::getpid());
    auto account = rt::JSON::parse(server.control("POST", "/users",
        R"({"userId":")" + platformId + R"(","username":"profile_e2e_)" + std::to_string(::getpid()) + R"("})"));
    auto seeded
        = rt::JSON::parse(server.control("POST", "/game/returning-player", R"({"userId":")" + platformId + R"("})"));
    ASSERT_TRUE(seeded.get("opponents").isArray());
    // The last seeded opponent, whose game with the player was deleted: none of theirs yet.
    const auto& seededOpponents = seeded.get("opponents").asArray()->items;
    ASSERT_FALSE(seededOpponents.empty());
    const std::string opponentId = seededOpponents.back().get("gameId").toString();
    // That opponent plays twelve players in all, likes nine songs and has earned a badge.
    double total = 0;
    // The first request adds one opponent just to learn the total, and the next asks for the rest.
    // If the first answer is 3, the second asks for 9 and reaches 12. A total already past 12 ends
    // the loop and fails the assertion after it.
    while (total < 12) {
        auto more = rt::JSON::parse(server.control("POST", "/game/opponents",
            R"({"userId":")" + opponentId + R"(","count":)" + rt::numberToString(total < 1 ? 1 : 12 - total) + "}"));
        total = more.get("total").toNumber();
    }
    ASSERT_EQ(total, 12);
    server.control("POST", "/game/likes",
        R"({"userId":")" + opponentId + R"(","songs":["101","102","103","104","105","106","107","108","109"]})");
    server.control("POST", "/game/achievements", R"({"userId":")" + opponentId + R"(","progress":{"quizzer":12}})");

    // Logs the player in with the account's token; the answer carries the game's own id and token,
    // which differ in purpose from the platform id above.
    auto grando = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
    rt::Value first;
    grando->onSuccess([&](const rt::Value& v) { first = v; });
    ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
    game.userId = first.get("user").get("id").toString();
    game.user->setUserId(game.userId);
    game.user->setServerToken(first.get("user").get("token").toString());
    // Made only once the user has an id and a token. As a local it is gone before the fixture's
    // destructor runs.
    SessionController sessions;

    // The opponent's profile: one details request naming them, then their page.
    int64_t mark = server.logMark();
    // The mark taken just before limits the log to what this call causes, leaving out the seeding
    // and the login.
    profiles.showProfileFromId(opponentId);
    auto screen = std::dynamic_pointer_cast<ProfileScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(screen);
    // The page is current at once, but its details come with the answer, so the view is read only
    // after this wait.
    ASSERT_TRUE(loop->runUntil([&] { return screen->profileDetails() != nullptr; }));
    auto requests = server.log(mark, "game", "/user/profile/details/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("profileId").value_or(""), opponentId);
    auto view = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->profileView());
    auto name = std::dynamic_pointer_cast<rt::TextField>(view->getChildByName("userName"));
    ASSERT_TRUE(name);
    // Checked apart from the comparison below, which two empty names would also pass.
    EXPECT_FALSE(name->text().empty());
    EXPECT_EQ(name->text(), screen->profileDetails()->getName());
    auto activity = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(view->getChildByName("activity"));
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity->visible());
    auto item = [&](const char* itemName) {
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(activity->getChildByName(itemName));
    };
    // A missing amount field gives a text that matches no expected value, so the test fails with a
    // readable message.
    auto amount = [&](const char* itemName) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(item(itemName)->getChildByName("amount"));
        return field ? field->text() : "<none>";
    };
    // Counts the numbered children of an item, such as opponentPhoto0 to opponentPhoto11. Twelve
    // places are looked at, enough to notice if all twelve opponents got a photo instead of the
    // seven expected.
    auto count = [&](const char* itemName, const std::string& prefix) {
        int n = 0;
        for (int i = 0; i < 12; ++i)
            n += item(itemName)->getChildByName(prefix + std::to_string(i)) != nullptr;
        return n;
    };
    EXPECT_EQ(amount("opponents"), "12");
    EXPECT_EQ(count("opponents", "opponentPhoto"), 7);
    EXPECT_EQ(amount("likes"), "9");
    // Nine songs are liked but five covers are drawn, while the amount above still gives the full
    // nine.
    EXPECT_EQ(count("likes", "likedCover"), 5);
    EXPECT_EQ(amount("achievements"), "1/1");

    // A tap on the opponents opens their list, which asks for the opponent details.
    mark = server.logMark();
    item("opponents")->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // The list is already current before its answer arrives; the wait below is for the request.
    ASSERT_TRUE(std::dynamic_pointer_cast<CurrentOpponentsScreen>(manager->getCurrentScreen()));
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    EXPECT_EQ(server.log(mark, "game", "/user/profile/opponent-details/").size(), 1u);

    // Back: the page is rebuilt from its record, with no request.
    mark = server.logMark();
    manager->showPreviousScreen();
    auto back = std::dynamic_pointer_cast<ProfileScreen>(manager->getCurrentScreen());
    ASSERT_TRUE(back);
    // The page is a new object, so the details checked below must have come through the history
    // and not from a page kept alive.
    EXPECT_NE(back, screen);
    // Gives any call started by the return time to end, so that it would be in the log by the next
    // check.
    loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    EXPECT_TRUE(server.log(mark, "game").empty());
    ASSERT_TRUE(back->profileDetails());
    EXPECT_EQ(back->profileDetails()->getId(), std::optional<std::string>(opponentId));
    auto backName = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(back->profileView())->getChildByName("userName"));
    ASSERT_TRUE(backName);
    EXPECT_EQ(backName->text(), name->text());
}

} // namespace
} // namespace brimble
