#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <vector>

namespace rt {

class ByteArray;

// The AMF 3 object encoding behind ByteArray::writeObject and readObject.
namespace amf3 {

// The encoding of one value, with its own string, object and traits reference tables.
// Throws rt::RangeError for what the format cannot carry (a string of 2^28 bytes or more, a
// structure nested deeper than maxDepth).
std::vector<std::uint8_t> write(const Value& value);
// Reads one value at the array's position and advances it. Malformed input throws an
// rt::Error, input that ends early rt::EOFError; nothing is read outside the array, lengths
// are checked against the bytes left before anything is allocated, and nesting is bounded.
Value read(ByteArray& bytes);

constexpr int maxDepth = 512;

} // namespace amf3

} // namespace rt
