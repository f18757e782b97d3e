/*
 * Drives the player's record from a local game server through the game's calls into a SessionProxy
 * and the stored files, then back out again. The fixture points the game at the server and runs a
 * loop by hand, so a test sends a call, runs the loop until the answer is in and passes the record
 * to updateUser. A new start is imitated within one process: the session is given what
 * User::getStoredUser() reads from storage. One test follows the record's contents and files up to
 * logout, the other the advanced settings.
 */
#include "logic/User.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/logic/DeviceSwitches.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The player's record from the local game server to the device and back: the start-up reply
// fills the record and its copy, a new start restores it, and its token still opens the session.
class PlayerRecordE2E : public ::testing::Test {
protected:
    PlayerRecordE2E()
        : server(testing::DevServer::shared())
    {
        // Comes before the rest of the set-up, which a later reset could undo; the destructor
        // resets again for the next test.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // The amounts reach the header's managers through listeners; without them the cash and
        // power-up checks would not see the record's numbers.
        HeaderFeedListeners::listen();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    ~PlayerRecordE2E() override
    {
        // Calls still under way finish here, while the loop and the other members exist; those are
        // destroyed after this body.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        rt::testing::resetAll();
    }

    // The reply of one call, retried when a connection kept from an earlier test fails it.
    rt::Value ask(const std::function<void(ServerCallManager::Handler)>& send)
    {
        rt::Value reply;
        for (int attempt = 0; attempt < 3 && !reply.isObject(); ++attempt) {
            auto future = TriggerFuture<rt::Value>::create();
            send(ServerCallManager::futureToCallback(future));
            EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
            // The handlers are attached after completion and the result is read right after, so
            // this relies on a complete future calling them at once.
            future->onSuccess([&](const rt::Value& v) { reply = v; });
            future->onError([&](const Failure& f) { reply = rt::Value::object({{"error", f.toString()}}); });
        }
        return reply;
    }

    // The game server's record of a new platform account (`account` as the platform's control
    // takes it), as "get-create-grando" answers the device; undefined without one.
    rt::Value newPlayerRecord(const std::string& account)
    {
        auto seeded = rt::JSON::parse(server.control("POST", "/users", account));
        rt::Value grando;
        // A failed call leaves grando undefined, so the loop asks again with the same authToken;
        // after three failures the result is undefined.
        for (int attempt = 0; attempt < 3 && !grando.isObject(); ++attempt) {
            auto future = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
            future->onSuccess([&](const rt::Value& v) { grando = v; });
        }
        return grando.isObject() && grando.get("user").isObject() ? grando.get("user") : rt::Value();
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController sessionController;
    ServerCallManager calls;
};

TEST_F(PlayerRecordE2E, TheStartupRecordIsStoredRestoredAndRemoved)
{
    rt::Value record = newPlayerRecord(R"({"username":"recordkeeper","email":"keeper@example.com"})");
    ASSERT_TRUE(record.isObject()) << "no player record";

    {
        // This session ends with the block, so the restored one further down takes nothing from
        // it.
        SessionProxy session;
        int announced = 0;
        session.addListener(SessionProxy::onUpdateUser, [&] { ++announced; });
        session.updateUser(record);
        EXPECT_EQ(announced, 1);
        auto user = session.getUser();
        EXPECT_EQ(user->getUserId(), record.get("id").toString());
        EXPECT_EQ(user->cash(), record.get("cash").toInt32());
        EXPECT_EQ(CashAmountUIManager::cashAmount(), record.get("cash").toInt32());
        EXPECT_EQ(PowerUpUIManager::powerupAmount(), record.get("powerups").toInt32());
        EXPECT_FALSE(user->serverToken().empty());
    }
    auto copy = storage.storage() / std::string(User::FILE_URI);
    auto credentials = storage.storage() / std::string(User::CREDENTIALS_FILE);
    ASSERT_TRUE(std::filesystem::exists(copy));
    ASSERT_TRUE(std::filesystem::exists(credentials));
    auto bytes = brim::testing::StorageTestDirectory::read(copy);
    std::string token = record.get("token").toString();
    // The copy must not show the token as readable text, although the restored user has to return
    // it below. An empty token would be found at position 0 and fail too.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(token), std::string::npos);

    // A new start: the game gives the session the stored player.
    SessionProxy session;
    session.setUser(User::getStoredUser());
    game.user = session.getUser();
    EXPECT_EQ(game.user->getUserId(), record.get("id").toString());
    EXPECT_EQ(game.user->serverToken(), token);
    EXPECT_EQ(game.user->cash(), 0); // the copy holds no coins: the server tells them again

    rt::Value data = ask([&](ServerCallManager::Handler done) {
        calls.getUserData(rt::Value::object({{"userId", game.user->getUserId()}}), std::move(done));
    });
    ASSERT_TRUE(data.isObject());
    EXPECT_FALSE(data.hasOwn("error")) << rt::JSON::stringify(data);
    EXPECT_EQ(data.get("user").get("id").toString(), record.get("id").toString());

    // Logout.
    game.user->removeLocally();
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(credentials));
    EXPECT_FALSE(User::getStoredUser());
}

// Each switch of the advanced settings, turned off, stays off through the server's next record and
// a new start of the game that takes that record again: those the device alone keeps, and those
// sent to the server.
TEST_F(PlayerRecordE2E, ASettingTurnedOffStaysOffThroughTheServersRecordAndARestart)
{
    std::vector<testing::DeviceSwitch> switches = testing::deviceSwitches();
    // This switch is added here because turning it off needs the fixture's loop: the server must
    // have taken the change before the record is fetched again, or that record could still say on.
    switches.push_back({"push notifications",
        [this] {
            bool saved = false;
            SettingsController::instance()->setShouldSaveAdvanceSettingsOnServer(
                rt::Value::object({{"shouldPush", false}}), [&](const rt::Value&, bool ok) { saved = ok; });
            EXPECT_TRUE(loop->runUntil([&] { return saved; })) << "the server took the change";
        },
        [](const User& u) { return u.getIsPushNotifEnabled(); }});
    SettingsController settings;
    // The fixture owns calls, so the shared pointer gets a deleter that does nothing; the default
    // one would delete a member.
    game.serverCalls = std::shared_ptr<ServerCallManager>(&calls, [](ServerCallManager*) {});
    int players = 0;
    for (const auto& setting : switches) {
        SCOPED_TRACE(setting.name);
        // Clears what the round before left in User, so a switch turned off there cannot decide
        // this one.
        User::resetForTesting();
        const std::string name = "switchkeeper" + std::to_string(++players);
        rt::Value record = newPlayerRecord(R"({"username":")" + name + R"(","email":")" + name + R"(@example.com"})");
        ASSERT_TRUE(record.isObject()) << "no player record";
        auto session = std::make_shared<SessionProxy>();
        game.sessionProxy = session;
        session->updateUser(record);
        game.user = session->getUser();
        // A switch that was off from the start would pass the later checks without turnOff doing
        // anything.
        ASSERT_TRUE(setting.isOn(*game.user)) << "a new player starts with it on";

        setting.turnOff();
        // game.user is read when the lambda runs, so its second use asks for the restored player.
        auto fetchRecord = [&] {
            rt::Value data = ask([&](ServerCallManager::Handler done) {
                calls.getUserData(rt::Value::object({{"userId", game.user->getUserId()}}), std::move(done));
            });
            EXPECT_TRUE(data.get("user").isObject()) << rt::JSON::stringify(data);
            session->updateUser(data.get("user"));
        };
        fetchRecord();
        EXPECT_FALSE(setting.isOn(*game.user)) << "after the server's record";

        // The restored user replaces the old one before the next fetch, so a setting the device
        // alone keeps has to come from storage to survive that record.
        auto restored = User::getStoredUser();
        ASSERT_TRUE(restored) << "the stored player";
        session->setUser(restored);
        game.user = restored;
        fetchRecord();
        EXPECT_FALSE(setting.isOn(*game.user)) << "after a new start";
    }
    // The fixture destroys calls before game, so game lets go of its pointer to it here.
    game.sessionProxy.reset();
    game.serverCalls.reset();
}

} // namespace
} // namespace brimble
