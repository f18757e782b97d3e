#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace brimble {

// Callbacks, mappers and listeners declare either the parameters they are offered or none: the
// caller passes the values only to a function that takes them. One template serves both shapes.
template <typename F, typename... A>
concept TakesArguments = std::is_invocable_v<F&, A...>;

template <typename F, typename... A>
concept TakesArgumentsOrNone = std::is_invocable_v<F&, A...> || std::is_invocable_v<F&>;

template <typename F, typename... A>
decltype(auto) invokeOptionally(F& f, A&&... a)
{
    if constexpr (std::is_invocable_v<F&, A...>) {
        return std::invoke(f, std::forward<A>(a)...);
    } else {
        static_assert(std::is_invocable_v<F&>, "a callback takes the offered values or no parameter at all");
        return std::invoke(f);
    }
}

template <typename F, typename... A>
using OptionalInvokeResult = decltype(invokeOptionally(std::declval<F&>(), std::declval<A>()...));

} // namespace brimble
