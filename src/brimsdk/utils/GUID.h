#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brim {

// Identifiers unique in practice: the device id when the device gives none, the tracking
// install id when none is stored yet.
class GUID {
public:
    // 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12, from the SHA-1 of the
    // time, the capabilities text, a random number and a per-run counter.
    static std::string create();
    // The 40-digit lower-case hexadecimal SHA-1 of a text, each character (UTF-16 code unit)
    // taken as one byte, its low 8 bits.
    static std::string calculate(std::string_view src);

private:
    static std::uint64_t counter;
};

} // namespace brim
