#pragma once

// Stand-in of the data proxies' base, kept to the operations the start-up calls.

#include <functional>
#include <vector>

namespace brimble {

class AbstractProxy {
public:
    using Listener = std::function<void()>;

    AbstractProxy() = default;
    virtual ~AbstractProxy() = default;
    AbstractProxy(const AbstractProxy&) = delete;
    AbstractProxy& operator=(const AbstractProxy&) = delete;

    // Called whenever the proxy's data changes.
    void addListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    // The number of listeners registered on the proxy.
    int getCount() const { return static_cast<int>(_listeners.size()); }
    // Empties the proxy's data; listeners stay registered.
    virtual void purge() { ++_purges; }
    int purges() const { return _purges; }

protected:
    void notify()
    {
        // Over a copy: a listener may register another.
        auto listeners = _listeners;
        for (auto& listener : listeners) {
            if (listener)
                listener();
        }
    }

private:
    std::vector<Listener> _listeners;
    int _purges {0};
};

} // namespace brimble
