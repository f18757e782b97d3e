// The logic between games against the local game server, headless: the server's interstitial
// settings reach the manager, the advertised playlists go round with their position saved, a star
// reward adds its VIP days once, and an operator's one-time message is shown once, also across a
// restart of the game over the same local model database.
#include "logic/interstitials/InterstitialManager.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/ModelDatabaseService.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/InGameMsgController.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/SessionController.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/PopupScreens.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Gives each test a fresh game over its own storage directory, connected to a development server
// that all tests share. The constructor opens the model database before the game gets its
// services. The destructor restores the server and drains the loop before it closes the database,
// while all members still exist.
class interstitial_logic_e2e : public ::testing::Test {
protected:
    interstitial_logic_e2e()
        : server(testing::DevServer::shared())
    {
        // Runs before anything is installed, so that process-wide state from an earlier test is
        // gone and the settings made below stay in place.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        openModelDatabase();
        game.storage = std::make_shared<brim::StorageManager>();
        game.screens = screens;
        game.serverCalls = std::make_shared<ServerCallManager>();
        game.user = std::make_shared<User>();
    }
    ~interstitial_logic_e2e() override
    {
        // The server outlives the fixture, so the settings a test posted are taken back here;
        // otherwise the next test would begin with them.
        server.control(
            "POST", "/game/settings", R"({"interstitials":null,"advertisedPlaylists":null,"inGameMsg":null})");
        // Calls still under way may call back into the game, so they are left to finish while it
        // exists.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        closeModelDatabase();
        brim::LocalDatabase::setStorageManager(nullptr);
        rt::testing::resetAll();
    }

    void openModelDatabase()
    {
        // Also used in the middle of a test to stand for a new start: the database and the store
        // both drop what they hold in memory, and only the files carry over.
        brim::LocalDatabase::resetForTesting();
        brim::LocalDatabase::setStorageManager(std::make_shared<brim::StorageManager>());
        brim::Store::resetForTesting();
    }
    // Waits for every statement queued so far, then closes the files as a quitting game does.
    void closeModelDatabase()
    {
        if (!brim::LocalDatabase::hasInstance())
            return;
        bool done = false;
        // The query's result does not matter, only its turn: once it is answered, the statements
        // queued ahead of it have run.
        brim::LocalDatabase::executeStatementInQueue("SELECT 1")->onResult([&] { done = true; });
        EXPECT_TRUE(loop->runUntil([&] { return done; }));
        // Closing is asynchronous as well, so the loop has to run until it completes before the
        // store is reset or the files are opened again.
        auto closed = brim::LocalDatabase::closeForTesting();
        EXPECT_TRUE(loop->runUntil([&] { return closed->isComplete(); }));
        brim::Store::resetForTesting();
    }

    // The version check's answer, as the game gets it at start-up.
    rt::Value versionAnswer()
    {
        rt::Value answer;
        bool done = false;
        // The callback writes to locals by reference, so the function must wait for it before it
        // returns.
        game.serverCalls->checkVersion([&](const rt::Value& v) {
            answer = v;
            done = true;
        });
        EXPECT_TRUE(loop->runUntil([&] { return done; }));
        return answer;
    }
    // A new platform account and its player, signed in to the game server.
    void signIn(const std::string& username)
    {
        versionAnswer();
        // The control request creates the account and returns its authToken. The game call then
        // exchanges this for the player's own id and server token.
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + username + R"("})"));
        auto future = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        rt::Value grando;
        future->onSuccess([&](const rt::Value& v) { grando = v; });
        // A fatal assertion leaves only this helper, not the test that called it, so after a
        // failed sign-in the test goes on without a user id.
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        ASSERT_TRUE(grando.get("user").isObject()) << rt::JSON::stringify(grando);
        // The id goes to both the fake game and the user. The token goes to the user and is also
        // kept here for comparison with the server's log.
        game.userId = grando.get("user").get("id").toString();
        token = grando.get("user").get("token").toString();
        game.user->setUserId(game.userId);
        game.user->setServerToken(token);
    }
    // The player's start-up data from "user/data/".
    rt::Value userData()
    {
        auto future = TriggerFuture<rt::Value>::create();
        // The call takes a callback, which is wrapped around a future so that the loop can wait
        // for its completion. If the call fails, the returned value stays undefined.
        game.serverCalls->getUserData(
            rt::Value::object({{"userId", game.userId}}), ServerCallManager::futureToCallback(future));
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        rt::Value data;
        future->onSuccess([&](const rt::Value& v) { data = v; });
        return data;
    }

    // Members are built in this order and destroyed in reverse. The loop therefore outlives
    // everything that may post to it, and the storage directory exists before the constructor
    // opens the database and until after the destructor has closed it.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::StorageTestDirectory dirs;
    testing::FakeGame game;
    // The home screen is shown; each message box is recorded and answered by the test.
    std::shared_ptr<testing::PopupScreens> screens {std::make_shared<testing::PopupScreens>()};
    SessionController sessionController;
    std::string token;
};

