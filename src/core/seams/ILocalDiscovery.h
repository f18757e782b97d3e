#pragma once

#include <functional>
#include <string>

namespace brimble {

// Advertising this player to nearby devices and finding the players around, so that players in the
// same room can challenge each other.
class ILocalDiscovery {
public:
    virtual ~ILocalDiscovery() = default;

    // Whether the device can advertise and look for players at all.
    virtual bool isSupported() = 0;
    // Starts advertising `peerName` under the service type; a running advertisement is replaced.
    virtual void startAssistant(const std::string& serviceType, const std::string& peerName) = 0;
    // Stops advertising; nothing happens when none runs.
    virtual void stopAssistant() = 0;
    // Looks for nearby players of the same service type; each one found is reported to the
    // found-peer callback with the name it advertises.
    virtual void startDiscovery(const std::string& serviceType, const std::string& peerName) = 0;
    // Stops looking; nothing happens when no search runs.
    virtual void stopDiscovery() = 0;
    // The callback for each player found; empty removes it.
    virtual void setFoundPeerCallback(std::function<void(const std::string& peerId)> callback) = 0;
};

} // namespace brimble
