/*
 * Holds the sort orders for a video search as compile-time strings. They are case-sensitive
 * values, "viewCount" with its capital C included.
 */
#pragma once

#include <string_view>

namespace brimble {

struct SearchOrderBy {
    static constexpr std::string_view ORDER_BY_PUBLISHED = "published";
    static constexpr std::string_view ORDER_BY_VIEWCOUNT = "viewCount";
    static constexpr std::string_view ORDER_BY_RELEVANCE = "relevance";
    static constexpr std::string_view ORDER_BY_RATING = "rating";
};

} // namespace brimble
