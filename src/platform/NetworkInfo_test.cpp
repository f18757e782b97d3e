/*
 * Follows the Wi-Fi flag through activations with a simulated network source, and checks that each
 * change logs one line.
 */
#include "platform/NetworkInfo.h"

#include "core/log/Logger.h"
#include "platform/native/AirNetworkInfo.h"
#include "platform/native/halves/AirNetworkInfo.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(NetworkInfoServiceTest, TheWifiAnswerChangesOnActivationWithOneLogLine)
{
    rt::testing::ManualLoop loop;
    rt::Capabilities::useProfile("iPhone5");
    native::AirNetworkInfo::registerHalf();
    std::string route = "wlan0";
    rt::NetworkInterface wlan;
    wlan.name = wlan.displayName = "wlan0";
    wlan.hasIPv4 = true;
    // The second function captures `route` by reference, so clearing the string later takes the
    // device off the network without installing a new source.
    native::AirNetworkInfo::setSourceForTesting(
        {[wlan] { return std::vector<rt::NetworkInterface> {wlan}; }, [&route] { return route; }});
    std::vector<std::string> lines;
    Logger::setConsole([&lines](const std::string& line) { lines.push_back(line); });
    {
        NetworkInfo network;
        EXPECT_TRUE(network.isOnWifi());
        route.clear();
        EXPECT_TRUE(network.isOnWifi()); // cached until the next activation
        EXPECT_FALSE(network.isConnected());
        rt::NativeApplication::instance().activate();
        EXPECT_FALSE(network.isOnWifi());
        // The state has not changed since the last activation, so this one must add no log line.
        rt::NativeApplication::instance().activate();
    }
    // The block above has destroyed the object; its weak pointer no longer locks, so the listener
    // does nothing.
    rt::NativeApplication::instance().activate(); // gone: nothing runs
    std::vector<std::string> wifi;
    for (const auto& l : lines)
        if (l.find("NetworkInfo") != std::string::npos)
            wifi.push_back(l);
    // Three activations and one construction leave just two lines: the move onto Wi-Fi at
    // construction and the loss at the first activation.
    EXPECT_EQ(wifi,
        (std::vector<std::string> {
            "[Info] - NetworkInfo - Device is now on Wifi", "[Info] - NetworkInfo - Device is not on Wifi anymore"}));
    Logger::resetForTesting();
    // The source refers to the local `route`, so it must be replaced before this test returns.
    native::AirNetworkInfo::setSourceForTesting({});
    AirNetworkInfo::resetForTesting();
    rt::NativeExtensionRegistry::clear();
    rt::Capabilities::useProfile("Desktop");
}

} // namespace
} // namespace brimble
