#pragma once

#include <string>
#include <string_view>

namespace brimble {

// Trimming as the catalogue search does it: every character with a code of 32 or below counts as
// blank (spaces, tabs, line breaks and the other control characters), nothing above it.
class StringUtil {
public:
    StringUtil() = delete;
    static std::string trim(std::string_view input);
    // From the first character above 32; empty when there is none.
    static std::string ltrim(std::string_view input);
    // Up to and including the last character above 32; empty when there is none.
    static std::string rtrim(std::string_view input);
};

} // namespace brimble
