#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace brimble {

// A function object that says it declares no parameter although it accepts any arguments (the
// parameterless adapters of F): it is called without the offered values.
template<typename F>
concept DeclaresNoParameter = requires
{
    std::remove_cvref_t<F>::declaresNoParameter;
};

// Callbacks, mappers and listeners declare either the parameters they are offered or none: the
// caller passes the values only to a function that takes them. One template serves both shapes.
template<typename F, typename... A>
concept TakesArguments = !DeclaresNoParameter<F> && std::is_invocable_v<F&, A...>;

template<typename F, typename... A>
concept TakesArgumentsOrNone = TakesArguments<F, A...> || std::is_invocable_v<F&>;

template<typename F, typename... A> decltype(auto) invokeOptionally(F& f, A&&... a)
{
    if constexpr (TakesArguments<F, A...>) {
        return std::invoke(f, std::forward<A>(a)...);
    } else {
        static_assert(std::is_invocable_v<F&>, "a callback takes the offered values or no parameter at all");
        return std::invoke(f);
    }
}

template<typename F, typename... A>
using OptionalInvokeResult = decltype(invokeOptionally(std::declval<F&>(), std::declval<A>()...));

} // namespace brimble
