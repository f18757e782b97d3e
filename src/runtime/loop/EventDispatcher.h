#pragma once

#include "runtime/loop/Event.h"
#include "runtime/values/Error.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rt {

using ListenerId = std::uint64_t;

namespace detail {

// The parameter list of a callable with one non-template call operator (lambdas, functions).
template<typename F, typename = void> struct CallableArgs {
    using type = void; // generic or overloaded: handed the event as rt::Event&
};
template<typename F>
struct CallableArgs<F, std::void_t<decltype(&F::operator())>> : CallableArgs<decltype(&F::operator())> {
};
#define RT_CALLABLE_ARGS(Signature, ...)                                                                               \
    template<typename R, __VA_ARGS__ typename... A> struct CallableArgs<Signature, void> {                             \
        using type = std::tuple<A...>;                                                                                 \
    };
RT_CALLABLE_ARGS(R (C::*)(A...), typename C, )
RT_CALLABLE_ARGS(R (C::*)(A...) const, typename C, )
RT_CALLABLE_ARGS(R (C::*)(A...) noexcept, typename C, )
RT_CALLABLE_ARGS(R (C::*)(A...) const noexcept, typename C, )
RT_CALLABLE_ARGS(R (*)(A...), )
RT_CALLABLE_ARGS(R (*)(A...) noexcept, )
#undef RT_CALLABLE_ARGS

// The event class a listener asks for: void when it takes nothing.
template<typename Args> struct ListenerEvent {
    using type = Event;
};
template<> struct ListenerEvent<std::tuple<>> {
    using type = void;
};
template<typename A> struct ListenerEvent<std::tuple<A>> {
    using type = std::remove_cvref_t<A>;
    static_assert(
        std::is_base_of_v<Event, type>, "a listener takes an rt::Event (or a subclass) by reference, or nothing");
};

// Something that can be called as a listener: a function object or a function pointer.
template<typename F>
concept ListenerFunction = !std::is_member_function_pointer_v<std::decay_t<F>> && (requires {
    &std::decay_t<F>::operator();
} || std::is_invocable_v<std::remove_cvref_t<F>&, Event&> || std::is_function_v<std::remove_pointer_t<std::remove_cvref_t<F>>>);

[[noreturn]] void throwCoercion(const Event& event, const char* wanted);

// Calls `fn` with the event as the class it asks for, or with nothing. A listener that asks for
// a class the event is not gets a TypeError, as the original's type coercion did.
template<typename E, typename Fn> void callWith(Fn& fn, Event& event)
{
    if constexpr (std::is_void_v<E>) {
        fn();
    } else if constexpr (std::is_same_v<E, Event>) {
        fn(event);
    } else {
        E* derived = dynamic_cast<E*>(&event);
        if (!derived)
            throwCoercion(event, typeid(E).name());
        fn(*derived);
    }
}

template<typename M> struct MemberTraits;
#define RT_MEMBER_TRAITS(Qualifiers)                                                                                   \
    template<typename R, typename C, typename... A> struct MemberTraits<R (C::*)(A...) Qualifiers> {                   \
        using Class = C;                                                                                               \
        using Args = std::tuple<A...>;                                                                                 \
    };
RT_MEMBER_TRAITS()
RT_MEMBER_TRAITS(const)
RT_MEMBER_TRAITS(noexcept)
RT_MEMBER_TRAITS(const noexcept)
#undef RT_MEMBER_TRAITS

// What a member function pointer is, for telling two registrations apart.
struct MethodKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes {};
    const std::type_info* type {nullptr};
    bool operator==(const MethodKey& o) const { return type && o.type && *type == *o.type && bytes == o.bytes; }
};
template<typename M> MethodKey methodKey(M method)
{
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey key;
    std::memcpy(key.bytes.data(), &method, sizeof(M));
    key.type = &typeid(M);
    return key;
}

template<typename C> std::weak_ptr<const void> lifetimeOf(C* owner)
{
    // Instances managed by shared pointers (ScriptObject and the like) can be watched, so a
    // listener never runs on an owner that is gone.
    if constexpr (requires { owner->weak_from_this(); })
        return std::weak_ptr<const void>(owner->weak_from_this());
    else
        return {};
}

} // namespace detail

