// Stand-in of the nearby-player discovery, kept to the operations the start-up and the challenge
// flow call.
#pragma once

#include "platform/ILocalDiscovery.h"

#include <utility>

namespace brimble {

// This program has no nearby-device radio: advertising is not supported and does nothing, and a
// search runs until stopped without finding anyone, so the nearby-players screen stays empty.
class MobileLocalDiscoveryManager : public ILocalDiscovery {
public:
    MobileLocalDiscoveryManager() = default;

    bool isSupported() override { return false; }
    void startAssistant(const std::string&, const std::string&) override { }
    void stopAssistant() override { }

    void setFoundPeerCallback(std::function<void(const std::string&)> callback) override
    {
        _foundPeer = std::move(callback);
    }
    void startDiscovery(const std::string&, const std::string&) override { _discovering = true; }
    void stopDiscovery() override { _discovering = false; }
    bool isDiscovering() const { return _discovering; }

private:
    std::function<void(const std::string&)> _foundPeer;
    bool _discovering {false};
};

} // namespace brimble
