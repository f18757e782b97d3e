#pragma once

#include "platform/native/NativeNetworkInterface.h"

#include <memory>
#include <vector>

namespace rt {
class ExtensionContext;
}

namespace brimble {

// The network-info extension: whether the device has an internet connection and whether it is
// Wi-Fi. On Apple devices from the native half's interface list, elsewhere from the runtime's.
class AirNetworkInfo {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirNetworkInfo";

    static AirNetworkInfo& networkInfo();
    ~AirNetworkInfo();

    bool isConnected();
    bool isConnectedWithWIFI();
    std::vector<NativeNetworkInterface> findInterfaces();
    bool useNativeExtension() const;

    static void resetForTesting();

private:
    AirNetworkInfo();
    bool hasNativeActiveConnection();
    bool isNativeConnectedWithWIFI();
    bool hasActiveConnection();
    bool isNotNativeConnectedWithWIFI();

    std::shared_ptr<rt::ExtensionContext> _extContext;
};

} // namespace brimble
