#pragma once

#include "runtime/Value.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brimble {

namespace detail {

// The arity a function declares, for the adapters that choose their own shape by it.
template <typename F, typename = void>
struct Arity : Arity<decltype(&std::decay_t<F>::operator())> { };
template <typename R, typename... A>
struct Arity<R (*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> { };
template <typename R, typename... A>
struct Arity<R(A...)> : std::integral_constant<std::size_t, sizeof...(A)> { };
template <typename C, typename R, typename... A>
struct Arity<R (C::*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> { };
template <typename C, typename R, typename... A>
struct Arity<R (C::*)(A...) const> : std::integral_constant<std::size_t, sizeof...(A)> { };
template <typename R, typename... A>
struct Arity<std::function<R(A...)>> : std::integral_constant<std::size_t, sizeof...(A)> { };

} // namespace detail

// Small functions made from other functions and values, to hand a prepared call to a future, a
// signal or an event dispatcher.
class F {
public:
    F() = delete;

    // An adapter that calls f with the bound values. When f takes more parameters than are bound,
    // the adapter takes one value and passes it after the bound ones (undefined when it is called
    // without one); otherwise it takes nothing and passes the bound values only.
    template <typename Fn, typename... Bound>
    static auto callback(Fn f, Bound... bound)
    {
        constexpr std::size_t declared = detail::Arity<Fn>::value;
        if constexpr (declared > sizeof...(Bound)) {
            return [f = std::move(f), bound...](auto&&... args) mutable -> decltype(auto) {
                if constexpr (sizeof...(args) == 0)
                    return f(bound..., rt::Value());
                else
                    return f(bound..., std::forward<decltype(args)>(args)...);
            };
        } else {
            return [f = std::move(f), bound...]() mutable -> decltype(auto) { return f(bound...); };
        }
    }

    // A handler of one event that ignores it and calls f.
    template <typename Fn>
    static auto eventListener(Fn f)
    {
        return [f = std::move(f)](const auto&) mutable { f(); };
    }

    // A parameterless function that always returns ret.
    template <typename R>
    static auto identity(R ret)
    {
        return [ret = std::move(ret)]() { return ret; };
    }
};

} // namespace brimble
