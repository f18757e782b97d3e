#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One network interface of the system, as the runtime lists them.
struct NetworkInterface {
    std::string name;
    std::string displayName;
    int mtu {-1};
    // Up, running and holding an address.
    bool active {false};
    // "AA:BB:CC:DD:EE:FF"; empty when the interface has no link-layer address.
    std::string hardwareAddress;
    bool hasIPv4 {false};
    bool loopback {false};
};

// The system's network interfaces (getifaddrs, SIOCGIFMTU) and its default route
// (/proc/net/route).
class NetworkInfo {
public:
    // Every interface but the loopback ones, in the order the system lists them.
    static std::vector<NetworkInterface> findInterfaces();
    // All of them, loopback included.
    static std::vector<NetworkInterface> listAll();
    // The interface of the IPv4 default route; empty when there is none.
    static std::string defaultRouteInterface();
    // The same read from the text of /proc/net/route; malformed lines are skipped.
    static std::string parseDefaultRoute(std::string_view procNetRoute);
};

} // namespace rt
