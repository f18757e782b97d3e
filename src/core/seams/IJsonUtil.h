#pragma once

#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

// The JSON codec of the device.
class IJsonUtil {
public:
    virtual ~IJsonUtil() = default;

    // The value the JSON text stands for; throws (rt::JSONError) on text that is not JSON, the
    // empty text included.
    virtual rt::Value decode(std::string_view value) = 0;
};

} // namespace brimble
