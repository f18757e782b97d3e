/*
 * Runs the network-info class against its real native half, which is fed a made-up interface list
 * and default route instead of the machine's own. The simulated device says which interface is
 * cellular and, where needed, which is Wi-Fi; the half turns list and route into records, and the
 * class answers from those. The fixture selects an iPhone profile, because other profiles bypass
 * the half, which the last test checks.
 */
#include "platform/native/AirNetworkInfo.h"

#include "platform/native/halves/AirNetworkInfo.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using native::SimulatedDevice;

// Only "lo" is marked as loopback. The display name equals the name, and the hardware address is
// empty unless given.
rt::NetworkInterface iface(const char* name, bool ipv4, const char* mac = "")
{
    rt::NetworkInterface i;
    i.name = i.displayName = name;
    i.mtu = 1500;
    i.hasIPv4 = ipv4;
    i.hardwareAddress = mac;
    i.loopback = std::string(name) == "lo";
    return i;
}

class AirNetworkInfoTest : public ::testing::Test {
protected:
    // Registration comes before the first networkInfo() call, as the object creates its context
    // once, in its constructor.
    void SetUp() override
    {
        rt::Capabilities::useProfile("iPhone5");
        SimulatedDevice::reset();
        native::AirNetworkInfo::registerHalf();
    }
    void TearDown() override
    {
        // Source, singleton, device, registry and profile are global state, so each is put back
        // for the next test.
        native::AirNetworkInfo::setSourceForTesting({});
        AirNetworkInfo::resetForTesting();
        SimulatedDevice::reset();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }
    void use(std::vector<rt::NetworkInterface> list, std::string route)
    {
        // List and route are captured by value, so the source stays valid after the caller's
        // variables are gone.
        native::AirNetworkInfo::setSourceForTesting({[list] { return list; }, [route] { return route; }});
    }

    rt::testing::ManualLoop loop;
};

TEST_F(AirNetworkInfoTest, TheRouteDecidesConnectionAndWifi)
{
    SimulatedDevice::current().cellularInterface = "wwan0";
    struct Case {
        const char* name;
        std::vector<rt::NetworkInterface> list;
        const char* route;
        bool connected;
        bool wifi;
        // The phone's Wi-Fi by name; none: the default route's.
        const char* wifiInterface = "";
    };
    // All four interfaces are up with an IPv4 address, so in the cases using this list the route
    // alone makes the difference.
    const std::vector<rt::NetworkInterface> both {
        iface("lo", true), iface("wlan0", true, "AA:BB:CC:DD:EE:01"), iface("wwan0", true), iface("tun0", true)};
    // A route to wlan0 means connected over Wi-Fi, one to wwan0 connected without it. In "wifi
    // without IPv4" the route names wlan0, but an interface without an address is not active. The
    // empty list counts as connected, yet not as Wi-Fi.
    for (const Case& c : {
             Case {"on wifi", both, "wlan0", true, true},
             Case {"on cellular", both, "wwan0", true, false},
             Case {"airplane", both, "", false, false},
             Case {"wifi without IPv4", {iface("wlan0", false), iface("wwan0", false)}, "wlan0", false, false},
             Case {"empty list", {}, "", true, false},
             // Wi-Fi named, up and addressed, but the route goes out another way: it carries
             // nothing, and the route's own interface is not one the phone has.
             Case {"wifi off the route", {iface("wlan0", true), iface("eth0", true)}, "eth0", false, false, "wlan0"},
             Case {"wifi on the route", {iface("wlan0", true), iface("eth0", true)}, "wlan0", true, true, "wlan0"},
         }) {
        SimulatedDevice::current().wifiInterface = c.wifiInterface;
        // The singleton stays the same over all cases; the half reads the new source at the next
        // question.
        use(c.list, c.route);
        EXPECT_EQ(AirNetworkInfo::networkInfo().isConnected(), c.connected) << c.name;
        EXPECT_EQ(AirNetworkInfo::networkInfo().isConnectedWithWIFI(), c.wifi) << c.name;
    }
}

TEST_F(AirNetworkInfoTest, RecordsAreNamedAsOnTheDeviceAndKeepTheirOwnValues)
{
    SimulatedDevice::current().wifiInterface = "wlan0";
    SimulatedDevice::current().cellularInterface = "wwan0";
    rt::NetworkInterface noMtu = iface("wwan0", true);
    // A negative MTU plays the value that could not be obtained; the record is expected to show 0.
    noMtu.mtu = -1;
    use({iface("lo", true), iface("wlan0", true, "AA:BB:CC:DD:EE:01"), noMtu, iface("tun0", true)}, "wlan0");
    auto records = AirNetworkInfo::networkInfo().findInterfaces();
    // Records keep the order of the list, which the indexes below rely on.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].active()); // the loopback never is
    EXPECT_EQ(records[1].name(), "en0");
    EXPECT_TRUE(records[1].active());
    EXPECT_EQ(records[1].hardwareAddress(), "AA:BB:CC:DD:EE:01");
    // The cellular interface wwan0 gets its device name pdp_ip0, as wlan0 becomes en0 above. It is
    // up and addressed but off the route, so it is inactive.
    EXPECT_EQ(records[2].name(), "pdp_ip0");
    EXPECT_FALSE(records[2].active());
    EXPECT_EQ(records[2].mtu(), 0); // not obtained: coerced
    EXPECT_EQ(records[2].hardwareAddress(), "");
    // The tunnel has an address as well, but the route leaves through wlan0.
    EXPECT_FALSE(records[3].active());
    // A second listing starts anew.
    use({iface("wlan0", true)}, "");
    records = AirNetworkInfo::networkInfo().findInterfaces();
    ASSERT_EQ(records.size(), 1u);
    // The same interface was active in the first listing; with the route gone it no longer is.
    EXPECT_FALSE(records[0].active());
}

TEST_F(AirNetworkInfoTest, OffAppleDevicesTheRuntimeListServes)
{
    int calls = 0;
    // Counts how often the half asks for its interface list.
    native::AirNetworkInfo::setSourceForTesting({[&calls] {
                                                     ++calls;
                                                     return std::vector<rt::NetworkInterface> {};
                                                 },
        [] { return std::string(); }});
    rt::Capabilities::useProfile("Android");
    // The answers are ignored because they depend on the real interfaces of the machine running
    // the test; what matters is that the half's source stays untouched.
    AirNetworkInfo::networkInfo().isConnected();
    AirNetworkInfo::networkInfo().isConnectedWithWIFI();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace brimble
