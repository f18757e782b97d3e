#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class KeyboardEvent;
class Loop;
using TimerId = std::uint32_t;
} // namespace rt

namespace brimble {

// Everything a screen has registered with others: listeners, the device's back key, loop timers,
// and its clips and fields enrolled with a clock or a counter. One release undoes them all, newest
// first, so that a screen leaving the stage leaves nothing armed behind it and nothing has to be
// re-armed by hand; destruction releases too.
//
// A listener held here never runs once released, not even later in a dispatch already under way.
// Its target is kept alive until then, so a listener stays heard as long as the holder wants it.
class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { release(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Throws rt::ArgumentError for a null target, before anything is held.
    template<rt::detail::ListenerFunction F>
    void listen(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view type, F&& fn,
        bool useCapture = false, int priority = 0)
    {
        if (!target)
            throw rt::ArgumentError("a listener for " + std::string(type) + " needs a target");
        auto token = std::make_shared<char>();
        const rt::ListenerId id = target->addEventListener(
            type, std::weak_ptr<const void>(token), std::forward<F>(fn), useCapture, priority);
        hold(std::move(token), target.get(), type,
            [target, type = std::string(type), id, useCapture] { target->removeEventListener(type, id, useCapture); });
    }
    // The same on a dispatcher that outlives every screen (the application, a singleton).
    template<rt::detail::ListenerFunction F>
    void listen(rt::EventDispatcher& target, std::string_view type, F&& fn, bool useCapture = false, int priority = 0)
    {
        auto token = std::make_shared<char>();
        const rt::ListenerId id = target.addEventListener(
            type, std::weak_ptr<const void>(token), std::forward<F>(fn), useCapture, priority);
        hold(std::move(token), &target, type,
            [&target, type = std::string(type), id, useCapture] { target.removeEventListener(type, id, useCapture); });
    }
    // Releases the listeners held for `type` on `target` alone.
    void stopListening(const rt::EventDispatcher* target, std::string_view type);
    template<typename T> void stopListening(const std::shared_ptr<T>& target, std::string_view type)
    {
        stopListening(static_cast<const rt::EventDispatcher*>(target.get()), type);
    }

    // The device's back key runs `fn` until release, unless another registered it meanwhile: the
    // key belongs to whoever asked last.
    void backKey(std::function<void(rt::KeyboardEvent&)> fn);
    // A timeout or an interval on the current loop, cleared on release (if it has not fired).
    void timeout(std::function<void()> fn, double ms);
    void interval(std::function<void()> fn, double ms);
    // Enrols `item` with a keeper (a clock, a counter) now, withdraws it on release.
    template<typename T, typename Enrol, typename Withdraw>
    void enrol(const std::shared_ptr<T>& item, Enrol enrolIt, Withdraw withdraw)
    {
        enrolIt(item);
        own([item, withdraw] { withdraw(item); });
    }
    // Any other registration: `undo` runs on release.
    void own(std::function<void()> undo);

    // Undoes everything held, newest first. What an undo registers anew is held for the next release.
    void release();
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

private:
    struct Entry {
        // Listeners watch it: reset, they are dead at once, whatever dispatch is under way.
        std::shared_ptr<char> token;
        const void* target {nullptr};
        std::string type;
        std::function<void()> undo;
    };
    void hold(std::shared_ptr<char> token, const void* target, std::string_view type, std::function<void()> undo);
    static void undo(Entry& entry);
    void holdTimer(rt::Loop& loop, rt::TimerId id);

    std::vector<Entry> _entries;
};

} // namespace brimble
