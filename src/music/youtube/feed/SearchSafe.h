/*
 * Holds the levels of safe-search filtering for a video search as compile-time strings.
 */
#pragma once

#include <string_view>

namespace brimble {

struct SearchSafe {
    static constexpr std::string_view SAFESEARCH_NONE = "none";
    static constexpr std::string_view SAFESEARCH_MODERATE = "moderate";
    static constexpr std::string_view SAFESEARCH_STRICT = "strict";
};

} // namespace brimble
