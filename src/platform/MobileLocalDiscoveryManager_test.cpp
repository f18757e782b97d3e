/*
 * Runs the manager against the real native half, with a second instance of that half playing the
 * other device over loopback UDP ports. The fixture gives both the same ports and captures the log
 * lines, which the tests compare with what the manager prints. Time moves through the manual loop,
 * so waiting for a peer means pumping that loop in rounds.
 */
#include "platform/MobileLocalDiscoveryManager.h"

#include "core/log/Logger.h"
#include "platform/native/AirMultiPeerConnectivity.h"
#include "platform/native/halves/AirMultiPeerConnectivity.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/FreePorts.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class MobileLocalDiscoveryManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::Capabilities::useProfile("iPhone5");
        // The real half, on ports of this test's own.
        std::vector<int> ports = testing::freeLoopbackUdpPorts(2);
        // Ports go in before any discovery starts, and `other` gets the same two so that the
        // instances can find each other.
        native::AirMultiPeerConnectivity::shared().setPorts(ports);
        native::AirMultiPeerConnectivity::registerHalf();
        // The other device, announcing itself.
        other.setPorts(ports);
    }
    void TearDown() override
    {
        native::AirMultiPeerConnectivity::shared().reset();
        rt::NativeExtensionRegistry::clear();
        rt::testing::resetAll();
    }
    // Makes up to 24 rounds, each running the loop until the condition holds or its limit of 50 is
    // reached, then advancing it by 250. False means the condition never held.
    bool waitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 24; ++i) {
            if (loop->runUntil(done, 50))
                return true;
            loop.advance(250);
        }
        return false;
    }

    rt::testing::ManualLoop loop;
    // The second device only announces itself, so its callback for found peers does nothing.
    native::AirMultiPeerConnectivity other {[](const std::string&, const std::string&) {}};
    std::vector<std::string> printed;
};

TEST_F(MobileLocalDiscoveryManagerTest, FoundPeersReachTheCallbackOnceUntilDiscoveryStops)
{
    MobileLocalDiscoveryManager manager;
    EXPECT_TRUE(manager.isSupported());
    EXPECT_EQ(printed.back(), "[Info] - MobileLocalDiscoveryManager.isSupported = true");
    std::vector<std::string> found;
    auto callback = [&found](const std::string& peer) { found.push_back(peer); };
    manager.setFoundPeerCallback(callback);
    // Set twice on purpose: the second call must replace the callback without adding a second
    // listener, or "player-42" could be found twice.
    manager.setFoundPeerCallback(callback);
    manager.startAssistant("brimdiscovery", "me-1");
    manager.startDiscovery("brimdiscovery", "me-1");
    EXPECT_EQ(printed.back(), "[Info] - [AirMultiPeerConnectivity] - Starting dicovery");
    other.startAssistant(std::string("brimdiscovery"), std::string("player-42"));
    ASSERT_TRUE(waitFor([&] { return !found.empty(); }));
    // A condition that never holds uses up all 24 rounds, which gives a repeated report time to
    // show before the exact comparison.
    waitFor([] { return false; });
    EXPECT_EQ(found, (std::vector<std::string> {"player-42"}));

    // Stopped and started again without setting the callback: nothing reaches the game.
    manager.stopDiscovery();
    EXPECT_EQ(printed.back(), "[Info] - [AirMultiPeerConnectivity] - Stopping discovery");
    // The other device is still announcing, so an empty list after the wait shows that
    // stopDiscovery dropped the callback.
    found.clear();
    manager.startDiscovery("brimdiscovery", "me-1");
    waitFor([] { return false; });
    EXPECT_TRUE(found.empty());
    manager.stopAssistant();
    EXPECT_EQ(printed.back(), "[Info] - [AirMultiPeerConnectivity] - Stopping assistant");
}

TEST_F(MobileLocalDiscoveryManagerTest, OffDeviceNothingIsSupported)
{
    // Replaces the iPhone profile from SetUp, while the half stays registered.
    rt::Capabilities::useProfile("Desktop");
    MobileLocalDiscoveryManager manager;
    EXPECT_FALSE(manager.isSupported());
    // Clearing a callback that was never set is harmless: stopListening returns at once when not
    // listening.
    manager.setFoundPeerCallback(nullptr);
    manager.startDiscovery("brimdiscovery", "me");
    EXPECT_FALSE(native::AirMultiPeerConnectivity::shared().discovering());
}

} // namespace
} // namespace brimble
