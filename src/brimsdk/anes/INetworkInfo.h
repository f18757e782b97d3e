#pragma once

#include "runtime/loop/EventDispatcher.h"

namespace brim {

// The device's network state; implementations announce changes as events.
class INetworkInfo : public rt::EventDispatcher {
public:
    // Whether the device has a network connection now.
    virtual bool isConnected() = 0;
    // Whether that connection is Wi-Fi.
    virtual bool isOnWifi() = 0;
};

} // namespace brim
