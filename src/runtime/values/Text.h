#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The value of one hexadecimal digit, or -1 for any other character.
constexpr int hexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Text is stored as UTF-8, but the game counts, cuts and indexes in UTF-16 code units as the
// original did. Indices and lengths below are UTF-16 code units. Ill-formed UTF-8 bytes count
// as one unit each (U+FFFD) so that no input can make these throw.
std::size_t utf16Length(std::string_view s);
// String.substring(start, end): arguments clamped to [0, length] and swapped when start > end.
std::string utf16Substring(std::string_view s, double start, double end);
std::string utf16Substring(std::string_view s, double start);
// String.substr(start, length): a negative start counts from the end.
std::string utf16Substr(std::string_view s, double start, double length);
std::string utf16Substr(std::string_view s, double start); // to the end
// String.slice(start, end): negative values count from the end.
std::string utf16Slice(std::string_view s, double start, double end);
std::string utf16Slice(std::string_view s, double start); // to the end
std::string utf16CharAt(std::string_view s, double index); // "" out of range
double utf16CharCodeAt(std::string_view s, double index); // NaN out of range
// indexOf / lastIndexOf in code units; -1 when absent.
int utf16IndexOf(std::string_view s, std::string_view needle, double fromIndex = 0);
int utf16LastIndexOf(std::string_view s, std::string_view needle);
// The last occurrence starting at or before fromIndex (NaN searches the whole text).
int utf16LastIndexOf(std::string_view s, std::string_view needle, double fromIndex);
// String.fromCharCode for one unit; lone surrogates become U+FFFD.
std::string fromCharCode(std::uint32_t unit);
std::u16string toUtf16(std::string_view s);
std::string fromUtf16(std::u16string_view s);
std::string toLowerCase(std::string_view s);
std::string toUpperCase(std::string_view s);
// String.replace with a text pattern: the first occurrence only, literally.
std::string replaceFirst(std::string_view s, std::string_view pattern, std::string_view replacement);
std::string replaceAll(std::string_view s, std::string_view pattern, std::string_view replacement);
// String.split with a text separator. An empty separator splits into characters; a character
// outside the BMP stays whole (splitting it into its two code units would leave two halves
// that have no UTF-8 form). An empty text gives one empty piece, as the original did.
std::vector<std::string> split(std::string_view s, std::string_view separator);
// Trims ECMAScript white space and line terminators.
std::string trim(std::string_view s);
// The same without a copy: views into s.
std::string_view trimmedView(std::string_view s);
std::string_view trimStartView(std::string_view s);
// Every run of ECMAScript white space and line terminators replaced by one space (the original's
// replace(/\s+/g, " ")), without a regular expression.
std::string collapseWhiteSpace(std::string_view s);
// The original's text comparison: by UTF-16 code units, so a character outside the BMP (a
// surrogate pair, 0xD800-0xDFFF) sorts before U+E000-U+FFFF, unlike UTF-8 byte order. Negative,
// zero or positive.
int compareUtf16(std::string_view a, std::string_view b);

// encodeURIComponent keeps A-Z a-z 0-9 - _ . ! ~ * ' ( ); everything else as UTF-8 %XX.
std::string encodeURIComponent(std::string_view s);
std::string encodeURI(std::string_view s);
// Throws rt::URIError on a malformed escape or invalid UTF-8 sequence.
std::string decodeURIComponent(std::string_view s);
std::string decodeURI(std::string_view s);
// escape keeps @*_+-./ and writes %XX below 256, %uXXXX above.
std::string escape(std::string_view s);
std::string unescape(std::string_view s);

} // namespace rt
