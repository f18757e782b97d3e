// The notification manager over the notification extension and its half on the simulated phone:
// the flag and token files, the deep links of opened notifications, the local notifications.
#include "platform/PushNotificationManager.h"

#include "core/log/Logger.h"
#include "logic/controller/DeepLinkingController.h"
#include "platform/native/PushNotification.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/LocalNotifications.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "platform/native/halves/StarterNotificationChecker.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/MemoryStorage.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

using native::AirPushNotification;
using native::LocalNotifications;
using native::StarterNotificationChecker;
using State = AirPushNotification::State;

class PushNotificationManagerTest : public ::testing::Test {
protected:
    PushNotificationManagerTest()
    {
        rt::testing::resetAll();
        rt::Capabilities::useProfile("iPhone5");
        half().reset();
        native::SimulatedDevice::reset();
        AirPushNotification::registerHalf();
        game.storage = storage;
        game.deepLinks = std::make_shared<DeepLinkingController>(std::vector<DeepLinkingController::LinkFactory> {});
        IGame::setInstance(&game);
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    }
    ~PushNotificationManagerTest() override
    {
        Logger::setConsole(nullptr);
        IGame::setInstance(nullptr);
        half().reset();
        rt::testing::resetAll();
        rt::NativeExtensionRegistry::clear();
    }
    static AirPushNotification& half() { return AirPushNotification::sharedInstance(); }
    // A start of the application: a fresh extension and manager over the same files.
    std::unique_ptr<PushNotificationManager> start()
    {
        PushNotification::resetForTesting();
        auto manager = std::make_unique<PushNotificationManager>();
        loop.runUntilIdle();
        return manager;
    }
    std::optional<std::string> file(std::string_view key) { return storage->loadText(key); }
    bool printedAny(const std::string& part) const
    {
        for (const auto& line : printed)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<testing::MemoryStorage> storage {std::make_shared<testing::MemoryStorage>()};
    testing::FakeGame game;
    std::vector<std::string> printed;
};

TEST_F(PushNotificationManagerTest, TheFirstStartTracksTheRequestOnceAndEveryStartRegisters)
{
    auto manager = start();
    EXPECT_EQ(manager->token(), std::nullopt);
    manager->registerForPushNotifications();
    EXPECT_EQ(game.events, std::vector<std::string> {"Push notifications requested"});
    EXPECT_EQ(file(PushNotificationManager::HAS_ASKED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY), "OK");
    loop.runUntilIdle();
    EXPECT_EQ(game.events, (std::vector<std::string> {"Push notifications requested", "Push notifications accepted"}));
    const auto token = manager->token();
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, AirPushNotification::tokenText(half().deviceToken()));

    manager = start();
    manager->registerForPushNotifications();
    loop.runUntilIdle();
    EXPECT_EQ(game.events.size(), 2u);
    EXPECT_EQ(half().registrationRequests(), 2);
    EXPECT_EQ(manager->token(), token);
}

TEST_F(PushNotificationManagerTest, ASecondTokenReplacesTheFirstAndNoLogShowsIt)
{
    auto manager = start();
    const std::vector<std::uint8_t> first(32, 0x11);
    const std::vector<std::uint8_t> second(32, 0x22);
    half().didRegisterForRemoteNotificationsWithDeviceToken(first);
    half().didRegisterForRemoteNotificationsWithDeviceToken(second);
    loop.runUntilIdle();
    EXPECT_EQ(manager->token(), AirPushNotification::tokenText(second));
    EXPECT_EQ(game.events, std::vector<std::string> {"Push notifications accepted"});
    EXPECT_TRUE(printedAny("Received push token: sha256:"));
    EXPECT_FALSE(printedAny("11111111"));
    EXPECT_FALSE(printedAny("22222222"));
}

TEST_F(PushNotificationManagerTest, OpenedNotificationsOpenTheirDeepLink)
{
    struct Case {
        const char* name;
        State state;
        rt::Value payload;
        std::optional<std::string> path;
    };
    const rt::Value challenge = rt::Value::object({{"type", "app.challenge"}, {"sender", "12345"}});
    const std::vector<Case> cases = {
        {"a challenge opened from the background", State::Inactive, challenge, "/challenge/12345"},
        {"a challenge while in front", State::Active, challenge, std::nullopt},
        {"a challenge that started the application behind", State::Background, challenge, std::nullopt},
        {"a path before the type", State::Inactive,
            rt::Value::object({{"type", "app.challenge"}, {"sender", "12345"}, {"path", "/shop/coins"}}),
            "/shop/coins"},
        {"a longer challenge kind", State::Inactive,
            rt::Value::object({{"type", "app.challenge.accepted"}, {"sender", "7"}}), "/challenge/7"},
        {"a kind holding the challenge further in", State::Inactive,
            rt::Value::object({{"type", "x.app.challenge"}, {"sender", "7"}}), std::nullopt},
        {"a challenge without a sender", State::Inactive, rt::Value::object({{"type", "app.challenge"}}), std::nullopt},
        {"no payload", State::Inactive, rt::Value::null(), std::nullopt},
    };
    auto manager = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.deepLinks = std::make_shared<DeepLinkingController>(std::vector<DeepLinkingController::LinkFactory> {});
        half().didReceiveRemoteNotificationWithFetchCompletion(c.payload, c.state, nullptr);
        loop.runUntilIdle();
        EXPECT_EQ(game.deepLinks->path(), c.path);
    }
    EXPECT_TRUE(printedAny("Received push notification in foreground with params: "
                           "{\"type\":\"app.challenge\",\"sender\":\"12345\"}"));
    EXPECT_TRUE(printedAny("Received push notification in background with params: {}"));
}

TEST_F(PushNotificationManagerTest, TheLaunchNotificationOpensItsPathOnceStarted)
{
    StarterNotificationChecker::applicationDidFinishLaunching(
        rt::Value::object({{StarterNotificationChecker::LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY,
            rt::Value::object({{"path", "/shop"}})}}));
    auto manager = start();
    EXPECT_EQ(game.deepLinks->path(), "/shop");
}

TEST_F(PushNotificationManagerTest, LocalNotificationsReplaceTheirOwnIdOnly)
{
    auto manager = start();
    const std::int64_t at = static_cast<std::int64_t>(rt::Loop::DEFAULT_MANUAL_WALL_START / 1000) + 3600;
    manager->sendLocalNotification("Come back", at, 0, 1001);
    manager->sendLocalNotification("Your turn", at, 0, 1002);
    manager->sendLocalNotification("Come back now", at, 0, 1001);
    manager->sendLocalNotification("This week", at, PushNotification::RECURRENCE_WEEK);
    manager->sendLocalNotification("Next week", at, PushNotification::RECURRENCE_WEEK);
    std::vector<std::string> bodies;
    for (const auto& n : LocalNotifications::shared().scheduled())
        bodies.push_back(n.alertBody);
    EXPECT_EQ(bodies, (std::vector<std::string> {"Your turn", "Come back now", "Next week"}));
    EXPECT_TRUE(printedAny("Schedule local notification 1001 at timestamp " + std::to_string(at)
        + " with recurrence type 0 and message: Come back"));

    manager->cancelLocalNotification(0);
    manager->cancelLocalNotification(1001);
    ASSERT_EQ(LocalNotifications::shared().scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::shared().scheduled()[0].alertBody, "Your turn");
    EXPECT_TRUE(printedAny("Cancel local notification 1001"));

    manager->setBadgeNumberValue(4);
    EXPECT_EQ(half().badgeNumber(), 4);
}

} // namespace
} // namespace brimble
