#include "core/display/TextUtil.h"

#include "runtime/values/Text.h"

namespace brimble {

namespace {

// The UTF-16 length of the first character: a surrogate pair stays whole, so a word that starts
// with a character outside the basic plane is never split into broken halves.
int firstCharLength(std::string_view word)
{
    double unit = rt::utf16CharCodeAt(word, 0);
    return (unit >= 0xD800 && unit <= 0xDBFF && rt::utf16Length(word) > 1) ? 2 : 1;
}

} // namespace

std::string TextUtil::capitalizeWords(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    bool first = true;
    for (const auto& word : rt::split(str, " ")) {
        if (!first)
            out += ' ';
        first = false;
        if (word.empty())
            continue;
        int head = firstCharLength(word);
        out += rt::toUpperCase(rt::utf16Substring(word, 0, head));
        out += rt::utf16Substring(word, head);
    }
    return out;
}

std::string TextUtil::romanLevel(int level)
{
    static constexpr const char* numerals[] = {"I", "II", "III", "IV", "V"};
    return level < 0 || level > 4 ? std::string() : std::string(numerals[level]);
}

} // namespace brimble
