/*
 * Converts runtime values to C++ types and back, builds and recognises error objects, and sends
 * statuses. Nothing is coerced: a value of the wrong type gives an empty result, so callers cannot
 * tell a failed number from a real 0. The two integer conversions share one range check, and the
 * two collection conversions share the text conversion and log the index of what they skip.
 */
#include "platform/native/common/CVANEUtils.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/extension/NativeExtension.h"

#include <cmath>

namespace brimble::native {

namespace {

// A number that is whole and within [low, high]; none otherwise.
std::optional<double> wholeWithin(const rt::Value& object, double low, double high)
{
    if (!object.isNumber())
        return std::nullopt;
    double n = object.asNumber();
    // Casting a double outside the target's range is undefined behaviour, so callers cast only
    // what passes here. Both 32-bit ranges are exact as doubles: 2147483647 passes the signed
    // check and 2147483648 fails it.
    if (!std::isfinite(n) || std::trunc(n) != n || n < low || n > high)
        return std::nullopt;
    return n;
}

void logIndex(std::size_t index)
{
    DeviceLog::write("Couldn't convert FREObject to NSString at index " + std::to_string(index));
}

} // namespace

std::optional<std::string> CVANE_FREObjectToNSString(const rt::Value& object)
{
    if (!object.isString())
        return std::nullopt;
    return object.asString();
}

bool CVANE_FREObjectToBool(const rt::Value& object)
{
    // The type is tested first, so the number 1 gives false and not a truthy true.
    return object.isBoolean() && object.asBoolean();
}

std::int32_t CVANE_FREObjectToInt(const rt::Value& object)
{
    auto n = wholeWithin(object, -2147483648.0, 2147483647.0);
    return n ? static_cast<std::int32_t>(*n) : 0;
}

std::uint32_t CVANE_FREObjectToUint32(const rt::Value& object)
{
    auto n = wholeWithin(object, 0.0, 4294967295.0);
    return n ? static_cast<std::uint32_t>(*n) : 0u;
}

double CVANE_FREObjectToDouble(const rt::Value& object)
{
    // No range or wholeness check: 2.5 stays 2.5, and NaN and infinity pass through.
    return object.isNumber() ? object.asNumber() : 0.0;
}

rt::Value CVANE_BOOLToFREObject(bool value)
{
    return rt::Value(value);
}

rt::Value CVANE_IntToFREObject(std::int32_t value)
{
    return rt::Value(value);
}

rt::Value CVANE_DoubleToFREObject(double value)
{
    return rt::Value(value);
}

rt::Value CVANE_NSStringToFREOBject(std::string_view text)
{
    return rt::Value(text);
}

std::vector<std::string> CVANE_FREObjectToNSArrayOfNSString(const rt::Value& array)
{
    std::vector<std::string> out;
    if (!array.isArray())
        return out;
    const auto& items = array.asArray()->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Skipping closes the gap, so later texts move down: {"a", 2, "c"} gives {"a", "c"}. The
        // logged index, 1, is the position in the source array.
        if (auto text = CVANE_FREObjectToNSString(items[i]))
            out.push_back(std::move(*text));
        else
            logIndex(i);
    }
    return out;
}

std::map<std::string, std::string> CVANE_FREObjectsToNSDictionaryOfNSString(
    const rt::Value& keys, const rt::Value& values)
{
    std::map<std::string, std::string> out;
    if (!keys.isArray() || !values.isArray())
        return out;
    const auto& k = keys.asArray()->items;
    const auto& v = values.asArray()->items;
    // Extra entries of the longer array are dropped without a log line.
    for (std::size_t i = 0; i < std::min(k.size(), v.size()); ++i) {
        auto key = CVANE_FREObjectToNSString(k[i]);
        auto value = CVANE_FREObjectToNSString(v[i]);
        if (key && value)
            out[*key] = *value;
        else
            logIndex(i);
    }
    return out;
}

rt::Value CVANE_CreateError(std::string_view message, int id)
{
    return rt::Value::object({{"name", "Error"}, {"message", message}, {"errorID", id}});
}

bool CVANE_IsError(const rt::Value& value)
{
    // The name is checked to be a string before it is read as one. For the message and errorID,
    // presence is enough and their types are not checked.
    return value.isObject() && value.get("name").isString() && value.get("name").asString() == "Error"
        && value.hasOwn("message") && value.hasOwn("errorID");
}

bool CVANE_DispatchEventWithInfo(
    rt::NativeContext* context, std::string_view code, const std::optional<std::string>& info)
{
    if (!context || !info)
        return false;
    return context->dispatchStatusEventAsync(code, *info);
}

} // namespace brimble::native
