#pragma once

#include "runtime/values/Value.h"

#include <string>
#include <type_traits>
#include <utility>

namespace brimble {

// What a failed future holds: by convention an error-code text ("NOT_CONNECTED_ERROR",
// "REQUEST_TIMEOUT", ...) or an error object of the request layer, kept as a dynamic value so that
// every future of the system fails with the same type.
class Failure {
public:
    Failure() = default; // null
    template<typename V>
    requires(std::is_constructible_v<rt::Value, V> && !std::is_same_v<std::decay_t<V>, Failure>) Failure(V&& v)
        : _value(std::forward<V>(v))
    {
    }

    const rt::Value& value() const { return _value; }
    // The error-code text, or String(value) for anything else.
    std::string toString() const { return _value.toString(); }

    friend bool operator==(const Failure& a, const Failure& b) { return a._value.strictEquals(b._value); }

private:
    rt::Value _value {rt::Value::null()};
};

} // namespace brimble
