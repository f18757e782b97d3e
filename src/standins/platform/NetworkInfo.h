// Stand-in of the network-status service, kept to the operations the start-up calls.
#pragma once

#include "brimsdk/anes/INetworkInfo.h"

namespace brimble {

// Always connected, over a link that limits nothing (reported as Wi-Fi): this program has no
// network-status extension to ask, and a request that cannot go out fails on its own.
class NetworkInfo : public brim::INetworkInfo {
public:
    NetworkInfo() = default;

    bool isConnected() override { return true; }
    bool isOnWifi() override { return true; }
};

} // namespace brimble
