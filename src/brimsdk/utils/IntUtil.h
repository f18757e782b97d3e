#pragma once

#include <cstdint>
#include <string>

namespace brim {

// 32-bit integer helpers of the digest. Shift counts are taken modulo 32.
class IntUtil {
public:
    IntUtil() = delete;

    static std::int32_t rol(std::uint32_t x, std::uint32_t n);
    static std::uint32_t ror(std::uint32_t x, std::uint32_t n);
    // The four bytes of n as eight lower-case hexadecimal digits, each byte high digit first; the
    // most significant byte first when bigEndian is true, the least significant first otherwise.
    static std::string toHex(std::uint32_t n, bool bigEndian = false);
};

} // namespace brim
