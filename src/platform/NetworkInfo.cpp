/*
 * Answers connection questions from the network extension and keeps a Wi-Fi flag that is refreshed
 * on activation.
 */
#include "platform/NetworkInfo.h"

#include "core/log/Logger.h"
#include "platform/native/AirNetworkInfo.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/NativeApplication.h"

namespace brimble {

NetworkInfo::NetworkInfo()
{
    updateWifiStatus();
    rt::NativeApplication::instance().addEventListener(
        rt::Event::ACTIVATE, std::weak_ptr<bool>(_alive), [this, alive = std::weak_ptr<bool>(_alive)] {
            // The weak pointer fails to lock once the object is destroyed, so a late activation
            // never touches a dead `this`.
            if (alive.lock())
                updateWifiStatus();
        });
}

NetworkInfo::~NetworkInfo() = default;

bool NetworkInfo::isConnected()
{
    return AirNetworkInfo::networkInfo().isConnected();
}

void NetworkInfo::updateWifiStatus()
{
    bool onWifi = AirNetworkInfo::networkInfo().isConnectedWithWIFI();
    // Only a change is logged; starting off Wi-Fi matches the initial false and logs nothing.
    if (onWifi == _isOnWifi)
        return;
    Logger::info("NetworkInfo", onWifi ? "Device is now on Wifi" : "Device is not on Wifi anymore");
    _isOnWifi = onWifi;
}

} // namespace brimble
