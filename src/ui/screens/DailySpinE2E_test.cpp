/*
 * Plays one daily spin through the real screen, controller and server calls against the local game
 * server. The test seeds a user and a board with a known winner, spins, trades the prize and
 * compares the server's records and request log with the client's state. ask() turns the callback
 * calls into waits on a manual loop, so the steps run strictly in order. The server is shared and
 * keeps its state between steps, so a change such as the shifted day has to be undone.
 */
#include "ui/screens/DailySpinScreen.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/DailySpinController.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brimble {
namespace {

// The daily spin played headless against the local game server, from the board it sends to the
// trade of the won playlist.
class daily_spin_e2e : public ::testing::Test {
protected:
    daily_spin_e2e()
        : server(testing::DevServer::shared())
    {
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        WidgetBases::registerAll(SymbolLibrary::instance());
        // A fixed seed makes the client's random draws the same on each run.
        rt::seedRandom(5);
        // Certificate checks use the dev server's own CA file; it has to be set before the first
        // request goes out.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        // game keeps a pointer to this member. network is declared before game and so is destroyed
        // after it.
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        // The answer of a version check is passed in by hand, which gives the server calls their
        // base address without a request for it.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
        game.dailySpin = std::make_shared<DailySpinController>();
        game.screens = std::make_shared<testing::RecordingScreenManager>();
    }
    ~daily_spin_e2e() override
    {
        // The screen leaves the stage first, then the loop runs until no server call is open, so
        // that no late answer reaches state already reset.
        if (screen && screen->parent())
            screen->parent()->removeChild(screen);
        screen.reset();
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::testing::resetAll();
    }

