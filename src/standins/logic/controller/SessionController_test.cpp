#include "logic/controller/SessionController.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/anes/BrimANEManager.h"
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
        auto configured = brim::Brim::config(
            "Brimble", "free_prod", "4.5.6", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
        loop->runUntil([&] { return configured->isComplete(); });
    }
    ~SessionControllerTest() override
    {
        testing::DevServer::shared().clearScripts();
        reset();
        StartupLoaderUrls::resetForTesting();
        Logger::resetForTesting();
    }
    static void reset()
    {
        brim::Brim::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        AirDeviceId::resetForTesting();
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::FakeGame game;
    SessionController controller;
};

TEST_F(SessionControllerTest, WithoutAnEarlyAnswerThePlatformIsAskedForTheSessionData)
{
    auto started = controller.startSession();
    const auto& inits = brim::ClientService::instance().pendingInits();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_TRUE(
        inits[0].fields.deepEquals(rt::Value::array({"appsActivity", "pendingReminders", "users", "contacts", "app"})));
    EXPECT_FALSE(started->isComplete());
    inits[0].future->complete(rt::Value::null());
    EXPECT_TRUE(started->isComplete());
    EXPECT_TRUE(brim::Brim::initialize()->isComplete());
}

TEST_F(SessionControllerTest, EarlyPlatformInitialisationIsTakenAtOnce)
{
    testing::DevServer& server = testing::DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody(R"({"users":{"u-1":{}}})"));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "tok-1"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(loop->runUntil([&] { return loader.grandwellInitSuccess(); }));

    rt::Value answer;
    controller.startSession()->onSuccess([&](const rt::Value& v) { answer = v; });
    EXPECT_TRUE(answer.get("users").isObject());
    EXPECT_TRUE(brim::ClientService::instance().pendingInits().empty());
    EXPECT_TRUE(brim::Brim::initialize()->isComplete());
}

TEST_F(SessionControllerTest, LogoutIsTheGamesLogout)
{
    controller.logout();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"logout"}));
}

} // namespace
} // namespace brimble
