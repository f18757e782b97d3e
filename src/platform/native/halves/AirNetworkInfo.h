#pragma once

#include "runtime/net/NetworkInfo.h"
#include "runtime/values/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace brimble::native {

// The network-info extension's native half. The interfaces come from the system (or a test's
// source); the interface the simulated device has on Wi-Fi is reported as "en0" and its cellular
// one as "pdp_ip0". An interface is active when it carries the default route: "en0" when the
// route goes out on the Wi-Fi interface, "pdp_ip0" when it goes out on the cellular one; no other
// ever is.
class AirNetworkInfo {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirNetworkInfo";

    struct Source {
        std::function<std::vector<rt::NetworkInterface>()> interfaces;
        std::function<std::string()> defaultRoute;
    };

    static void registerHalf();
    // Null functions restore the system's.
    static void setSourceForTesting(Source source);
    // The records "getInterfaces" answers, each an object of the five constructor values.
    static std::vector<rt::Value> listInterfaces();
};

} // namespace brimble::native
