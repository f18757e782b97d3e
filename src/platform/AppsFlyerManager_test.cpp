/*
 * Runs the manager against a local development server and reads back what arrived there. The
 * fixture sets up a phone profile, the server address and live session and player sources; the
 * tests then fire events and look at the server's log, the device log and the interface's own
 * counter. The manager is a process-wide singleton, so it is dropped after each test.
 */
#include "platform/AppsFlyerManager.h"

#include "core/settings/GameConfig.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "platform/native/AppsFlyerInterface.h"
#include "platform/native/common/DeviceLog.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

using brimble::testing::DevServer;

// Turns an absent field into "(none)", so that a tracking without a player id can be compared like
// any other.
std::string field(const brimble::testing::LoggedRequest& request, std::string_view name)
{
    return request.field(name).value_or("(none)");
}

class AppsFlyerManagerTest : public ::testing::Test {
protected:
    AppsFlyerManagerTest()
        : server(DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        AppsFlyerInterface::setServer(server.url("sdk"));
        // The server is shared and keeps its log between tests; reading from this mark leaves out
        // earlier requests.
        mark = server.logMark();
        native::DeviceLog::clear();
    }
    ~AppsFlyerManagerTest() override
    {
        // Runs before the members are destroyed, so the manager goes while its session and player
        // sources still exist. The lines after it put the global settings back for other tests.
        AppsFlyerManager::resetForTesting();
        AppsFlyerInterface::setServer("");
        GameConfig::setServiceKeys(GameConfig::defaultServiceKeys());
        rt::Capabilities::useProfile("Desktop");
        rt::URLRequestDefaults::setCAFile("");
    }
    std::vector<brimble::testing::LoggedRequest> tracked() { return server.log(mark, "sdk", "/attribution/track"); }
    std::shared_ptr<User> userWithId(const std::string& id)
    {
        auto user = std::make_shared<User>();
        user->id = id;
        return user;
    }

    rt::testing::ManualLoop loop;
    DevServer& server;
    // Both sources are members, so they exist before a test first calls instance() and the manager
    // can subscribe to them.
    SessionController sessions;
    SessionProxy proxy;
    int64_t mark {0};
};

TEST_F(AppsFlyerManagerTest, MadeOnceEachSessionTracksAndThePlayersIdFollows)
{
    GameConfig::ServiceKeys keys = GameConfig::defaultServiceKeys();
    keys.APPS_FLYER_DEV_KEY = "DeploymentKey000000022";
    // Has to come before instance(), since the constructor passes the key on just once.
    GameConfig::setServiceKeys(keys);
    AppsFlyerManager& manager = AppsFlyerManager::instance();
    EXPECT_EQ(&AppsFlyerManager::instance(), &manager);
    EXPECT_TRUE(manager.attribution().hasDeveloperKey());
    EXPECT_EQ(manager.attribution().appId(), "1000000000");

    // A session before any player is known still tracks.
    sessions.sessionStarted()->dispatch();
    // Announces that there is no player, which reaches onUpdateUser() as a null pointer.
    proxy.setUser(nullptr);
    EXPECT_EQ(manager.attribution().appUserId(), std::nullopt) << "no player: nothing is set";
    proxy.setUser(userWithId("u-42"));
    sessions.sessionStarted()->dispatch();
    // Sending is asynchronous; the loop has to run until both requests are in the server's log.
    loop->runUntil([&] { return tracked().size() == 2; });

    // The two trackings travel side by side and may land in either order.
    auto trackings = tracked();
    std::vector<std::string> players {field(trackings[0], "appUserId"), field(trackings[1], "appUserId")};
    // Sorting removes the dependence on arrival order; "(none)" comes first because "(" sorts
    // before letters.
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (std::vector<std::string> {"(none)", "u-42"}));
    for (const auto& t : trackings) {
        EXPECT_EQ(t.status, 200);
        EXPECT_EQ(field(t, "appId"), "1000000000");
        EXPECT_EQ(field(t, "platform"), "ios");
        EXPECT_EQ(field(t, "devKey"), DevServer::masked("DeploymentKey000000022")) << "the key is masked in the log";
    }
    // The key must not show up in any line of the device log either.
    for (const auto& line : native::DeviceLog::lines())
        EXPECT_EQ(line.find("DeploymentKey000000022"), std::string::npos) << line;
    EXPECT_EQ(manager.attribution().trackingsSent(), 2);
}

TEST_F(AppsFlyerManagerTest, OffADeviceNothingIsReported)
{
    // Replaces the phone profile set by the fixture, before the manager is made.
    rt::Capabilities::useProfile("Desktop");
    AppsFlyerManager::instance();
    sessions.sessionStarted()->dispatch();
    // With no request expected there is no count to wait for, so the loop runs until nothing is
    // left; a wrongly sent tracking would have its chance to show up.
    loop->runUntilIdle();
    EXPECT_EQ(AppsFlyerManager::instance().attribution().trackingsSent(), 0);
    EXPECT_TRUE(tracked().empty());
}

} // namespace
} // namespace brimble
