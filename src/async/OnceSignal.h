#pragma once

#include "async/IOnceSignal.h"
#include "async/SlotList.h"
#include "runtime/values/Error.h"

#include <memory>

namespace brimble {

namespace detail {

// The registrations of one signal. Slots refer to it weakly, so a slot that outlives its signal
// removes nothing.
template<typename... Args> class SignalCore : public std::enable_shared_from_this<SignalCore<Args...>> {
public:
    using ListenerRef = typename Listener<Args...>::Ref;
    using SlotPtr = std::shared_ptr<Slot<Args...>>;

    SlotList<Args...> slots {SlotList<Args...>::NIL};

    SlotPtr registerListener(const ListenerRef& listener, bool once)
    {
        if (registrationPossible(listener, once)) {
            auto slot = std::make_shared<Slot<Args...>>(listener, this->weak_from_this(), once);
            slots = slots.prepend(slot);
            return slot;
        }
        return slots.find(listener);
    }

    bool registrationPossible(const ListenerRef& listener, bool once) const
    {
        if (!slots.nonEmpty())
            return true;
        auto existing = slots.find(listener);
        if (!existing)
            return true;
        if (existing->once() != once)
            throw rt::IllegalOperationError(
                "You cannot addOnce() then add() the same listener without removing the relationship first.");
        return false;
    }

    SlotPtr remove(const ListenerRef& listener)
    {
        auto slot = slots.find(listener);
        if (!slot)
            return nullptr;
        slots = slots.filterNot(listener);
        return slot;
    }

    void dispatch(const Args&... values)
    {
        // The walk holds the list as it is now: listeners added meanwhile wait for the next
        // dispatch, listeners removed meanwhile still hear this one.
        const SlotList<Args...> snapshot = slots;
        auto keepAlive = this->shared_from_this();
        snapshot.forEach([&](const SlotPtr& slot) { slot->execute(values...); });
    }
};

} // namespace detail

// A signal whose listeners are called once, by the next dispatch.
template<typename... Args> class OnceSignal : public virtual IOnceSignal<Args...> {
public:
    using typename IOnceSignal<Args...>::ListenerRef;
    using typename IOnceSignal<Args...>::SlotPtr;
    using IOnceSignal<Args...>::addOnce;
    using IOnceSignal<Args...>::remove;

    OnceSignal() = default;
    OnceSignal(const OnceSignal&) = delete;
    OnceSignal& operator=(const OnceSignal&) = delete;

    int numListeners() const override { return _core->slots.length(); }
    SlotPtr addOnce(const ListenerRef& listener) override { return registerListener(listener, true); }
    SlotPtr remove(const ListenerRef& listener) override { return _core->remove(listener); }
    void removeAll() override { _core->slots = SlotList<Args...>::NIL; }
    // Calls the listeners last-added first. An exception of a listener leaves at once.
    void dispatch(const Args&... values) override { _core->dispatch(values...); }

    // What refers to the signal from code that may outlive it (a future waiting for it).
    std::weak_ptr<detail::SignalCore<Args...>> weakCore() const { return _core; }

protected:
    SlotPtr registerListener(const ListenerRef& listener, bool once = false)
    {
        return _core->registerListener(listener, once);
    }
    bool registrationPossible(const ListenerRef& listener, bool once) const
    {
        return _core->registrationPossible(listener, once);
    }
    const SlotList<Args...>& slots() const { return _core->slots; }

private:
    std::shared_ptr<detail::SignalCore<Args...>> _core {std::make_shared<detail::SignalCore<Args...>>()};
};

} // namespace brimble
