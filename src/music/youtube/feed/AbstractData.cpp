/*
 * Reads members of decoded feed objects in a way that tolerates missing or oddly typed data.
 */
#include "music/youtube/feed/AbstractData.h"

#include "logic/vo/BandsInTownAbstractData.h"
#include "runtime/values/Number.h"

#include <cmath>

namespace brimble {

std::string AbstractData::fromObj(const rt::Value& data, std::string_view key)
{
    return BandsInTownAbstractData::fromObj(data, key);
}

std::optional<std::string> AbstractData::plainText(const rt::Value& data, std::string_view key)
{
    const rt::Value value = member(data, key);
    if (value.isUndefined())
        return std::nullopt;
    return value.toString();
}

double AbstractData::integer(const rt::Value& value)
{
    if (value.isUndefined())
        return std::nan("");
    // Text without leading digits, such as "abc", gives NaN, so callers must test with isnan
    // rather than compare.
    return rt::parseInt(value.toString());
}

rt::Value AbstractData::member(const rt::Value& data, std::string_view key)
{
    // The check lets nested reads be chained: a missing parent gives an undefined child.
    return data.isObject() ? data.get(key) : rt::Value();
}

} // namespace brimble
