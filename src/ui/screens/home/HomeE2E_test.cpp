// The home screen of a returning player against the local servers, headless: the seeded games
// give one row each, and a pull past the line asks the game server for the session again.
#include "ui/screens/home/PvpListScreen.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/PvpListElement.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "brimsdk/anes/FakeDeviceIdProvider.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/core/Store.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/native/Facebook.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/MemoryStorage.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

namespace brimble {
namespace {

// Builds a whole client around the shared development server. Much of the state is global, so the
// constructor resets it before use and the destructor resets it again for the tests that follow.
class home_screen_e2e : public ::testing::Test {
protected:
    home_screen_e2e()
        : server(testing::DevServer::shared())
    {
        // An empty sink keeps the log out of the test's output.
        Logger::setConsole([](const std::string&) {});
        User::resetForTesting();
        SymbolLibrary::resetForTesting();
        Button::resetForTesting();
        // Follows the library's reset, so that the widget classes are registered with the library
        // the screen will draw from.
        WidgetBases::registerAll(SymbolLibrary::instance());
        GameConstants::resetToDefaults();
        brim::Store::resetForTesting();
        Facebook::resetForTesting();
        PvpListScreen::resetForTesting();
        // The layout globals match the 640 by 960 stage made below, at a scale of 1.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        brim::testing::configureOffline(loop.loop());
        // Set before the first request, so that the connections to the local server can be checked
        // against its own certificate authority.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Stands in for the answer of a version check: the call manager is given the game server's
        // address directly.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.sessionProxy = session;
        game.storage = std::make_shared<testing::MemoryStorage>();
        game.carousel = std::make_shared<CarouselController>(CarouselDefinitions::getPool());
    }
    ~home_screen_e2e() override
    {
        // The screen leaves the stage and loses its listeners first, so that it does not react
        // while the remaining calls finish and the globals are reset.
        if (screen) {
            if (screen->parent())
                screen->parent()->removeChild(screen);
            screen->clearEventListeners();
            screen.reset();
        }
        // Calls still under way are finished before the managers are reset, so that no late answer
        // runs into state already torn down.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        PvpListScreen::resetForTesting();
        Facebook::resetForTesting();
        brim::Store::resetForTesting();
        UIUtils::resetForTesting();
        TranslationManager::resetForTesting();
        Button::resetForTesting();
        SymbolLibrary::resetForTesting();
        GameConstants::resetToDefaults();
        User::resetForTesting();
        Logger::resetForTesting();
    }

    // Members are destroyed in reverse order: the screen goes first, then the stage, the session
    // and the game, and the loop goes last.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    testing::FakeGame game;
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<PvpListScreen> screen;
};

TEST_F(home_screen_e2e, EverySeededGameHasItsRowAndAPullRefreshesTheSession)
{
    // The process id keeps parallel or repeated runs from sharing an account on the server.
    const std::string platformId = "home-e2e-" + std::to_string(::getpid());
    auto account = rt::JSON::parse(server.control("POST", "/users",
        R"({"userId":")" + platformId + R"(","username":"home_e2e_)" + std::to_string(::getpid()) + R"("})"));
    auto seeded = rt::JSON::parse(server.control("POST", "/game/returning-player", R"({"userId":")" + platformId + R"("})"));
    std::set<std::string> opponents;
    // Collects the seeded game ids as the expected rows; the set makes the later comparison
    // independent of their order.
    for (const auto& o : seeded.get("opponents").asArray()->items)
        opponents.insert(o.get("gameId").toString());
    // Fixes the starting point: an empty or short seed stops the test here and cannot pass later
    // as two equally empty sets.
    ASSERT_EQ(opponents.size(), 5u);

    auto grando = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
    rt::Value first;
    grando->onSuccess([&](const rt::Value& v) { first = v; });
    // The loop has to be driven for the answer to arrive; `first` is filled by the success
    // callback while it runs.
    ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
    game.userId = first.get("user").get("id").toString();
    // The id from the log-in must be the seeded one, otherwise the rows would be compared with
    // another player's games.
    EXPECT_EQ(game.userId, seeded.get("gameId").toString());
    game.user->setUserId(game.userId);
    game.user->setServerToken(first.get("user").get("token").toString());
    SessionProxy::PvPStatusList list;
    // The log-in answer is turned into status objects by hand and put into the session before the
    // screen is made, so the list has its games when it refreshes.
    for (const auto& e : first.get("pvp").asArray()->items) {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(e);
        list.push_back(status);
    }
    session->setPvpStatusArray(std::move(list));

    screen = PvpListScreen::create();
    stage->addChild(screen);
    screen->refreshPvpList(rt::Value::null());
    // One frame is stepped before the rows are read.
    loop.stepFrames(1);
    std::set<std::string> rows;
    // A row without an opponent is entered as "?", which is not expected among the seeded ids and
    // so shows up in the comparison.
    for (const auto& r : screen->pvpCells())
        rows.insert(r->opponentId.value_or("?"));
    // Count and set are both needed: two rows for one game would vanish in the set but still raise
    // the count.
    EXPECT_EQ(screen->pvpCells().size(), opponents.size()) << "one row per game";
    EXPECT_EQ(rows, opponents);

    // A pull past the line, released there: the session is asked for again.
    brim::Brim::anes().setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
    brim::Brim::anes().setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
    SessionController sessions;
    // Records a refresh time before the pull, so the session starts from a known last refresh.
    sessions.updateSessionLastRefresh();
    // The mark leaves out the requests made so far; only those after it are counted below.
    const int64_t mark = server.logMark();
    auto& scroller = *screen->scrollController();
    screen->setUpdateState(PvpListScreen::PULL_TO_REFRESH_STATE);
    // The scroller is moved without animation, and the handler is called by hand after each step,
    // as a drag would report it. The pull ends at 300, where it is released.
    for (double y : {450.0, 300.0}) {
        scroller.scrollTo(rt::Point(0, y), false);
        screen->onScrollChange();
    }
    screen->onMouseUp();
    // The state changes on release, before any answer has come in.
    EXPECT_EQ(screen->updateState(), PvpListScreen::UPDATING_GAMES_STATE);
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    auto refreshes = server.log(mark, "game", "/user/data/");
    // Exactly one request: none would mean the pull was not noticed, and two that it was acted on
    // twice.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].field("userId").value_or(""), game.userId);
}

} // namespace
} // namespace brimble
