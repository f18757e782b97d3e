#pragma once

#include "core/seams/ILocalDiscovery.h"

#include <functional>
#include <string>

namespace brimble {

class AirMultiPeerConnectivityEvent;

// Nearby discovery through the nearby-player extension. The found-peer callback lasts until
// discovery stops: the next search needs it set again.
class MobileLocalDiscoveryManager : public ILocalDiscovery {
public:
    static constexpr const char* TAG = "[AirMultiPeerConnectivity]";

    MobileLocalDiscoveryManager() = default;
    ~MobileLocalDiscoveryManager() override;

    bool isSupported() override;
    void startAssistant(const std::string& serviceType, const std::string& peerName) override;
    void stopAssistant() override;
    void startDiscovery(const std::string& serviceType, const std::string& peerName) override;
    void stopDiscovery() override;
    void setFoundPeerCallback(std::function<void(const std::string& peerId)> callback) override;
    virtual void onPeerFound(AirMultiPeerConnectivityEvent& event);

private:
    void stopListening();

    std::function<void(const std::string&)> _callback;
    bool _listening {false};
};

} // namespace brimble
