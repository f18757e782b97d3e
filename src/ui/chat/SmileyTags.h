#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Smileys travel inside chat text as self-closing tags ("<smiley name=\"_fist\"/>"): a "<", at
// least one character that is not ">", then "/>". One pass over the text, however long, finds
// them: the first ">" after a "<" decides, so text between is never scanned twice.
class SmileyTags {
public:
    SmileyTags() = delete;

    // What a tag names: the first double-quoted value inside it, up to its first blank; none when
    // the tag holds no quoted value on one line.
    static std::optional<std::string> nameOf(std::string_view tag);

    // A tag's place in the text (bytes, `end` past its ">") and the name it gives, if any.
    struct Tag {
        std::size_t begin;
        std::size_t end;
        std::optional<std::string> name;
    };
    // Every tag of the text, in order, whether or not it names a smiley.
    static std::vector<Tag> find(std::string_view text);

    // The text with each tag that names a smiley replaced by `replacement(name)`; a tag without a
    // quoted value stays as typed.
    static std::string replace(
        std::string_view text, const std::function<std::string(const std::string&)>& replacement);
};

} // namespace brimble
