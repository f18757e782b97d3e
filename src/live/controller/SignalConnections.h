#pragma once

// The signal listeners one live view or controller has added, so that it can take every one of
// them back at once. Each listener runs only while the connections are open: after `clear` (which
// the owner calls from its dispose and its destructor) nothing reaches the owner, even from a
// signal that still holds a copy of the listener.

#include "async/IOnceSignal.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brimble {

class SignalConnections {
public:
    SignalConnections() = default;
    SignalConnections(const SignalConnections&) = delete;
    SignalConnections& operator=(const SignalConnections&) = delete;
    ~SignalConnections() { clear(); }

    // The signal must outlive these connections or be cleared first; owners hold what they listen to.
    template<typename... A, typename F> void add(ISignal<A...>& signal, F&& f)
    {
        auto ref = Listener<A...>::create(guard<A...>(std::forward<F>(f)));
        signal.add(ref);
        _removers.push_back([&signal, ref] { signal.remove(ref); });
    }
    template<typename... A, typename F> void addOnce(IOnceSignal<A...>& signal, F&& f)
    {
        auto ref = Listener<A...>::create(guard<A...>(std::forward<F>(f)));
        signal.addOnce(ref);
        _removers.push_back([&signal, ref] { signal.remove(ref); });
    }
    void clear()
    {
        *_open = false;
        _open = std::make_shared<bool>(true);
        auto removers = std::move(_removers);
        _removers.clear();
        for (auto& remove : removers)
            remove();
    }
    bool empty() const { return _removers.empty(); }

private:
    template<typename... A, typename F> auto guard(F&& f)
    {
        std::weak_ptr<bool> open = _open;
        return [open, f = std::forward<F>(f)](const A&... values) {
            auto alive = open.lock();
            if (!alive || !*alive)
                return;
            if constexpr (std::is_invocable_v<F&, const A&...>)
                f(values...);
            else
                f();
        };
    }

    std::shared_ptr<bool> _open {std::make_shared<bool>(true)};
    std::vector<std::function<void()>> _removers;
};

} // namespace brimble