TEST_F(interstitial_logic_e2e, ServerSettingsPickTheEntriesAndTheAdvertisedPlaylistsGoRoundAcrossARestart)
{
    // "notInTheTable" has the highest priority but no built-in entry, so it is dropped. The other
    // two come out by falling priority, 30 before 2, the reverse of their order here. The settings
    // are read for a player without VIP; for a VIP, the periodVip of -1 would disable
    // "tipShuffle".
    server.control("POST", "/game/settings",
        R"({"advertisedPlaylists":["3","1","2"],"interstitials":[
            {"id":"tipShuffle","period":3,"periodVip":-1,"priority":2,"offset":0,"params":{}},
            {"id":"rateAppCustom","period":8,"periodVip":12,"priority":30,"offset":3,"params":{}},
            {"id":"notInTheTable","period":1,"periodVip":1,"priority":50,"offset":0,"params":{}}]})");
    signIn("interstitials_e2e");
    InterstitialController controller;
    {
        // The inner scope ends the first manager's life before the second is built, as a restart
        // would.
        InterstitialManager manager(InterstitialsDefinition::getInterstitials());
        manager.updateInterstitialsFromBackend(versionAnswer().get("interstitials"), false);
        ASSERT_NE(manager.interstitials(), nullptr);
        std::vector<std::string> active;
        for (const auto& entry : *manager.interstitials())
            active.push_back(entry->id());
        EXPECT_EQ(active, (std::vector<std::string> {"rateAppCustom", "tipShuffle"}));

        // Marks the current end of the server's log, so that only requests made from here on are
        // counted.
        const int64_t mark = server.logMark();
        // The position may lie beyond the list: 7 modulo 3 is 1, which picks "1" from "3", "1",
        // "2". The next position is then 2, already brought back into the range of the list.
        manager.setAdvertisedPlaylistIndex(7);
        std::optional<AdvertisedPlaylist> advertised;
        bool answered = false;
        controller.getAdvertisedPlaylist([&](const std::optional<AdvertisedPlaylist>& playlist) {
            advertised = playlist;
            answered = true;
        });
        ASSERT_TRUE(loop->runUntil([&] { return answered; }));
        ASSERT_TRUE(advertised);
        EXPECT_EQ(advertised->id, "1") << "7 of three: the second";
        EXPECT_EQ(manager.getAdvertisedPlaylistIndex(), 2);
        auto asked = server.log(mark, "game", "/interstitial/playlists/");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].field("userId").value_or(""), game.userId);
        // The server's log holds tokens in masked form, so the expected token is masked in the
        // same way before the comparison.
        EXPECT_EQ(asked[0].field("authToken").value_or(""), testing::DevServer::masked(token));
    }
    // Stands for the quit between two runs. The new manager loads the history in its constructor
    // and must find the position there.
    InterstitialManager::resetForTesting();
    InterstitialManager restarted(InterstitialsDefinition::getInterstitials());
    EXPECT_EQ(restarted.getAdvertisedPlaylistIndex(), 2) << "saved with the position";
}

