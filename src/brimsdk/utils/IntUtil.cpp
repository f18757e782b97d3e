/*
 * Rotates 32-bit words and writes them as hexadecimal, with no shared state.
 */
#include "brimsdk/utils/IntUtil.h"

#include <bit>

namespace brim {

std::int32_t IntUtil::rol(std::uint32_t x, std::uint32_t n)
{
    // The mask turns a count of 32 into 0 and 36 into 4.
    return static_cast<std::int32_t>(std::rotl(x, static_cast<int>(n & 31)));
}

std::uint32_t IntUtil::ror(std::uint32_t x, std::uint32_t n)
{
    return std::rotr(x, static_cast<int>(n & 31));
}

std::string IntUtil::toHex(std::uint32_t n, bool bigEndian)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(8);
    for (int i = 0; i < 4; ++i) {
        // For 0x01020304 the first shift is 24 (byte 01) when bigEndian, else 0 (byte 04).
        int shift = bigEndian ? (3 - i) * 8 : i * 8;
        unsigned byte = (n >> shift) & 0xFF;
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

} // namespace brim
