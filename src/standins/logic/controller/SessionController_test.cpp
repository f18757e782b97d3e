/*
 * Checks both ways a session can start, against a scripted development server, and that logout
 * reaches the game. The fixture configures the platform with fake device services and drives a
 * manual loop until each future completes. Platform, loader and device id state is static, so it
 * is reset before and after every test.
 */
#include "logic/controller/SessionController.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/FakeDeviceIdProvider.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/datastore/StorageTestDirectory.h"
#include "brimsdk/services/ClientService.h"
#include "platform/native/AirDeviceId.h"
#include "runtime/values/ByteArray.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

class SessionControllerTest : public ::testing::Test {
protected:
    SessionControllerTest()
    {
        reset();
        Logger::setConsole([](const std::string&) {});
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        anes->setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        auto configured = brim::Brim::config("Brimble", "free_prod", "4.5.6", "prod", anes, {}, false, false);
        // Configuration completes asynchronously, so the loop has to run before a test body may
        // use the platform.
        loop->runUntil([&] { return configured->isComplete(); });
    }
    ~SessionControllerTest() override
    {
        // The server is shared by the whole test process, so scripted replies left here would
        // answer later tests.
        testing::DevServer::shared().clearScripts();
        // The tracked events' writes finish, then the model database closes on this loop.
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        // The SELECT goes through the statement queue, so its completion shows that the writes
        // queued earlier are done. Purging comes after that, and the resets last.
        loop->runUntil([&] { return drained->isComplete(); });
        auto purged = brim::LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        reset();
        StartupLoaderUrls::resetForTesting();
        Logger::resetForTesting();
    }
    static void reset()
    {
        brim::Brim::resetForTesting();
        brim::BrimSdkConfig::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        AirDeviceId::resetForTesting();
    }

    // Members are destroyed in reverse order, so the loop outlives the storage, game and
    // controller declared after it.
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::FakeGame game;
    SessionController controller;
};

TEST_F(SessionControllerTest, WithoutAnEarlyAnswerThePlatformIsAskedForTheSessionData)
{
    testing::DevServer& server = testing::DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    brim::BrimSdkConfig::setServerOverride(server.url("platform"));
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody("{}"));
    // Taken before the request, so the log read below holds only what startSession sent.
    const auto mark = server.logMark();
    auto started = controller.startSession();
    EXPECT_FALSE(started->isComplete());
    ASSERT_TRUE(loop->runUntil([&] { return started->isComplete(); }));
    auto sent = server.log(mark, "platform", "/api/client/init");
    ASSERT_EQ(sent.size(), 1u);
    // startSession names four fields; the request is expected to carry a fifth, "app", added on
    // the way to the server.
    EXPECT_EQ(sent[0].field("fields"), R"(["appsActivity","pendingReminders","users","contacts","app"])");
    EXPECT_TRUE(brim::Brim::initialize()->isComplete());
}

TEST_F(SessionControllerTest, EarlyPlatformInitialisationIsTakenAtOnce)
{
    testing::DevServer& server = testing::DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody(R"({"users":{"u-1":{}}})"));
    // The stored user record is written before init() starts the loader.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "tok-1"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(loop->runUntil([&] { return loader.grandwellInitSuccess(); }));

    // Taken after the loader's own request has succeeded, so an empty log below proves that
    // startSession sent no second one.
    const auto mark = server.logMark();
    rt::Value answer;
    // The loop is not run again after this call, so the answer must arrive inside startSession
    // itself.
    controller.startSession()->onSuccess([&](const rt::Value& v) { answer = v; });
    EXPECT_TRUE(answer.get("users").isObject());
    EXPECT_TRUE(testing::DevServer::shared().log(mark, "platform", "/api/client/init").empty());
    EXPECT_TRUE(brim::Brim::initialize()->isComplete());
}

TEST_F(SessionControllerTest, LogoutIsTheGamesLogout)
{
    controller.logout();
    // Comparing the whole list also proves that logout made no other recorded call on the game.
    EXPECT_EQ(game.calls, (std::vector<std::string> {"logout"}));
}

} // namespace
} // namespace brimble
