#pragma once

#include "runtime/values/Value.h"

#include <cstddef>
#include <string_view>

namespace rt {

// The strict JSON reader behind rt::JSON::parse. JSON::parse reads most texts through
// simdjson's DOM and turns to this reader whenever simdjson refuses a text or could read it
// differently from the original runtime (integers wider than 64 bits, exponents out of range,
// lone surrogate escapes, "-0"); so this reader alone decides what is valid JSON and words
// every error. Exposed for the tests and the fuzz target that hold the two paths to one result.
class JSONReader {
public:
    // Containers nested deeper than this are refused, so that hostile text cannot exhaust the stack.
    static constexpr std::size_t maxDepth = 512;

    // Throws rt::JSONError on any text that is not exactly one JSON value.
    static Value parse(std::string_view text);
};

} // namespace rt
