/*
 * Conversions from loosely typed runtime values to the C++ types that callers keep. The two 64-bit
 * conversions share one range check that gives 0, while the 32-bit one wraps.
 */
#include "logic/ValueReader.h"

#include "runtime/values/Number.h"

#include <cmath>

namespace brimble {

const rt::Value* ValueReader::own(const rt::Value& data, std::string_view key)
{
    return data.isObject() ? data.asObject()->find(key) : nullptr;
}

std::optional<std::string> ValueReader::text(const rt::Value& value)
{
    if (value.isNullish())
        return std::nullopt;
    return value.toString();
}

std::int32_t ValueReader::parsedInt(const rt::Value& value)
{
    return rt::toInt32(rt::parseInt(value.toString()));
}

namespace {

std::int64_t truncatedInt64(double number)
{
    double parsed = std::trunc(number);
    // 2^63: the first double past the 64-bit range.
    constexpr double limit = 9223372036854775808.0;
    // The check must precede the cast, because casting a double outside the target range is
    // undefined behaviour. The lower test is a plain < since -2^63 itself still fits.
    if (!std::isfinite(parsed) || parsed >= limit || parsed < -limit)
        return 0;
    return static_cast<std::int64_t>(parsed);
}

} // namespace

std::int64_t ValueReader::parsedInt64(const rt::Value& value)
{
    return truncatedInt64(rt::parseInt(value.toString()));
}

std::int64_t ValueReader::int64(const rt::Value& value)
{
    return truncatedInt64(value.toNumber());
}

} // namespace brimble