TEST_F(interstitial_logic_e2e, AFiveStarRewardAddsItsVipDaysOnce)
{
    signIn("five_stars_e2e");
    InterstitialController controller;
    // A new account has no VIP end, so the date found later can only come from the reward.
    EXPECT_TRUE(userData().get("user").get("vipEndDate").isNullish());

    const int64_t mark = server.logMark();
    controller.updateOneTimeOffer("5stars");
    ASSERT_TRUE(loop->runUntil([&] { return !sessionController.refreshes.empty(); }))
        << "a success refreshes the session";
    EXPECT_TRUE(sessionController.refreshes.back());
    auto offers = server.log(mark, "game", "/interstitial/one-time-offer/");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].field("offerType").value_or(""), "5stars");
    const double end = userData().get("user").get("vipEndDate").toNumber();
    // Seven days are 604800 seconds counted from now; the 60 seconds of tolerance cover the time
    // the calls take.
    EXPECT_NEAR(end, static_cast<double>(std::time(nullptr)) + 7 * 86400, 60);

    controller.updateOneTimeOffer("5stars");
    // The mark is still the one from before the first request, so the repeat shows as a total of
    // two.
    ASSERT_TRUE(loop->runUntil([&] { return server.log(mark, "game", "/interstitial/one-time-offer/").size() == 2; }));
    // The log shows that the request arrived, not that its answer was handled, so the open calls
    // are waited for before the date is read again.
    loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    EXPECT_EQ(userData().get("user").get("vipEndDate").toNumber(), end) << "a repeat adds no days";
}

TEST_F(interstitial_logic_e2e, OneTimeMessagesAreShownOnceEachAlsoAcrossARestart)
{
    // Both messages are limited to one display, and "welcome" has the higher priority, so the
    // first request must show it and leave "later" for the next.
    server.control("POST", "/game/settings", R"({"inGameMsg":[{"id":"welcome","frequency":"One time only","priority":1,
        "header":{"en":"Welcome aboard"},"message":{"en":"New playlists every week"},"button1Text":{"en":"OK"},
        "button1Action":"dismiss"},{"id":"later","frequency":"One time only","priority":0,"header":{"en":"Later"},
        "button1Text":{"en":"OK"},"button1Action":"dismiss"}]})");
    signIn("messages_e2e");
    {
        InGameMsgController messages;
        rt::Value data = userData();
        ASSERT_FALSE(data.get("inGameMsg").isNullish());
        messages.updateFromBackend(data.get("inGameMsg"));
        messages.showInGameMsg();
        ASSERT_EQ(screens->titles, (std::vector<std::string> {"Welcome aboard"}));
        // Answers the open message box, as the player would, before the controller goes out of
        // scope.
        screens->last->complete(rt::Value::null());
    }
    // The game quits and starts again: the models come back from the local database.
    closeModelDatabase();
    openModelDatabase();
    // The stored models have to be back before the new controller gets the messages, since they
    // hold the marks that tell which message was already shown.
    auto loaded = brim::ModelDatabaseService::loadModelsFromDatabase({});
    ASSERT_TRUE(loop->runUntil([&] { return loaded->isComplete(); }));
    InGameMsgController messages;
    messages.updateFromBackend(userData().get("inGameMsg"));
    // The message never shown kept its mark of no display through the database; the one shown
    // does not come again.
    messages.showInGameMsg();
    // The recorded titles live on through the restart, so the list holds the displays of both runs
    // in order.
    ASSERT_EQ(screens->titles, (std::vector<std::string> {"Welcome aboard", "Later"}));
    screens->last->complete(rt::Value::null());
    // A third round with the same settings finds both messages used up, so the number of titles
    // stays at two.
    messages.updateFromBackend(userData().get("inGameMsg"));
    messages.showInGameMsg();
    EXPECT_EQ(screens->titles.size(), 2u) << "each once, also after a restart";
}

} // namespace
} // namespace brimble
