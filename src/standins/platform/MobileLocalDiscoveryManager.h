// Stand-in of the nearby-player discovery, kept to the operations the start-up calls.
#pragma once

#include "platform/ILocalDiscovery.h"

namespace brimble {

// This program has no nearby-device radio: discovery is not supported and advertising does nothing.
class MobileLocalDiscoveryManager : public ILocalDiscovery {
public:
    MobileLocalDiscoveryManager() = default;

    bool isSupported() override { return false; }
    void startAssistant(const std::string&, const std::string&) override { }
    void stopAssistant() override { }
};

} // namespace brimble
