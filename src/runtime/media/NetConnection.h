#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <cstddef>
#include <memory>

namespace rt {

// A connection for network streams. Only progressive download is offered: connect(nullptr),
// with no server in between; a stream then fetches its URL itself.
class NetConnection : public EventDispatcher {
public:
    static std::shared_ptr<NetConnection> create() { return std::make_shared<NetConnection>(); }

    void connect(std::nullptr_t) { _connected = true; }
    void close() { _connected = false; }
    bool connected() const { return _connected; }

private:
    bool _connected {false};
};

} // namespace rt
