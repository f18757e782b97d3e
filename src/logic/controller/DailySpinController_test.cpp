/*
 * Runs the controller against the shared local server through the real call manager. The fixture
 * points the game at that server; signIn() seeds a player, fixes the board and loads the record;
 * settle() turns the loop until a future completes and returns its error. Two tests use the
 * server's own answers, the third scripts them to cover the shapes of a reply and its failures. A
 * script that holds until cleared must be removed by its test, since the server is shared.
 */
#include "logic/controller/DailySpinController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "logic/vo/DailySpin.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brimble {
namespace {

// The controller against the local game server: a seeded player whose board the test fixes.
class DailySpinControllerTest : public ::testing::Test {
protected:
    DailySpinControllerTest()
        : server(testing::DevServer::shared())
    {
        // Replaces the console with an empty function, so the failures provoked here print nothing
        // through the logger.
        Logger::setConsole([](const std::string&) {});
        User::resetForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Hands over a version reply directly, so the calls have a server address without the test
        // requesting a version first.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
    }
    ~DailySpinControllerTest() override
    {
        // This body runs before the members are destroyed, so the loop can still finish calls in
        // flight; resetting first would pull the state from under them.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::testing::resetAll();
    }

    // A new player signed in, with today's board fixed: tile `winner` of coins, power-ups and a playlist.
    void signIn(const std::string& name, int winner)
    {
        // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + name + R"("})"));
        game.userId = seeded.get("userId").toString();
        rt::Value record;
        // Asks up to three times: an answer without a user record leaves `record` no object, and
        // the loop goes round again.
        for (int attempt = 0; attempt < 3 && !record.isObject(); ++attempt) {
            auto grando
                = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { record = v.isObject() ? v.get("user") : rt::Value(); });
        }
        ASSERT_TRUE(record.isObject());
        // From here on the record's own id replaces the one given at seeding.
        game.userId = record.get("id").toString();
        game.user->setUserId(game.userId);
        game.user->setServerToken(record.get("token").toString());
        // The string opens the array and the board request below closes it. Tiles 0 to 2 are 500
        // coins, a playlist and power-ups; six tiles of 10 coins follow, nine in all, so `winner`
        // runs from 0 to 8.
        std::string items = R"([{"label":"500","frameName":"lgCoins","name":{"en":"500 Coins"}},
            {"label":"Rock Hits","frameName":"","picUrl":")"
            + server.url("storage") + R"(/albums/cover1.png","genreId":"3",
             "name":{"en":"Rock playlist"}}, {"label":"3","frameName":"lgPowerups","name":{"en":"3 Power-ups"}})";
        for (int i = 3; i < 9; ++i)
            items += R"(,{"label":"10","frameName":"smCoins","name":{"en":"10 Coins"}})";
        server.control("POST", "/game/daily-bonus",
            R"({"userId":")" + game.userId + R"(","winner":)" + std::to_string(winner) + R"(,"items":)" + items + "]}");
        // Loaded after the board is set, so that the player's record carries it.
        game.user->updateWithObject(userData(), false);
    }

    rt::Value userData()
    {
        auto future = TriggerFuture<rt::Value>::create();
        game.serverCalls->getUserData(
            rt::Value::object({{"userId", game.userId}}), ServerCallManager::futureToCallback(future));
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        rt::Value user;
        // The handler is attached to a future that is already complete and runs at once; after a
        // failure `user` keeps its default value.
        future->onSuccess([&](const rt::Value& v) { user = v.get("user"); });
        return user;
    }

    // The outcome of a future: "" for a success, else the error code.
    std::string settle(const FuturePtr<>& future)
    {
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        std::string error;
        future->onError([&](const Failure& f) { error = f.toString(); });
        return error;
    }

    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(game.events.begin(), game.events.end(), event));
    }

    // Declared first, so the loop is built before the other members and destroyed after them.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController sessionController;
    DailySpinController controller;
};

TEST_F(DailySpinControllerTest, AClaimPaysOnceAndTracksEvenWhenItFails)
{
    signIn("spin_claimer", 0);
    ASSERT_TRUE(game.user->getDailySpin());
    // Tile 0 wins, so the balance must rise by 500 from here, and by nothing more on the second
    // try.
    int cash = game.user->cash();

    EXPECT_EQ(settle(controller.claimBonus()), "");
    EXPECT_EQ(game.user->cash(), cash + 500) << "the record follows the answer's \"user\"";
    EXPECT_EQ(count("Daily Spin Claim Bonus"), 1);

    // A second claim the same day fails; it is still tracked, and the record stays.
    EXPECT_EQ(settle(controller.claimBonus()), "GENERIC_ERROR");
    EXPECT_EQ(game.user->cash(), cash + 500);
    EXPECT_EQ(count("Daily Spin Claim Bonus"), 2);
}

TEST_F(DailySpinControllerTest, ATradeTakesTheClaimedPlaylistBackForCoinsAndTracksNothingItself)
{
    signIn("spin_trader", 1);
    EXPECT_EQ(settle(controller.doTradeIn()), "GENERIC_ERROR") << "nothing claimed yet";
    ASSERT_EQ(settle(controller.claimBonus()), "");
    // Read after the claim, so the 100 coins checked below come from the trade alone; the event
    // count is taken here for the same reason.
    int cash = game.user->cash();
    std::size_t events = game.events.size();

    EXPECT_EQ(settle(controller.doTradeIn()), "");
    EXPECT_EQ(game.user->cash(), cash + 100);
    EXPECT_EQ(game.events.size(), events) << "the screen tracks the trade before it asks";
    EXPECT_EQ(settle(controller.doTradeIn()), "GENERIC_ERROR") << "once";
}

TEST_F(DailySpinControllerTest, AnAnswerWithOrWithoutUserUpdatesTheRecord)
{
    // There is no sign-in in this test, because scripted replies take the place of the server's
    // own claim answers.
    struct Case {
        const char* name;
        std::string body;
    };
    for (const Case& c : {Case {"with user", R"({"user":{"cash":4321}})"}, Case {"without user", R"({"cash":4321})"}}) {
        SCOPED_TRACE(c.name);
        // Puts the balance back to 1, so that the second case cannot pass on the 4321 left by the
        // first.
        game.user->updateWithObject(rt::JSON::parse(R"({"cash":1})"), false);
        server.script(testing::ScriptedReply("game", "/user/daily-bonus/claim/").withBody(c.body));
        EXPECT_EQ(settle(controller.claimBonus()), "");
        EXPECT_EQ(game.user->cash(), 4321);
    }
    // An answer that is no JSON fails the claim; the record stays.
    server.script(testing::ScriptedReply("game", "/user/daily-bonus/claim/").withBody("<html>"));
    EXPECT_EQ(settle(controller.claimBonus()), "Couldn't parse JSON data.");
    EXPECT_EQ(game.user->cash(), 4321);
    // A dropped answer fails the claim as a transport failure; the record stays.
    server.script(testing::ScriptedReply("game", "/user/daily-bonus/claim/").dropped().untilCleared());
    EXPECT_EQ(settle(controller.claimBonus()), "IO_ERROR");
    // The dropped reply holds until it is cleared, so without this it would also hit later claims
    // on the shared server.
    server.clearScripts("game", "/user/daily-bonus/claim/");
    EXPECT_EQ(game.user->cash(), 4321);
}

} // namespace
} // namespace brimble
