/*
 * Runs flag changes through a real ServerCallManager against a scripted development server, and
 * checks both the requests sent and the flags left on the user. The fixture supplies a fake game
 * with a user and the id "g-1", and points the client at the server's game address. A test scripts
 * a reply, starts a call and lets run() turn the loop until the future settles.
 */
#include "logic/controller/UserFlagsController.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class UserFlagsControllerTest : public ::testing::Test {
protected:
    UserFlagsControllerTest()
        : server(testing::DevServer::shared())
    {
        Logger::setConsole([](const std::string&) {});
        ServerCallManager::resetForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // The game server's host is trusted as the version check's.
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        // Hands the client the reply of a version check, so that it learns the server's address
        // without making one. The check's URL is set before this because the host is trusted
        // through it.
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        flags.setServerCallManager(calls);
        game.user = std::make_shared<User>();
        game.userId = "g-1";
        game.network = &network;
    }
    ~UserFlagsControllerTest() override
    {
        // The server is shared between tests, so a reply left unused here could answer a later
        // test's request.
        server.clearScripts();
        rt::testing::resetAll();
    }
    // Runs the future to its end; true when it succeeded.
    bool run(const FuturePtr<rt::Value>& future)
    {
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        bool ok = false;
        // Added after the future has settled, so this counts on the listener being called at once.
        // A failed future leaves ok false.
        future->onSuccess([&](const rt::Value&) { ok = true; });
        return ok;
    }

    // Members are destroyed in reverse order: the controller and the client go first, while the
    // game, the server reference and the loop still exist.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    std::shared_ptr<ServerCallManager> calls {std::make_shared<ServerCallManager>()};
    UserFlagsController flags;
};

TEST_F(UserFlagsControllerTest, RepliesDecideTheLocalFlags)
{
    struct Case {
        const char* name;
        std::string body;
        bool succeeds;
        bool serverSet; // the local flags became {"s":1}
        bool empty; // the local flags became empty
    };
    const Case cases[] = {
        {"flags", R"({"data":{"s":1}})", true, true, false},
        {"an error with flags", R"({"error":"partly","data":{"s":1}})", true, true, false},
        {"null flags", R"({"data":null})", true, false, true},
        {"no flags", R"({"ok":1})", false, false, false},
        {"not JSON", "<html>", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "old" alone, so nothing carries over from the one before. In the
        // first case the set goes from {old} to {old, local} when addFlag is called, and to {s}
        // when the answer arrives.
        game.user->setFlags(rt::Value::object({{"old", true}}));
        server.script(testing::ScriptedReply("game", "/user/flags/update/").withBody(c.body));
        EXPECT_EQ(run(flags.addFlag("local")), c.succeeds);
        EXPECT_EQ(game.user->hasFlag("s"), c.serverSet);
        if (c.empty) {
            EXPECT_FALSE(game.user->hasFlag("old") || game.user->hasFlag("local"));
        }
        if (!c.succeeds) {
            // The local change stands.
            EXPECT_TRUE(game.user->hasFlag("old"));
            EXPECT_TRUE(game.user->hasFlag("local"));
        }
    }
}

TEST_F(UserFlagsControllerTest, RequestsCarryTheChange)
{
    // The log of the shared server also holds earlier requests; the mark limits the counts below
    // to those of this test.
    const auto mark = server.logMark();
    server.script(testing::ScriptedReply("game", "/user/flags/update/").withBody(R"({"data":{}})"));
    server.script(testing::ScriptedReply("game", "/user/flags/delete/").withBody(R"({"data":{}})"));
    game.user->setFlags(rt::Value::object({{"a", true}, {"b", true}}));
    EXPECT_TRUE(run(flags.addFlag("n")));
    auto del = flags.deleteFlags({"a"});
    // Checked before the loop runs, which proves that the deletion does not wait for the server.
    EXPECT_FALSE(game.user->hasFlag("a"));
    EXPECT_TRUE(run(del));
    auto update = server.log(mark, "game", "/user/flags/update/");
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(update[0].field("flags"), R"({"n":null})");
    EXPECT_EQ(update[0].field("userId"), "g-1");
    auto removed = server.log(mark, "game", "/user/flags/delete/");
    ASSERT_EQ(removed.size(), 1u);
    // Deleting sends an array of names, where adding sends an object of names and values.
    EXPECT_EQ(removed[0].field("flags"), R"(["a"])");

    // A set of flags goes to the server as well, and its answer decides.
    server.script(
        testing::ScriptedReply("game", "/user/flags/update/").withBody(R"({"data":{"liveOptedIn":true,"s":1}})"));
    auto set = flags.setFlags(rt::Value::object({{"liveOptedIn", true}}));
    EXPECT_TRUE(game.user->hasFlag("liveOptedIn")) << "at once";
    EXPECT_TRUE(run(set));
    EXPECT_TRUE(game.user->hasFlag("s"));
    auto sent = server.log(mark, "game", "/user/flags/update/");
    // Still counted from the first mark: entry 0 is the addFlag request from above, entry 1 the
    // one from setFlags.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].field("flags"), R"({"liveOptedIn":true})");
}

} // namespace
} // namespace brimble
