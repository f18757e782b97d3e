/*
 * Splits a media group's keyword text into words.
 */
#include "music/youtube/feed/MediaGroupData.h"

namespace brimble {

std::vector<std::string> MediaGroupData::keywords() const
{
    const std::string text = textInside("media$keywords");
    std::vector<std::string> words;
    if (text.empty())
        return words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(", ", start);
        words.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return words;
        // Steps over both characters of ", ". In "rock, pop, live music" the commas at 4 and 9
        // move start to 6 and 11. Text ending in ", " yields an empty last word, and "a,b" stays
        // one word.
        start = comma + 2;
    }
}

} // namespace brimble