// Events by string type with capture, target and bubble phases, as the original runtime had.
//
// Listeners run by priority (higher first), then in registration order, over the list as it
// stood when the dispatch reached this dispatcher: a listener added meanwhile waits for the
// next dispatch, one removed meanwhile still runs. Registering the same (type, owner, method,
// phase) twice is a no-op that keeps the first priority. A weak listener (or any listener whose
// owner is watched and gone) is skipped and dropped.
//
// Two ways to register:
//   addEventListener(type, owner, &Class::method, useCapture, priority, useWeakReference)
//     identity is (type, owner, method, phase); remove with the same arguments or the id.
//   id = addEventListener(type, [](rt::TimerEvent& e) { ... }, useCapture, priority)
//     every call is a new listener; remove it by its id.
// A listener takes the event as rt::Event&, as a subclass reference, or takes nothing.
//
// An exception thrown by a listener leaves dispatchEvent and reaches its caller; the loop
// catches what escapes to its top level.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A function object; held strongly.
    template<detail::ListenerFunction F>
    ListenerId addEventListener(std::string_view type, F&& fn, bool useCapture = false, int priority = 0)
    {
        return add(type, useCapture, priority, wrap(std::forward<F>(fn)), {}, {}, {}, {});
    }

    // A function object that lives as long as `owner`: skipped and dropped once it is gone.
    template<typename T, detail::ListenerFunction F>
    ListenerId addEventListener(
        std::string_view type, const std::weak_ptr<T>& owner, F&& fn, bool useCapture = false, int priority = 0)
    {
        return add(type, useCapture, priority, wrap(std::forward<F>(fn)), {}, {}, std::weak_ptr<const void>(owner), {});
    }

    // A member function on a plain pointer. When the owner is managed by a shared pointer
    // (weak_from_this), it is watched; otherwise it must remove the listener before it dies.
    template<typename C, typename M>
    requires std::is_member_function_pointer_v<M> ListenerId addEventListener(std::string_view type, C* owner, M method,
        bool useCapture = false, int priority = 0, bool useWeakReference = false)
    {
        (void)useWeakReference; // a plain owner is never kept alive by its listener
        return add(type, useCapture, priority, wrapMember(owner, method), owner, detail::methodKey(method),
            detail::lifetimeOf(owner), {});
    }

    // A member function on a shared owner: kept alive by the listener, or held weakly.
    template<typename C, typename M>
    requires std::is_member_function_pointer_v<M> ListenerId addEventListener(std::string_view type,
        const std::shared_ptr<C>& owner, M method, bool useCapture = false, int priority = 0,
        bool useWeakReference = false)
    {
        return add(type, useCapture, priority, wrapMember(owner.get(), method), owner.get(), detail::methodKey(method),
            std::weak_ptr<const void>(owner),
            useWeakReference ? std::shared_ptr<const void>() : std::shared_ptr<const void>(owner));
    }

    template<typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void removeEventListener(std::string_view type, const C* owner, M method, bool useCapture = false)
    {
        removeByIdentity(type, owner, detail::methodKey(method), useCapture);
    }
    template<typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void removeEventListener(std::string_view type, const std::shared_ptr<C>& owner, M method, bool useCapture = false)
    {
        removeByIdentity(type, owner.get(), detail::methodKey(method), useCapture);
    }
    void removeEventListener(std::string_view type, ListenerId id, bool useCapture = false);
    // Removes the listener with this id, whatever its type and phase.
    void removeEventListener(ListenerId id);

    // Whether a live listener for `type` is registered here, in either phase.
    bool hasEventListener(std::string_view type) const;
    // Whether dispatching `type` here would reach a listener here or on a propagation ancestor.
    bool willTrigger(std::string_view type) const;

    // Returns !isDefaultPrevented(). An event that was dispatched before is cloned first.
    bool dispatchEvent(std::shared_ptr<Event> event);
    // Dispatches a new plain Event of this type.
    bool dispatchEvent(std::string_view type, bool bubbles = false, bool cancelable = false);

protected:
    // The dispatcher's parent for capture and bubbling; the display list overrides it.
    virtual EventDispatcher* propagationParent() const { return nullptr; }

private:
    struct Listener {
        ListenerId id {0};
        int priority {0};
        std::function<void(Event&)> call;
        const void* owner {nullptr};
        detail::MethodKey method;
        bool watched {false};
        std::weak_ptr<const void> lifetime;
        std::shared_ptr<const void> keepAlive;
        bool alive() const { return !watched || !lifetime.expired(); }
    };
    using List = std::vector<Listener>;
    struct TypeEntry {
        std::string type;
        std::shared_ptr<List> lists[2]; // [0] target/bubble, [1] capture
    };

    template<typename F> static std::function<void(Event&)> wrap(F&& fn)
    {
        using Fn = std::decay_t<F>;
        using E = typename detail::ListenerEvent<typename detail::CallableArgs<Fn>::type>::type;
        return [fn = Fn(std::forward<F>(fn))](Event& event) mutable { detail::callWith<E>(fn, event); };
    }
    template<typename C, typename M> static std::function<void(Event&)> wrapMember(C* owner, M method)
    {
        static_assert(
            std::is_base_of_v<typename detail::MemberTraits<M>::Class, C>, "the method must belong to the owner");
        using E = typename detail::ListenerEvent<typename detail::MemberTraits<M>::Args>::type;
        return [owner, method](Event& event) {
            auto call = [owner, method](auto&... e) { (owner->*method)(e...); };
            detail::callWith<E>(call, event);
        };
    }

    ListenerId add(std::string_view type, bool useCapture, int priority, std::function<void(Event&)> call,
        const void* owner, detail::MethodKey method, std::weak_ptr<const void> lifetime,
        std::shared_ptr<const void> keepAlive);
    void removeByIdentity(std::string_view type, const void* owner, const detail::MethodKey& method, bool useCapture);
    TypeEntry* find(std::string_view type);
    const TypeEntry* find(std::string_view type) const;
    // The list to change, copied first when a dispatch in progress holds it.
    static List& writable(std::shared_ptr<List>& list);
    static void dropDeadIn(List& list);
    // Runs this dispatcher's listeners of one phase; false when this dispatcher died meanwhile.
    bool invoke(Event& event, bool capture, Event::Phase phase, const std::weak_ptr<EventDispatcher>& self);
    const std::shared_ptr<EventDispatcher>& selfToken() const;

    std::vector<TypeEntry> _listeners;
    // A non-owning handle whose weak copies tell events and dispatches whether we still exist.
    mutable std::shared_ptr<EventDispatcher> _self;
};

} // namespace rt
