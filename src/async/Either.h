#pragma once

#include "runtime/values/Value.h"

#include <type_traits>
#include <utility>

namespace brimble {

namespace detail {

// What getRight/getLeft give for the side an Either does not hold: null for dynamic values, the
// empty value of any other type.
template<typename T> T absentValue()
{
    if constexpr (std::is_same_v<T, rt::Value>)
        return rt::Value::null();
    else
        return T {};
}

} // namespace detail

// The outcome of an operation: Right holds a success value, Left an error. Never changes once made.
template<typename L, typename R> class Either {
public:
    using LeftType = L;
    using RightType = R;

    static Either Left(L data) { return Either(std::move(data), LeftTag {}); }
    static Either Right(R data) { return Either(std::move(data), RightTag {}); }

    bool isRight() const { return _isRight; }
    bool isLeft() const { return !_isRight; }

    // The data of a Right; the absent value (null) for a Left.
    R getRight() const { return _isRight ? _right : detail::absentValue<R>(); }
    // The data of a Left; the absent value (null) for a Right.
    L getLeft() const { return _isRight ? detail::absentValue<L>() : _left; }

    // Access without a copy; only meaningful for the side the Either holds.
    const R& right() const { return _right; }
    const L& left() const { return _left; }

private:
    struct LeftTag { };
    struct RightTag { };
    Either(L data, LeftTag)
        : _isRight(false)
        , _left(std::move(data))
    {
    }
    Either(R data, RightTag)
        : _isRight(true)
        , _right(std::move(data))
    {
    }

    bool _isRight {true};
    L _left {};
    R _right {};
};

template<typename T> struct IsEither : std::false_type {
};
template<typename L, typename R> struct IsEither<Either<L, R>> : std::true_type {
};

} // namespace brimble
