#pragma once

#include "async/ISlot.h"
#include "async/Listener.h"
#include "runtime/values/Error.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

namespace detail {
template<typename... Args> class SignalCore;
}

// A listener registered on a signal, with its once-kind and enabled flag.
template<typename... Args> class Slot final : public ISlot {
public:
    using ListenerRef = typename Listener<Args...>::Ref;
    using SignalRef = std::weak_ptr<detail::SignalCore<Args...>>;

    Slot(ListenerRef listener, SignalRef signal, bool once = false, int priority = 0)
        : _once(once)
        , _priority(priority)
        , _signal(std::move(signal))
        , _listener(std::move(listener))
    {
        verifyListener(_listener);
    }

    // Calls the listener with the values (and the params, when it takes them). A once-slot leaves
    // its signal first, so that the listener may add itself again.
    void execute(const Args&... values)
    {
        if (!_enabled)
            return;
        if (_once)
            remove();
        if (_listener->expired()) {
            remove();
            return;
        }
        // The listener may remove this slot and drop the last reference to it.
        auto listener = _listener;
        listener->call(_params, values...);
    }

    const ListenerRef& listener() const { return _listener; }
    void setListener(ListenerRef listener)
    {
        if (!listener)
            throw rt::ArgumentError("Given listener is null.\nDid you want to set enabled to false instead?");
        verifyListener(listener);
        _listener = std::move(listener);
    }

    bool once() const override { return _once; }
    int priority() const override { return _priority; }
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }
    const std::vector<rt::Value>& params() const override { return _params; }
    void setParams(std::vector<rt::Value> params) override { _params = std::move(params); }

    void remove() override
    {
        if (auto signal = _signal.lock())
            signal->remove(_listener);
    }

    std::string toString() const override
    {
        return "[Slot listener: function Function() {}, once: " + std::string(_once ? "true" : "false")
            + ", priority: " + std::to_string(_priority) + ", enabled: " + (_enabled ? "true" : "false") + "]";
    }

private:
    void verifyListener(const ListenerRef& listener) const
    {
        if (!listener)
            throw rt::ArgumentError("Given listener is null.");
        // Only a slot made without any signal fails here; one whose signal has since gone is fine.
        if (!_signal.owner_before(SignalRef {}) && !SignalRef {}.owner_before(_signal))
            throw rt::Error("Internal signal reference has not been set yet.");
    }

    bool _enabled {true};
    bool _once {false};
    int _priority {0};
    SignalRef _signal;
    ListenerRef _listener;
    std::vector<rt::Value> _params;
};

} // namespace brimble
