// The simulated phone taking its pushes from the local push gateway, each with the state the
// gateway names.
#include "platform/native/halves/AirPushNotification.h"

#include "platform/native/PushNotification.h"
#include "platform/native/PushNotificationEvent.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brimble::native {
namespace {

using brimble::testing::DevServer;
using Result = AirPushNotification::BackgroundFetchResult;

class PushGatewayTest : public ::testing::Test {
protected:
    PushGatewayTest()
        : server(DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        half().reset();
        SimulatedDevice::reset();
        PushNotification::resetForTesting();
        AirPushNotification::registerHalf();
        PushNotification& push = PushNotification::getInstance();
        for (auto type : {PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT,
                 PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
                 PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT,
                 PushNotificationEvent::APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT})
            push.addEventListener(type, [this](PushNotificationEvent& e) { events.push_back(e); });
        half().setGateway(server.url("sdk"));
    }
    ~PushGatewayTest() override
    {
        PushNotification::resetForTesting();
        half().reset();
        SimulatedDevice::reset();
        rt::URLRequestDefaults::setCAFile("");
        rt::NativeExtensionRegistry::clear();
    }
    static AirPushNotification& half() { return AirPushNotification::sharedInstance(); }
    void push(const std::string& token, const nlohmann::ordered_json& payload, const char* state)
    {
        nlohmann::ordered_json body = {{"token", token}, {"payload", payload}};
        if (state)
            body["state"] = state;
        server.control("POST", "/push", body.dump());
    }
    // A push goes through the local server's gateway and back on its long poll: on a machine
    // loaded with whole parallel runs that takes longer than the loop's default wait.
    static constexpr double DELIVERY_MS = 120000;
    bool waitForEvents(std::size_t count)
    {
        return loop->runUntil([&] { return events.size() >= count; }, DELIVERY_MS);
    }

    rt::testing::ManualLoop loop;
    DevServer& server;
    std::vector<PushNotificationEvent> events;
};

TEST_F(PushGatewayTest, PushesArriveByTheStateTheGatewayNames)
{
    PushNotification::getInstance().registerForPushNotification();
    ASSERT_TRUE(waitForEvents(1));
    const std::string token = events[0].token.value_or("");
    ASSERT_TRUE(loop->runUntil([] { return half().polling(); }, DELIVERY_MS));

    push(token, {{"type", "app.challenge"}, {"sender", "12345"}}, "inactive");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events[1].type(), "BroughtToForegroundFromNotificationEvent");
    EXPECT_EQ(rt::JSON::stringify(events[1].parameters), R"({"type":"app.challenge","sender":"12345"})");

    // Behind, the delivery's completion answers with no new data; without a state, the
    // application's own (active here) counts.
    auto completions = installRecorder(half().fetchRecorderSeam());
    push(token, {{"path", "/shop"}}, "background");
    push(token, {{"path", "/home"}}, nullptr);
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_EQ(events[2].type(), "StartedInBackgroundFromNotificationEvent");
    EXPECT_EQ(events[3].type(), "NotificationReceivedWhenInForegroundEvent");
    EXPECT_EQ(completions->entries(), std::vector<Result> {Result::NoData});

    // A push for another phone never comes here.
    push(std::string(64, 'f'), {{"path", "/x"}}, "active");
    loop.advance(2000);
    loop->runUntil([] { return false; }, 300);
    EXPECT_EQ(events.size(), 4u);
}

// The phone keeps its token owner-only, whatever the process's umask: the file 0600 in a 0700
// folder, read back on the next registration.
TEST_F(PushGatewayTest, TheKeptTokenIsOwnerOnlyInAnOwnerOnlyFolder)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("brimble-push-" + std::to_string(::getpid()));
    fs::remove_all(root);
    SimulatedDevice::current().deviceDir = root / "device";
    const mode_t previous = ::umask(022);
    PushNotification::getInstance().registerForPushNotification();
    const bool registered = waitForEvents(1);
    ::umask(previous);
    ASSERT_TRUE(registered);
    EXPECT_EQ(fs::status(root / "device").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(root / "device" / AirPushNotification::TOKEN_FILE).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(root);
}

} // namespace
} // namespace brimble::native