    // One call's answer, or {"error": code}; retried when a kept connection fails the first send.
    rt::Value ask(const std::function<void(ServerCallManager::Handler)>& send)
    {
        rt::Value reply;
        // An IO_ERROR leaves reply unset and allows another try, up to three. Any other failure
        // becomes an object such as {"error": "GENERIC_ERROR"} and ends the loop, as a success
        // does. Three IO_ERRORs in a row return a value that is not an object.
        for (int attempt = 0; attempt < 3 && !reply.isObject(); ++attempt) {
            auto future = TriggerFuture<rt::Value>::create();
            send(ServerCallManager::futureToCallback(future));
            EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
            // The handlers are added to a future already complete and must run at once, since the
            // loop's condition reads reply next.
            future->onSuccess([&](const rt::Value& v) { reply = v; });
            future->onError([&](const Failure& f) {
                if (f.toString() != "IO_ERROR")
                    reply = rt::Value::object({{"error", f.toString()}});
            });
        }
        return reply;
    }
    // Reads the record from the server without touching game.user, so the two can be compared.
    rt::Value userRecord()
    {
        return ask([&](ServerCallManager::Handler done) {
            game.serverCalls->getUserData(rt::Value::object({{"userId", game.userId}}), std::move(done));
        }).get("user");
    }
    // A record without a genres array counts as 0 playlists.
    static std::size_t playlists(const rt::Value& user)
    {
        return user.get("genres").isArray() ? user.get("genres").asArray()->length() : 0;
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController sessionController;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<DailySpinScreen> screen;
};

TEST_F(daily_spin_e2e, APlaylistWinIsClaimedTradedAndANewBoardComesTheNextDay)
{
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"spin_e2e"})"));
    // The seeded token is exchanged for the id and token the game then plays with. This call
    // returns a future instead of taking a handler, so its answer is written back to JSON text for
    // the handler that ask() supplies.
    rt::Value grando = ask([&](ServerCallManager::Handler done) {
        auto future = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        future->onSuccess([done](const rt::Value& v) { done(rt::Value(rt::JSON::stringify(v))); });
    });
    ASSERT_TRUE(grando.get("user").isObject());
    game.userId = grando.get("user").get("id").toString();
    game.user->setUserId(game.userId);
    game.user->setServerToken(grando.get("user").get("token").toString());
    // Today's board: the seventh prize, a playlist, wins.
    std::string items;
    // Index 6 is the playlist; the others are coin prizes labelled 10 * (i + 1), so 10 to 60, then
    // 80 and 90.
    for (int i = 0; i < 9; ++i) {
        if (i)
            items += ",";
        items += i == 6
            ? R"({"label":"Playlist 4","frameName":"","picUrl":")" + server.url("storage")
                + R"(/albums/cover4.png","genreId":"4","name":{"en":"Playlist 4"}})"
            : R"({"label":")" + std::to_string(10 * (i + 1)) + R"(","frameName":"smCoins","name":{"en":"Coins"}})";
    }
    // The winner counts from zero, so 6 names the playlist entry built above and fixes the result
    // of the spin.
    server.control(
        "POST", "/game/daily-bonus", R"({"userId":")" + game.userId + R"(","winner":6,"items":[)" + items + "]}");
    rt::Value before = userRecord();
    ASSERT_TRUE(before.get("dailyBonus").isObject());
    // Hands the client the board the server holds; the same record later serves as the baseline
    // for cash and playlists.
    game.user->updateWithObject(before, false);
    // Taken after the seeding, so the log queries below see only requests made during play.
    int64_t mark = server.logMark();

    screen = DailySpinScreen::create();
    stage->addChild(screen);
    screen->onClickSpin();
    // The second click comes while the first spin is under way and must not start another: exactly
    // one claim is expected below.
    screen->onClickSpin();
    loop->advance(6000);
    ASSERT_TRUE(screen->postSpin()) << "the spin lands and the panel comes";
    loop->advance(1000);
    screen->onTradeIn();
    // The loading screen's single removal is the sign that the trade has been answered; the log
    // and records are read only after it.
    ASSERT_TRUE(
        loop->runUntil([&] { return std::count(game.calls.begin(), game.calls.end(), "removeLoadingScreen") == 1; }));

    auto claims = server.log(mark, "game", "/user/daily-bonus/claim/");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].field("userId").value_or(""), game.userId);
    // rfind with position 0 tests for a prefix. The log masks the token, so this proves that one
    // was sent, not which.
    EXPECT_EQ(claims[0].field("authToken").value_or("").rfind("masked:", 0), 0u);
    auto trades = server.log(mark, "game", "/user/daily-bonus/trade/");
    ASSERT_EQ(trades.size(), 1u);
    // The prize has to be claimed before it can be traded, and the log's sequence numbers show
    // that order.
    EXPECT_LT(claims[0].seq, trades[0].seq);

    rt::Value after = userRecord();
    // The trade pays 100: a user with 500 before must have 600 after.
    EXPECT_EQ(after.get("cash").toNumber(), before.get("cash").toNumber() + 100);
    EXPECT_EQ(playlists(after), playlists(before)) << "the won playlist went back";
    // game.user was not refreshed from this record, so equal cash shows that the client applied
    // the trade's answer itself.
    EXPECT_EQ(game.user->cash(), after.get("cash").toInt32());
    EXPECT_FALSE(after.hasOwn("dailyBonus")) << "claimed today";
    // A second claim on the same day must be refused; ask() hands the refusal back as an error
    // object.
    rt::Value again = ask([&](ServerCallManager::Handler done) {
        game.serverCalls->claimDailyBonus(rt::Value::object({{"userId", game.userId}}), std::move(done));
    });
    EXPECT_EQ(again.get("error").toString(), "GENERIC_ERROR");

    // The server's day moves forward for a single read and back again before the assertions, so a
    // failed one cannot leave the shared server a day ahead.
    server.control("POST", "/game/day", R"({"days":1})");
    rt::Value nextDay = userRecord();
    server.control("POST", "/game/day", R"({"days":-1})");
    ASSERT_TRUE(nextDay.get("dailyBonus").isObject());
    EXPECT_EQ(nextDay.get("dailyBonus").get("items").asArray()->length(), 9u);
}

} // namespace
} // namespace brimble
