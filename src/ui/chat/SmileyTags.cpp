#include "ui/chat/SmileyTags.h"

namespace brimble {

std::optional<std::string> SmileyTags::nameOf(std::string_view tag)
{
    // The shortest quoted run on one line, from the leftmost quote that has one.
    std::size_t open = tag.find('"');
    while (open != std::string_view::npos) {
        std::size_t close = open + 1;
        while (close < tag.size() && tag[close] != '"' && tag[close] != '\n')
            ++close;
        if (close >= tag.size())
            return std::nullopt;
        if (tag[close] == '"') {
            std::string value(tag.substr(open + 1, close - open - 1));
            return value.substr(0, value.find(' '));
        }
        open = tag.find('"', close);
    }
    return std::nullopt;
}

std::vector<SmileyTags::Tag> SmileyTags::find(std::string_view text)
{
    std::vector<Tag> tags;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        const std::size_t end = text.find('>', at + 1);
        if (end == std::string_view::npos)
            break;
        // "<", "/"?, one or more non-">" and "/>": the "/" before the ">" must leave a character.
        // Every "<" before this ">" meets the same ">" first, so the scan goes on after it.
        if (end >= at + 3 && text[end - 1] == '/')
            tags.push_back({at, end + 1, nameOf(text.substr(at, end + 1 - at))});
        at = text.find('<', end + 1);
    }
    return tags;
}

std::string SmileyTags::replace(
    std::string_view text, const std::function<std::string(const std::string&)>& replacement)
{
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const Tag& tag : find(text)) {
        if (!tag.name)
            continue;
        out.append(text.substr(copied, tag.begin - copied));
        out.append(replacement(*tag.name));
        copied = tag.end;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace brimble
