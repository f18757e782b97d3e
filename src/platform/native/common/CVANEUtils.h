#pragma once

// Conversions between the runtime's values and the native halves' own types. A conversion that
// fails gives the documented empty result; a native function never uses that result as data.

#include "runtime/values/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class NativeContext;
}

namespace brimble::native {

// A text argument; none for null and for any other type.
std::optional<std::string> CVANE_FREObjectToNSString(const rt::Value& object);
// A Boolean argument; false when it is none.
bool CVANE_FREObjectToBool(const rt::Value& object);
inline bool CVANE_FREObjectToBOOL(const rt::Value& object)
{
    return CVANE_FREObjectToBool(object);
}
// A whole number within the 32-bit range; 0 for anything else (a fraction such as 2.5 included).
std::int32_t CVANE_FREObjectToInt(const rt::Value& object);
inline std::int32_t CVANE_FREObjectToNSInteger(const rt::Value& object)
{
    return CVANE_FREObjectToInt(object);
}
// The same within the unsigned 32-bit range: a negative number also gives 0.
std::uint32_t CVANE_FREObjectToUint32(const rt::Value& object);
// A number argument; 0 when it is none.
double CVANE_FREObjectToDouble(const rt::Value& object);

rt::Value CVANE_BOOLToFREObject(bool value);
rt::Value CVANE_IntToFREObject(std::int32_t value);
rt::Value CVANE_DoubleToFREObject(double value);
// The whole text: its UTF-8 bytes with their byte length.
rt::Value CVANE_NSStringToFREOBject(std::string_view text);

// The texts of an array, in order; an element that is not a text is left out and its index
// logged to the device log. Not an array: empty.
std::vector<std::string> CVANE_FREObjectToNSArrayOfNSString(const rt::Value& array);
// Key and value texts taken by index up to the shorter array; a pair with a non-text side is left
// out, its index logged.
std::map<std::string, std::string> CVANE_FREObjectsToNSDictionaryOfNSString(
    const rt::Value& keys, const rt::Value& values);

// The runtime's Error object made with (message, id); the extension class rethrows it.
rt::Value CVANE_CreateError(std::string_view message, int id = 0);
// Whether the value is such an error object.
bool CVANE_IsError(const rt::Value& value);

// A status with the info as level; dropped (false) without a context or an info, as the runtime
// drops a status with a null level.
bool CVANE_DispatchEventWithInfo(
    rt::NativeContext* context, std::string_view code, const std::optional<std::string>& info);

} // namespace brimble::native
