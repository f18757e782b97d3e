// The simulated iPhone's notifications as the program sets them up, against the local servers:
// the token the game keeps reaches the push gateway's control call, and a challenge pushed to it
// and opened from the background opens the challenge; no log line shows the token.
#include "shell/SimulatedPhone.h"

#include "core/log/Logger.h"
#include "logic/controller/DeepLinkingController.h"
#include "platform/PushNotificationManager.h"
#include "platform/native/PushNotification.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/MemoryStorage.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Sets up the simulated phone against the shared development server and collects both logs in one
// list. Nearly all it touches is process-wide, so the destructor has to undo what the constructor
// installs.
class PushJourney : public ::testing::Test {
protected:
    PushJourney()
        : server(testing::DevServer::shared())
    {
        // mkdtemp writes the unique name over the X characters in place, so it needs this string's
        // own writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-push-journey-XXXXXX").string();
        EXPECT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        game.storage = storage;
        game.deepLinks = std::make_shared<DeepLinkingController>(std::vector<DeepLinkingController::LinkFactory> {});
        IGame::setInstance(&game);
        native::AirPushNotification::sharedInstance().reset();
        PushNotification::resetForTesting();
        Settings settings;
        settings.sdkUrl = server.url("sdk");
        settings.deviceDir = dir.string();
        // Comes after the profile, the game instance and the resets, so that the phone is set up
        // on a known state. The log sinks follow it, and collect only what is printed from then
        // on.
        setUpSimulatedPhone(settings, true);
        // The device log after the program's own filter, and the game's log, as the console prints them.
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
        Logger::setConsole([this](const std::string& line) { traced.push_back(line); });
    }
    ~PushJourney() override
    {
        // Both sinks hold this fixture's address, so they go first: a line logged during the rest
        // of the clean-up would otherwise still be sent here.
        rt::Trace::setSink(nullptr);
        Logger::setConsole(nullptr);
        PushNotification::resetForTesting();
        native::AirPushNotification::sharedInstance().reset();
        native::SimulatedDevice::reset();
        rt::NativeExtensionRegistry::clear();
        rt::Trace::setFilter(nullptr);
        // The game is a member and dies with the fixture, so the global pointer to it must be
        // cleared before that.
        IGame::setInstance(nullptr);
        rt::Capabilities::useProfile("Desktop");
        rt::URLRequestDefaults::setCAFile("");
        std::filesystem::remove_all(dir);
    }

    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    std::filesystem::path dir;
    std::shared_ptr<testing::MemoryStorage> storage {std::make_shared<testing::MemoryStorage>()};
    testing::FakeGame game;
    std::vector<std::string> traced;
};

TEST_F(PushJourney, AChallengeOpenedFromTheBackgroundOpensItsPage)
{
    PushNotificationManager manager;
    manager.registerForPushNotifications();
    // The token arrives in a later loop turn. It is read only after this wait, since dereferencing
    // it earlier would be undefined.
    ASSERT_TRUE(loop->runUntil([&] { return manager.token().has_value(); }));
    const std::string token = *manager.token();
    // Nothing is pushed before the phone is asking the gateway for messages.
    ASSERT_TRUE(loop->runUntil([] { return native::AirPushNotification::sharedInstance().polling(); }));

    // In front: only logged.
    nlohmann::ordered_json challenge = {{"type", "app.challenge"}, {"sender", "12345"}};
    // The payload is the same in both pushes; only the state differs. That makes the state alone
    // responsible for the different outcome.
    server.control("POST", "/push",
        nlohmann::ordered_json({{"token", token}, {"payload", challenge}, {"state", "active"}}).dump());
    ASSERT_TRUE(loop->runUntil([&] {
        for (const auto& line : traced)
            if (line.find("Received push notification in foreground") != std::string::npos)
                return true;
        return false;
    }));
    // The log line proves that the push has been handled, so an empty path here means it was left
    // unopened and not that it is still on its way.
    EXPECT_EQ(game.deepLinks->path(), std::nullopt);

    server.control("POST", "/push",
        nlohmann::ordered_json({{"token", token}, {"payload", challenge}, {"state", "inactive"}}).dump());
    // The sender in the payload becomes the last part of the path.
    ASSERT_TRUE(loop->runUntil([&] { return game.deepLinks->path().has_value(); }));
    EXPECT_EQ(game.deepLinks->path(), "/challenge/12345");

    // The token's digits are in no line the program printed.
    const std::string digits = token.substr(1, 8);
    // Eight characters from the second one on are enough to catch a line that quotes the token
    // only in part.
    for (const auto& line : traced)
        EXPECT_EQ(line.find(digits), std::string::npos) << line;
    // Comparing the whole list also shows that neither push added an event of its own.
    EXPECT_EQ(game.events, (std::vector<std::string> {"Push notifications requested", "Push notifications accepted"}));
}

} // namespace
} // namespace brimble
