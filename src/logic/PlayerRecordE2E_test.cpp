#include "logic/User.h"

#include "core/log/Logger.h"
#include "testing/core/FakeGame.h"
#include "core/settings/GameConfig.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "async/TriggerFuture.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brimble {
namespace {

// The player's record from the local game server to the device and back: the start-up reply
// fills the record and its copy, a new start restores it, and its token still opens the session.
class PlayerRecordE2E : public ::testing::Test {
protected:
    PlayerRecordE2E()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([](const std::string&) {});
        User::resetForTesting();
        CashAmountUIManager::resetForTesting();
        PowerUpUIManager::resetForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    ~PlayerRecordE2E() override
    {
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        GameConfig::resetForTesting();
        User::resetForTesting();
        Logger::resetForTesting();
    }

    // The reply of one call, retried when a connection kept from an earlier test fails it.
    rt::Value ask(const std::function<void(ServerCallManager::Handler)>& send)
    {
        rt::Value reply;
        for (int attempt = 0; attempt < 3 && !reply.isObject(); ++attempt) {
            auto future = TriggerFuture<rt::Value>::create();
            send(ServerCallManager::futureToCallback(future));
            EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
            future->onSuccess([&](const rt::Value& v) { reply = v; });
            future->onError([&](const Failure& f) { reply = rt::Value::object({{"error", f.toString()}}); });
        }
        return reply;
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
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"recordkeeper","email":"keeper@example.com"})"));
    rt::Value grando;
    for (int attempt = 0; attempt < 3 && !grando.isObject(); ++attempt) {
        auto future = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        future->onSuccess([&](const rt::Value& v) { grando = v; });
    }
    ASSERT_TRUE(grando.isObject() && grando.get("user").isObject()) << "no player record";
    rt::Value record = grando.get("user");

    {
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

} // namespace
} // namespace brimble
