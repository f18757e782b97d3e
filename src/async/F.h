#pragma once

#include "runtime/values/Value.h"

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brimble {

namespace detail {

// The count of parameters a function declares, for the adapters that choose their shape by it.
template<typename F> struct Arity : Arity<decltype(&std::decay_t<F>::operator())> {
};
template<typename R, typename... A> struct Arity<R (*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {
};
template<typename R, typename... A> struct Arity<R(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {
};
template<typename C, typename R, typename... A>
struct Arity<R (C::*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {
};
template<typename C, typename R, typename... A>
struct Arity<R (C::*)(A...) const> : std::integral_constant<std::size_t, sizeof...(A)> {
};

// Calls f with the bound values and the caller's values; declares one parameter.
template<typename Fn, typename... Bound> class BoundCallTakingValues {
public:
    BoundCallTakingValues(Fn f, Bound... bound)
        : _f(std::move(f))
        , _bound(std::move(bound)...)
    {
    }

    template<typename... A>
    requires((sizeof...(A) == 0 && std::is_invocable_v<Fn&, Bound&..., rt::Value>)
        || (sizeof...(A) > 0 && std::is_invocable_v<Fn&, Bound&..., A...>)) decltype(auto)
    operator()(A&&... args)
    {
        return std::apply(
            [&](Bound&... bound) -> decltype(auto) {
                if constexpr (sizeof...(A) == 0)
                    return std::invoke(_f, bound..., rt::Value());
                else
                    return std::invoke(_f, bound..., std::forward<A>(args)...);
            },
            _bound);
    }

private:
    Fn _f;
    std::tuple<Bound...> _bound;
};

// Calls f with the bound values only; declares no parameter and ignores what it is given.
template<typename Fn, typename... Bound> class BoundCall {
public:
    static constexpr bool declaresNoParameter = true;

    BoundCall(Fn f, Bound... bound)
        : _f(std::move(f))
        , _bound(std::move(bound)...)
    {
    }

    template<typename... A> decltype(auto) operator()(A&&...)
    {
        return std::apply([&](Bound&... bound) -> decltype(auto) { return std::invoke(_f, bound...); }, _bound);
    }

private:
    Fn _f;
    std::tuple<Bound...> _bound;
};

// Ignores its one value (an event) and calls f.
template<typename Fn> class IgnoringListener {
public:
    explicit IgnoringListener(Fn f)
        : _f(std::move(f))
    {
    }
    template<typename E> void operator()(E&&) { std::invoke(_f); }

private:
    Fn _f;
};

} // namespace detail

// Small functions made from other functions and values, to hand a prepared call to a future, a
// signal or an event dispatcher. Futures and signals pass values only to functions that take
// them, so each adapter's declared parameters are part of what it does.
class F {
public:
    F() = delete;

    // An adapter that calls f with the bound values. When f declares more parameters than are
    // bound, the adapter declares one and passes its values after the bound ones (undefined when
    // called without any); otherwise it declares none and passes the bound values only.
    template<typename Fn, typename... Bound> static auto callback(Fn f, Bound... bound)
    {
        if constexpr (detail::Arity<Fn>::value > sizeof...(Bound))
            return detail::BoundCallTakingValues<Fn, Bound...>(std::move(f), std::move(bound)...);
        else
            return detail::BoundCall<Fn, Bound...>(std::move(f), std::move(bound)...);
    }

    // A handler of one event that ignores it and calls f.
    template<typename Fn> static auto eventListener(Fn f) { return detail::IgnoringListener<Fn>(std::move(f)); }

    // A parameterless function that always returns ret.
    template<typename R> static auto identity(R ret)
    {
        return [ret = std::move(ret)]() { return ret; };
    }
};

} // namespace brimble
