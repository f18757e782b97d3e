#pragma once

#include "runtime/extension/NativeExtension.h"

#include <atomic>
#include <memory>

namespace brimble::native {

// The context a native half sends its statuses to: the newest one its context initializer was
// given. Written on the script thread and read from any thread the platform answers on, so it is
// held atomically; it keeps the context weakly, so a disposed context is not kept alive.
class KeptContext {
public:
    void keep(const std::shared_ptr<rt::NativeContext>& context) { _context.store(context); }
    std::shared_ptr<rt::NativeContext> get() const { return _context.load().lock(); }

private:
    std::atomic<std::weak_ptr<rt::NativeContext>> _context;
};

} // namespace brimble::native
