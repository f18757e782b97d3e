#pragma once

#include "async/Invoke.h"
#include "runtime/values/Value.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace brimble {

// A listener of a signal: a function with an identity, so that adding it twice is a no-op and it
// can be removed again. A listener made from a plain function is its own identity (the shared
// object); one bound to an (owner, member function) pair is identified by that pair, so binding the
// same pair again names the same listener. A bound listener holds its owner weakly: once the owner
// is gone the signal skips and drops it.
template<typename... Args> class Listener {
public:
    using Ref = std::shared_ptr<const Listener>;
    using Params = std::vector<rt::Value>;

    // A new listener. The function takes the dispatched values, the values followed by the slot's
    // extra parameters (a const Params&), or nothing. An empty function gives a null listener.
    template<typename F> static Ref create(F&& f)
    {
        if constexpr (std::is_constructible_v<bool, F&>) {
            if (!static_cast<bool>(f))
                return nullptr;
        }
        auto l = std::make_shared<Listener>(Token {});
        l->_call = adapt(std::forward<F>(f));
        return l;
    }

    // The listener named by (owner, member). The member takes the values, the values and the
    // params, or nothing.
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M>
    static Ref bind(const std::shared_ptr<O>& owner, M member)
    {
        auto l = keyOnly(owner.get(), member);
        std::weak_ptr<O> weak = owner;
        l->_weak = true;
        l->_alive = [weak] { return !weak.expired(); };
        l->_call = [weak, member](const Params& params, const Args&... values) {
            auto o = weak.lock();
            if (!o)
                return;
            if constexpr (std::is_invocable_v<M, O*, const Args&..., const Params&>)
                std::invoke(member, o.get(), values..., params);
            else if constexpr (std::is_invocable_v<M, O*, const Args&...>)
                std::invoke(member, o.get(), values...);
            else {
                static_assert(std::is_invocable_v<M, O*>, "a listener takes the dispatched values or nothing");
                std::invoke(member, o.get());
            }
        };
        return l;
    }

    // A listener that only names (owner, member), for removal.
    template<typename O, typename M>
    requires std::is_member_function_pointer_v<M>
    static Ref key(const O* owner, M member) { return keyOnly(owner, member); }

    bool sameAs(const Listener& other) const
    {
        if (this == &other)
            return true;
        return _key && other._key && *_key == *other._key;
    }
    // Whether a bound listener's owner is gone.
    bool expired() const { return _weak && !_alive(); }
    void call(const Params& params, const Args&... values) const
    {
        if (_call)
            _call(params, values...);
    }

    struct Token { };
    explicit Listener(Token) { }

private:
    struct Key {
        const void* owner {nullptr};
        std::type_index memberType {typeid(void)};
        std::array<unsigned char, 2 * sizeof(void*)> member {};
        friend bool operator==(const Key&, const Key&) = default;
    };

    template<typename O, typename M> static std::shared_ptr<Listener> keyOnly(const O* owner, M member)
    {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "unsupported member function pointer");
        auto l = std::make_shared<Listener>(Token {});
        Key k;
        k.owner = owner;
        k.memberType = typeid(M);
        std::memcpy(k.member.data(), &member, sizeof(M));
        l->_key = k;
        return l;
    }

    template<typename F> static std::function<void(const Params&, const Args&...)> adapt(F&& f)
    {
        using Fn = std::decay_t<F>;
        return [fn = Fn(std::forward<F>(f))](const Params& params, const Args&... values) mutable {
            // The extra parameters go to a listener that asks for them and not for the values alone.
            if constexpr (TakesArguments<Fn, const Args&..., const Params&> && !TakesArguments<Fn, const Args&...>)
                std::invoke(fn, values..., params);
            else
                invokeOptionally(fn, values...);
        };
    }

    std::function<void(const Params&, const Args&...)> _call;
    std::optional<Key> _key;
    bool _weak {false};
    std::function<bool()> _alive;
};

} // namespace brimble
