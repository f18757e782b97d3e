#pragma once

#include <string>

namespace brimble {

// Advertising this player to nearby devices, so that players in the same room can find each other.
class ILocalDiscovery {
public:
    virtual ~ILocalDiscovery() = default;

    // Whether the device can advertise at all.
    virtual bool isSupported() = 0;
    // Starts advertising `peerName` under the service type; a running advertisement is replaced.
    virtual void startAssistant(const std::string& serviceType, const std::string& peerName) = 0;
    // Stops advertising; nothing happens when none runs.
    virtual void stopAssistant() = 0;
};

} // namespace brimble
