// The simulated phone taking its pushes from the local push gateway, each with the state the
// gateway names.
#include "platform/native/halves/AirPushNotification.h"

#include "platform/native/PushNotification.h"
#include "platform/native/PushNotificationEvent.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

// What the phone does with each kind of gateway reply: a push is delivered once, however often the
// gateway sends it again; a push without a whole sequence number, or too big for a push service,
// is dropped, the big one logged by its size; a reply that took no new push makes the phone wait
// on its timer before it asks again, where one that took a push asks again at once. After the
// listed replies the gateway answers nothing new, so the phone settles on a wait.
TEST_F(PushGatewayTest, EachGatewayReplyIsTakenOnceAndANewPushlessOneWaits)
{
    auto push = [](nlohmann::ordered_json seq, const std::string& path) {
        return nlohmann::ordered_json {{"seq", std::move(seq)}, {"payload", {{"path", path}}}};
    };
    auto reply = [](std::vector<nlohmann::ordered_json> pushes) {
        return nlohmann::ordered_json {{"pushes", std::move(pushes)}}.dump();
    };
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::size_t delivered;
        std::size_t polls; // before the phone waits on its timer
        const char* logged; // a device log line holding this, when set
    };
    const std::string big(8 * 1024 * 1024, 'x');
    const Case cases[] {
        {"a new push", {reply({push(1, "/a")})}, 1, 2, nullptr},
        {"the same push again", {reply({push(1, "/a")}), reply({push(1, "/a")})}, 1, 2, "Push 1 already taken"},
        {"an older push among new ones", {reply({push(2, "/b")}), reply({push(1, "/a"), push(3, "/c")})}, 2, 3,
            nullptr},
        {"a sequence number that is a text", {reply({push("1", "/a")})}, 0, 1, "without a sequence number"},
        {"sequence numbers that are no whole positive number", {reply({push(2.5, "/a"), push(-1, "/b")})}, 0, 1,
            nullptr},
        {"an 8 MB push", {reply({push(1, big)})}, 0, 2, "Push of 8388619 bytes dropped"},
        {"no push", {}, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        half().reset();
        PushNotification::resetForTesting();
        AirPushNotification::registerHalf();
        events.clear();
        std::size_t delivered = 0;
        PushNotification& phone = PushNotification::getInstance();
        phone.addEventListener(PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT,
            [this](PushNotificationEvent& e) { events.push_back(e); });
        phone.addEventListener(PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
            [&delivered](PushNotificationEvent&) { ++delivered; });
        server.clearScripts("sdk");
        for (const std::string& body : c.replies)
            server.script(brimble::testing::ScriptedReply("sdk", "/push/wait").withBody(body));
        server.script(brimble::testing::ScriptedReply("sdk", "/push/wait").withBody(reply({})).untilCleared());
        DeviceLog::clear();
        const auto mark = server.logMark();
        auto polls = [&] { return server.log(mark, "sdk", "/push/wait").size(); };

        half().setGateway(server.url("sdk"));
        phone.registerForPushNotification();
        ASSERT_TRUE(loop->runUntil([&] { return polls() >= c.polls && !half().polling(); }, DELIVERY_MS));
        // Nothing more comes while the loop's clock stands still.
        loop->runUntil([] { return false; }, 300);
        EXPECT_EQ(polls(), c.polls);
        EXPECT_EQ(delivered, c.delivered);
        const auto lines = DeviceLog::lines();
        for (const std::string& line : lines)
            EXPECT_LT(line.size(), 200u) << line.substr(0, 200);
        if (c.logged) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(c.logged) != std::string::npos;
            })) << c.logged;
        }
        // The wait runs on the loop's timers: the next poll comes once it is over.
        loop.advance(AirPushNotification::IDLE_POLL_MS);
        EXPECT_TRUE(loop->runUntil([&] { return polls() == c.polls + 1 && !half().polling(); }, DELIVERY_MS));
        server.clearScripts("sdk");
    }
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
