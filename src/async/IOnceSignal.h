#pragma once

#include "async/Listener.h"
#include "async/Slot.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace brimble {

// A signal whose listeners hear one dispatch each. The values it carries are its template
// arguments, so their count and types are checked where the signal is dispatched.
template<typename... Args> class IOnceSignal {
public:
    using ListenerRef = typename Listener<Args...>::Ref;
    using SlotPtr = std::shared_ptr<Slot<Args...>>;

    virtual ~IOnceSignal() = default;

    virtual int numListeners() const = 0;
    virtual SlotPtr addOnce(const ListenerRef& listener) = 0;
    // Removes the listener's slot and returns it; null when the listener was not registered.
    virtual SlotPtr remove(const ListenerRef& listener) = 0;
    virtual void removeAll() = 0;
    virtual void dispatch(const Args&... values) = 0;

    // A plain function is a new listener each time; keep the slot (or make the listener with
    // Listener::create) to remove it later.
    template<typename F>
    requires(!std::is_convertible_v<F, ListenerRef>) SlotPtr addOnce(F&& f)
    {
        return addOnce(Listener<Args...>::create(std::forward<F>(f)));
    }
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M> SlotPtr addOnce(const std::shared_ptr<O>& owner, M member)
    {
        return addOnce(Listener<Args...>::bind(owner, member));
    }
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M> SlotPtr remove(const O* owner, M member)
    {
        return remove(Listener<Args...>::key(owner, member));
    }
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M> SlotPtr remove(const std::shared_ptr<O>& owner, M member)
    {
        return remove(Listener<Args...>::key(owner.get(), member));
    }
};

// A signal that also keeps listeners until they are removed.
template<typename... Args> class ISignal : public virtual IOnceSignal<Args...> {
public:
    using typename IOnceSignal<Args...>::ListenerRef;
    using typename IOnceSignal<Args...>::SlotPtr;

    virtual SlotPtr add(const ListenerRef& listener) = 0;

    template<typename F>
    requires(!std::is_convertible_v<F, ListenerRef>) SlotPtr add(F&& f)
    {
        return add(Listener<Args...>::create(std::forward<F>(f)));
    }
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M> SlotPtr add(const std::shared_ptr<O>& owner, M member)
    {
        return add(Listener<Args...>::bind(owner, member));
    }
};

} // namespace brimble
