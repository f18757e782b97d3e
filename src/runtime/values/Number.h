#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// ECMAScript Number::toString: shortest round-tripping text, "1e+21", "1e-7", "NaN", "-0" as "0".
std::string numberToString(double n);
// Number.toString(radix) for integral values, radix 2..36.
std::string numberToString(double n, int radix);
// ToInt32 / ToUint32: truncate, wrap modulo 2^32; NaN and infinities give 0.
std::int32_t toInt32(double n);
std::uint32_t toUint32(double n);
// Number(text): blanks trimmed, "" is 0, "0x" hex, "Infinity", otherwise NaN.
double stringToNumber(std::string_view text);
// parseInt / parseFloat with their partial-parse rules; radix 0 means auto ("0x" gives 16).
double parseInt(std::string_view text, int radix = 0);
double parseFloat(std::string_view text);
// Number.toFixed.
std::string toFixed(double n, int digits);

} // namespace rt
