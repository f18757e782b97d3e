#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The conversions the game applies to members of server objects and local files.
class ValueReader {
public:
    ValueReader() = delete;

    // The object's own member of that name in place, or null when it has none (or is no object).
    static const rt::Value* own(const rt::Value& data, std::string_view key);
    // A text field's value: null and undefined stay none, anything else is its String() text.
    static std::optional<std::string> text(const rt::Value& value);
    // The integer parser on the value's text ("7" is 7, 1.9 is 1, "abc" is 0), wrapped to 32 bits.
    static std::int32_t parsedInt(const rt::Value& value);
    // The same for times kept in 64 bits; what does not fit counts as 0.
    static std::int64_t parsedInt64(const rt::Value& value);
    // The int conversion (truncation, NaN as 0) kept in 64 bits for times; what does not fit is 0.
    static std::int64_t int64(const rt::Value& value);
};

} // namespace brimble
