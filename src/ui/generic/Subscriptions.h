#pragma once

#include "async/Invoke.h"
#include "runtime/display/MouseEvent.h"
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

template<typename... Args> class IOnceSignal;
template<typename... Args> class ISignal;
template<typename... Args> class Listener;

// The object itself as its own class, held weakly: what a callback that may outlive the object
// captures in place of `this` (call it as weakSelf(this)). Empty while the object is not owned yet,
// in its constructor.
template<typename T> std::weak_ptr<T> weakSelf(T* self)
{
    return std::static_pointer_cast<T>(self->weak_from_this().lock());
}

// Everything a screen or a part has registered with others: listeners and taps, signal
// connections, the device's back key, loop timers, and its clips and fields enrolled with a clock
// or a counter. One release undoes them all, newest first, so that a screen leaving the stage
// leaves nothing armed behind it and nothing has to be re-armed by hand; destruction releases too.
//
// A listener held here never runs once released, not even later in a dispatch already under way.
// Its target is kept alive until then, so a listener stays heard as long as the holder wants it.
// A signal is not kept alive: it must outlive what is held on it (hold a member's signals in a
// holder declared after that member) or be disconnected first.
class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions()
    {
        _lifetime.reset();
        release();
    }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Throws rt::ArgumentError for a null target, before anything is held.
    template<rt::detail::ListenerFunction F>
    void listen(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view type, F&& fn,
        bool useCapture = false, int priority = 0)
    {
        requireTarget(target.get(), type);
        add(*target, type, std::forward<F>(fn), useCapture, priority,
            [target](const std::string& t, rt::ListenerId id, bool c) { target->removeEventListener(t, id, c); });
    }
    // The same on a dispatcher that outlives every screen (the application, a singleton).
    template<rt::detail::ListenerFunction F>
    void listen(rt::EventDispatcher& target, std::string_view type, F&& fn, bool useCapture = false, int priority = 0)
    {
        add(target, type, std::forward<F>(fn), useCapture, priority,
            [&target](const std::string& t, rt::ListenerId id, bool c) { target.removeEventListener(t, id, c); });
    }
    // The same on a target held weakly, for a holder its target owns, itself or through others (a
    // screen's member listening to the screen or to its stage): a target gone first has nothing to
    // undo.
    template<rt::detail::ListenerFunction F>
    void listenWeakly(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view type, F&& fn,
        bool useCapture = false, int priority = 0)
    {
        requireTarget(target.get(), type);
        add(*target, type, std::forward<F>(fn), useCapture, priority,
            [weak = std::weak_ptr<rt::EventDispatcher>(target)](const std::string& t, rt::ListenerId id, bool c) {
                if (auto held = weak.lock())
                    held->removeEventListener(t, id, c);
            });
    }
    // A tap on `target`: the listener of its click.
    template<rt::detail::ListenerFunction F> void click(const std::shared_ptr<rt::EventDispatcher>& target, F&& fn)
    {
        listen(target, rt::MouseEvent::CLICK, std::forward<F>(fn));
    }
    // Releases the listeners held for `type` on `target` alone.
    void stopListening(const rt::EventDispatcher* target, std::string_view type);
    template<typename T> void stopListening(const std::shared_ptr<T>& target, std::string_view type)
    {
        stopListening(static_cast<const rt::EventDispatcher*>(target.get()), type);
    }

    // `fn` hears every dispatch of `signal` (taking its values or nothing) until release.
    template<typename... A, typename F> void connect(ISignal<A...>& signal, F&& fn)
    {
        auto token = std::make_shared<char>();
        auto listener = Listener<A...>::create(whileHeld<A...>(token, std::forward<F>(fn)));
        signal.add(listener);
        holdOn(std::move(token), signal, listener);
    }
    // `fn` hears the next dispatch of `signal` alone, unless released before.
    template<typename... A, typename F> void connectOnce(IOnceSignal<A...>& signal, F&& fn)
    {
        auto token = std::make_shared<char>();
        auto listener = Listener<A...>::create(whileHeld<A...>(token, std::forward<F>(fn)));
        signal.addOnce(listener);
        holdOn(std::move(token), signal, listener);
    }
    // Releases what is held on `signal` alone.
    template<typename... A> void disconnect(IOnceSignal<A...>& signal) { drop(&signal, {}); }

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

    // The holder's own life, for an owner that is not shared (a controller) to hand to work that
    // answers later (a reply, a load): it expires when the holder dies, and outlives every release,
    // as a weak self would.
    std::weak_ptr<const void> lifetime() const
    {
        if (!_lifetime)
            _lifetime = std::make_shared<char>();
        return _lifetime;
    }

private:
    struct Entry {
        // Listeners watch it: reset, they are dead at once, whatever dispatch is under way.
        std::shared_ptr<char> token;
        const void* target {nullptr};
        std::string type;
        std::function<void()> undo;
    };
    void hold(std::shared_ptr<char> token, const void* target, std::string_view type, std::function<void()> undo);
    static void requireTarget(const rt::EventDispatcher* target, std::string_view type)
    {
        if (!target)
            throw rt::ArgumentError("a listener for " + std::string(type) + " needs a target");
    }
    // The listener is heard while its token is held; `remove` takes it off the target on release.
    template<typename F, typename Remove>
    void add(rt::EventDispatcher& target, std::string_view type, F&& fn, bool useCapture, int priority, Remove remove)
    {
        auto token = std::make_shared<char>();
        const rt::ListenerId id = target.addEventListener(
            type, std::weak_ptr<const void>(token), std::forward<F>(fn), useCapture, priority);
        hold(std::move(token), &target, type,
            [remove = std::move(remove), type = std::string(type), id, useCapture] { remove(type, id, useCapture); });
    }
    void drop(const void* target, std::string_view type);
    template<typename... A, typename F> static auto whileHeld(const std::shared_ptr<char>& token, F&& fn)
    {
        return
            [held = std::weak_ptr<char>(token), fn = std::decay_t<F>(std::forward<F>(fn))](const A&... values) mutable {
                if (!held.expired())
                    invokeOptionally(fn, values...);
            };
    }
    // Held under the signal's address as its listeners' side sees it, whichever interface it came by.
    template<typename... A, typename L>
    void holdOn(std::shared_ptr<char> token, IOnceSignal<A...>& signal, const L& listener)
    {
        hold(std::move(token), &signal, {}, [&signal, listener] { signal.remove(listener); });
    }
    static void undo(Entry& entry);
    void holdTimer(rt::Loop& loop, rt::TimerId id);

    std::vector<Entry> _entries;
    mutable std::shared_ptr<char> _lifetime;
};

} // namespace brimble
