/*
 * Checks how the default route is read from route table text, and what the host's real interface
 * list looks like. The first test depends on nothing outside its own table; the second needs a
 * machine with a loopback interface.
 */
#include "runtime/net/NetworkInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkInfoTest, TheDefaultRouteIsTheUpRouteToEverywhere)
{
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        const char* route;
    };
    // Flags are hexadecimal bits: 1 is up, 2 is gateway. So 0003 counts, while 0002 is a route
    // that is down, though its destination is 00000000.
    for (const Case& c : {
             Case {"default",
                 std::string(header) + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                     + "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
                 "wlan0"},
             Case {"down route", std::string(header) + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
                 ""},
             Case {"none", std::string(header), ""},
             Case {"malformed",
                 std::string(header) + "eth0 00000000\ngarbage\n" + "x\t00000000\t0\tzz\t0\t0\t0\t00000000\n", ""},
             Case {"empty", "", ""},
         })
        EXPECT_EQ(rt::NetworkInfo::parseDefaultRoute(c.table), c.route) << c.name;
}

TEST(NetworkInfoTest, TheSystemListHasNoLoopbackAndFormsItsAddresses)
{
    bool sawLoopback = false;
    for (const auto& r : rt::NetworkInfo::listAll())
        sawLoopback = sawLoopback || r.loopback;
    EXPECT_TRUE(sawLoopback);
    for (const auto& r : rt::NetworkInfo::findInterfaces()) {
        EXPECT_FALSE(r.loopback) << r.name;
        // Six two-digit bytes and five colons make 17 characters.
        EXPECT_TRUE(r.hardwareAddress.empty() || r.hardwareAddress.size() == 17) << r.hardwareAddress;
    }
}

} // namespace
