#pragma once

#include "runtime/net/DatagramSocket.h"

#include <memory>
#include <vector>

namespace brimble::testing {

// `count` distinct UDP ports of the loopback interface that nobody listened on a moment ago:
// the system's picks, let go again.
inline std::vector<int> freeLoopbackUdpPorts(int count)
{
    std::vector<std::shared_ptr<rt::DatagramSocket>> held;
    std::vector<int> ports;
    for (int i = 0; i < count; ++i) {
        held.push_back(rt::DatagramSocket::create());
        held.back()->bind(0, "127.0.0.1");
        ports.push_back(held.back()->localPort());
    }
    return ports;
}

} // namespace brimble::testing
