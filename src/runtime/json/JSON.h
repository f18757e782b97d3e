#pragma once

#include "runtime/values/Value.h"

#include <string>
#include <string_view>

namespace rt {

class JSON {
public:
    // Throws rt::JSONError on any text that is not one JSON value, the empty text included.
    static Value parse(std::string_view text);
    // Compact text, keys in insertion order, numbers in ECMAScript text; non-finite numbers
    // as null; undefined members left out. Throws rt::TypeError on a cyclic structure.
    static std::string stringify(const Value& value);
};

} // namespace rt
