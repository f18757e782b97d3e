/*
 * Gives UTF-8 strings the behaviour of script strings, whose lengths and positions count UTF-16
 * code units. Nearly everything rests on decodeAt, which reads one code point and turns a broken
 * byte into U+FFFD. Indexing functions clamp their double arguments to a unit range and hand it to
 * unitRange, while searches in non-ASCII text convert to UTF-16 first. Case mapping looks
 * characters up in sorted tables, and the URI functions work on escaped UTF-8 bytes, unlike escape
 * and unescape, which work on code units.
 */
#include "runtime/values/Text.h"

#include "runtime/values/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace rt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// The size tells a genuine U+FFFD in the text (3 bytes) from one standing for an ill-formed byte
// (1 byte). Callers test both fields to decide whether the bytes can be copied as they are.
struct Decoded {
    char32_t codePoint;
    std::size_t size; // bytes consumed
};

bool isContinuation(unsigned char b)
{
    // Continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
    return (b & 0xC0) == 0x80;
}

// One code point of well-formed UTF-8 at s[i], or U+FFFD for a single ill-formed byte (so a
// broken sequence costs one unit and decoding always moves on).
Decoded decodeAt(std::string_view s, std::size_t i)
{
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t need;
    // Bounds for the second byte, narrowed below for some lead bytes. After E0 and F0 they exclude
    // overlong forms, and after F4 they exclude values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII; they end in
    // the replacement branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F; // no encoded surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return {kReplacement, 1};
    }
    // i + need is the index of the last byte of the sequence, so this catches text cut off in the
    // middle of a character before any read past the end.
    if (i + need >= s.size())
        return {kReplacement, 1};
    auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < lo || b1 > hi)
        return {kReplacement, 1};
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 bits for need 1, 2 or 3. For C3
    // A9, 3 shifted by 6 and joined with 0x29 gives U+00E9.
    char32_t cp = b0 & (0x3F >> need);
    cp = (cp << 6) | (b1 & 0x3F);
    for (std::size_t k = 2; k <= need; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(b))
            return {kReplacement, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1};
}

// Picks the shortest form for the value. It doesn't check for surrogates, so callers holding raw
// code units replace lone ones with U+FFFD first.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isAscii(std::string_view s)
{
    // True also for empty text. In ASCII text a byte offset equals a code unit index, which
    // permits the direct substr and find shortcuts.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

// ToIntegerOrInfinity then clamped to [0, length]: NaN is 0, fractions truncate.
std::size_t clampIndex(double x, std::size_t length)
{
    // NaN and out-of-range values must be settled before the cast at the end, because converting
    // them to an integer is undefined.
    if (std::isnan(x) || x <= 0)
        return 0;
    if (x >= static_cast<double>(length))
        return length;
    return static_cast<std::size_t>(x);
}

// A start or end that may count back from the end (slice, substr).
std::size_t relativeIndex(double x, std::size_t length)
{
    if (std::isnan(x))
        return 0;
    // With length 5, -3 becomes 2, and -9 becomes -4, which clamps to 0.
    if (x < 0)
        return clampIndex(static_cast<double>(length) + std::trunc(x), length);
    return clampIndex(x, length);
}

// Code units [from, to) of s, re-encoded as UTF-8. The original would hand back half of a
// surrogate pair when a cut falls inside one; a lone surrogate has no UTF-8 form, so that half
// becomes U+FFFD and the text stays valid for everything downstream (JSON, storage, display).
std::string unitRange(std::string_view s, std::size_t from, std::size_t to)
{
    // Also the result for reversed bounds, which is how utf16Slice yields empty text when its
    // start lies after its end.
    if (from >= to)
        return {};
    if (isAscii(s))
        return std::string(s.substr(from, to - from));
    std::string out;
    std::size_t unit = 0;
    for (std::size_t i = 0; i < s.size() && unit < to;) {
        Decoded d = decodeAt(s, i);
        if (d.codePoint >= 0x10000) {
            // The two halves of a pair are tested separately. For 'a' followed by U+1F600, the
            // range [0, 2) holds 'a' and only the high half, so the result is 'a' and U+FFFD.
            bool high = unit >= from && unit < to;
            bool low = unit + 1 >= from && unit + 1 < to;
            if (high && low)
                out.append(s.substr(i, d.size));
            else if (high || low)
                appendUtf8(out, kReplacement);
            unit += 2;
        } else {
            if (unit >= from) {
                // Broken bytes are written as a proper U+FFFD, so the result is valid UTF-8 even
                // when the input isn't.
                if (d.codePoint == kReplacement && d.size == 1)
                    appendUtf8(out, kReplacement);
                else
                    out.append(s.substr(i, d.size));
            }
            unit += 1;
        }
        i += d.size;
    }
    return out;
}

// The code unit at index (which must be below the length).
char16_t unitAt(std::string_view s, std::size_t index)
{
    std::size_t unit = 0;
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decodeAt(s, i);
        if (d.codePoint >= 0x10000) {
            // Splits a supplementary character into its surrogates: U+1F600 leaves 0xF600, whose
            // upper bits give 0xD83D and lower ten bits 0xDE00.
            char32_t v = d.codePoint - 0x10000;
            if (unit == index)
                return static_cast<char16_t>(0xD800 + (v >> 10));
            if (unit + 1 == index)
                return static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            unit += 2;
        } else {
            if (unit == index)
                return static_cast<char16_t>(d.codePoint);
            unit += 1;
        }
        i += d.size;
    }
    // Reached only for an index at or past the length, which utf16CharCodeAt has ruled out before
    // calling.
    return 0;
}

bool isWhiteSpace(char32_t c)
{
    // Whitespace and line terminators as ECMAScript knows them, including the byte order mark. The
    // range in the default case is the block of fixed-width spaces.
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Code points from first to last, both included, that change case by adding delta. Only those a
// multiple of stride away from first take part, so stride 2 covers every second one.
struct CaseRun {
    char32_t first;
    char32_t last;
    int delta;
    int stride;
};
// A character whose mapping is given as ready UTF-8 text, which can be longer than one character.
// Tables of these must be sorted by codePoint for the binary search in special.
struct CaseSpecial {
    char32_t codePoint;
    const char* utf8;
};

#include "runtime/values/TextCase.inc"

template<std::size_t N> char32_t mapByRuns(const CaseRun (&runs)[N], char32_t c)
{
    // Finds the first run starting after c, so the run before it is the only one that can contain
    // c. This relies on runs sorted by first and not overlapping.
    auto it = std::upper_bound(
        std::begin(runs), std::end(runs), c, [](char32_t v, const CaseRun& r) { return v < r.first; });
    if (it == std::begin(runs))
        return c;
    const CaseRun& run = *(it - 1);
    if (c > run.last || (c - run.first) % static_cast<char32_t>(run.stride) != 0)
        return c;
    // Widened to a signed type because delta may be negative.
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run.delta);
}

template<std::size_t N> const char* special(const CaseSpecial (&specials)[N], char32_t c)
{
    auto it = std::lower_bound(
        std::begin(specials), std::end(specials), c, [](const CaseSpecial& s, char32_t v) { return s.codePoint < v; });
    // lower_bound only finds the nearest entry not below c, so equality must still be checked.
    // Null means that the character has no special mapping.
    return it != std::end(specials) && it->codePoint == c ? it->utf8 : nullptr;
}

// Full case mapping without the context-dependent rules (a final capital sigma lowers to σ,
// not ς), so that the result depends on each character alone.
template<std::size_t R, std::size_t S>
std::string mapCase(std::string_view s, const CaseRun (&runs)[R], const CaseSpecial (&specials)[S], bool upper)
{
    std::string out;
    out.reserve(s.size());
    const char from = upper ? 'a' : 'A';
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            // A run of ASCII maps byte by byte, in place.
            std::size_t end = i;
            while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80)
                ++end;
            const std::size_t start = out.size();
            out.append(s.substr(i, end - i));
            for (std::size_t k = start; k < out.size(); ++k) {
                // The cast wraps characters below the first letter to large values, so one
                // comparison tests both ends of the alphabet. Upper and lower case ASCII letters
                // differ only in bit 0x20, which the XOR flips.
                if (static_cast<unsigned char>(out[k] - from) < 26)
                    out[k] = static_cast<char>(out[k] ^ 0x20);
            }
            i = end;
            continue;
        }
        Decoded d = decodeAt(s, i);
        if (d.codePoint == kReplacement && d.size == 1) {
            appendUtf8(out, kReplacement);
        } else if (const char* several = special(specials, d.codePoint)) {
            // Specials are consulted before the runs, so they win for a character found in both
            // tables.
            out += several;
        } else {
            char32_t mapped = mapByRuns(runs, d.codePoint);
            // Unmapped characters keep their bytes without being encoded again.
            if (mapped == d.codePoint)
                out.append(s.substr(i, d.size));
            else
                appendUtf8(out, mapped);
        }
        i += d.size;
    }
    return out;
}

constexpr char kHex[] = "0123456789ABCDEF";

void appendPercent(std::string& out, unsigned char b)
{
    // Always two uppercase digits: the byte 0xE9 gives "%E9".
    out.push_back('%');
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
}

bool isUnreservedMark(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
}

// Characters that separate the parts of a URI. encodeURI leaves them alone and decodeURI leaves
// their escapes alone, so a whole address keeps its structure.
bool isUriReserved(char c)
{
    return c == ';' || c == '/' || c == '?' || c == ':' || c == '@' || c == '&' || c == '=' || c == '+' || c == '$'
        || c == ',' || c == '#';
}

std::string encodeWith(std::string_view s, bool keepReserved)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        // Both sets are ASCII only, so non-ASCII bytes go on to decodeAt. '%' is in neither set,
        // so an existing escape is escaped again: "%20" becomes "%2520".
        if (isUnreservedMark(c) || (keepReserved && isUriReserved(c))) {
            out.push_back(c);
            ++i;
            continue;
        }
        Decoded d = decodeAt(s, i);
        if (d.codePoint == kReplacement && d.size == 1) {
            // An ill-formed byte is taken as U+FFFD, as everywhere else here.
            out += "%EF%BF%BD";
        } else {
            // Each byte of the UTF-8 form gets its own escape: U+00E9 becomes "%C3%A9".
            for (std::size_t k = 0; k < d.size; ++k)
                appendPercent(out, static_cast<unsigned char>(s[i + k]));
        }
        i += d.size;
    }
    return out;
}

[[noreturn]] void invalidUri(std::string_view function)
{
    throw URIError("Invalid URI passed to " + std::string(function) + " function.", 1052);
}

// Reads "%XX" at s[i]; -1 when it is not one.
int percentByte(std::string_view s, std::size_t i)
{
    // The escape takes three characters, so the one at i + 2 must exist. Positions past the end
    // also give -1, which lets decodeWith step ahead without checking.
    if (i + 2 >= s.size())
        return -1;
    if (s[i] != '%')
        return -1;
    int hi = hexDigitValue(static_cast<unsigned char>(s[i + 1]));
    int lo = hexDigitValue(static_cast<unsigned char>(s[i + 2]));
    if (hi < 0 || lo < 0)
        return -1;
    return hi * 16 + lo;
}

std::string decodeWith(std::string_view s, bool keepReserved, std::string_view function)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '%') {
            // A run of plain ASCII is copied as it stands.
            std::size_t end = i;
            while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80 && s[end] != '%')
                ++end;
            // An empty run means that s[i] is a non-ASCII byte, since '%' was excluded above; it
            // is decoded on its own below.
            if (end > i) {
                out.append(s.substr(i, end - i));
                i = end;
                continue;
            }
            Decoded d = decodeAt(s, i);
            if (d.codePoint == kReplacement && d.size == 1)
                appendUtf8(out, kReplacement);
            else
                out.append(s.substr(i, d.size));
            i += d.size;
            continue;
        }
        int b0 = percentByte(s, i);
        if (b0 < 0)
            invalidUri(function);
        if (b0 < 0x80) {
            // decodeURI keeps "%2F" as written, because turning it into '/' would add a separator
            // that wasn't there.
            if (keepReserved && isUriReserved(static_cast<char>(b0)))
                out.append(s.substr(i, 3));
            else
                out.push_back(static_cast<char>(b0));
            i += 3;
            continue;
        }
        // A multi-byte sequence: every byte escaped, and together well-formed UTF-8.
        std::string bytes(1, static_cast<char>(b0));
        // Sequence length by lead byte alone. Values that can't lead a sequence, such as 0x80 or
        // 0xFF, get a length too and are caught by the decodeAt check below.
        std::size_t need = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
        std::size_t j = i + 3;
        for (std::size_t k = 0; k < need; ++k, j += 3) {
            int b = percentByte(s, j);
            if (b < 0 || !isContinuation(static_cast<unsigned char>(b)))
                invalidUri(function);
            bytes.push_back(static_cast<char>(b));
        }
        Decoded d = decodeAt(bytes, 0);
        // decodeAt consumes only one byte of an ill-formed sequence, so a shorter size exposes
        // overlong forms and surrogates. "%ED%A0%80" consumes 1 of 3 bytes and throws URIError.
        if (d.size != bytes.size())
            invalidUri(function);
        out += bytes;
        i = j;
    }
    return out;
}

} // namespace

std::size_t utf16Length(std::string_view s)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        Decoded d = decodeAt(s, i);
        // Characters above U+FFFF are a surrogate pair and count as two; broken bytes count as one
        // each, in step with toUtf16.
        units += d.codePoint >= 0x10000 ? 2 : 1;
        i += d.size;
    }
    return units;
}

std::string utf16Substring(std::string_view s, double start, double end)
{
    std::size_t length = utf16Length(s);
    std::size_t from = clampIndex(start, length);
    std::size_t to = clampIndex(end, length);
    // Reversed bounds are exchanged, unlike in utf16Slice: a start of 5 and an end of 2 select
    // units 2 to 4.
    if (from > to)
        std::swap(from, to);
    return unitRange(s, from, to);
}

std::string utf16Substring(std::string_view s, double start)
{
    std::size_t length = utf16Length(s);
    return unitRange(s, clampIndex(start, length), length);
}

std::string utf16Substr(std::string_view s, double start, double length)
{
    std::size_t size = utf16Length(s);
    std::size_t from = relativeIndex(start, size);
    // The count is limited to what remains after from, so from + count can't pass the end. For
    // "hello", start -3 and length 2 give from 2 and the text "ll".
    std::size_t count = clampIndex(length, size - from);
    return unitRange(s, from, from + count);
}

std::string utf16Substr(std::string_view s, double start)
{
    std::size_t size = utf16Length(s);
    return unitRange(s, relativeIndex(start, size), size);
}

std::string utf16Slice(std::string_view s, double start, double end)
{
    std::size_t size = utf16Length(s);
    // Both ends may count back from the end: for "hello", -3 and -1 become 2 and 4, giving "ll".
    return unitRange(s, relativeIndex(start, size), relativeIndex(end, size));
}

std::string utf16Slice(std::string_view s, double start)
{
    std::size_t size = utf16Length(s);
    return unitRange(s, relativeIndex(start, size), size);
}

std::string utf16CharAt(std::string_view s, double index)
{
    if (std::isnan(index))
        index = 0;
    // Truncated before the range check, so -0.5 counts as index 0 while -1 is outside and gives
    // empty text.
    index = std::trunc(index);
    std::size_t length = utf16Length(s);
    if (index < 0 || index >= static_cast<double>(length))
        return {};
    auto i = static_cast<std::size_t>(index);
    // A single unit of a surrogate pair can't stand alone in UTF-8, so either half of such a
    // character comes back as U+FFFD. utf16CharCodeAt returns the real unit.
    return unitRange(s, i, i + 1);
}

double utf16CharCodeAt(std::string_view s, double index)
{
    if (std::isnan(index))
        index = 0;
    index = std::trunc(index);
    std::size_t length = utf16Length(s);
    if (index < 0 || index >= static_cast<double>(length))
        return std::nan("");
    return unitAt(s, static_cast<std::size_t>(index));
}

int utf16IndexOf(std::string_view s, std::string_view needle, double fromIndex)
{
    // A needle with non-ASCII characters can't occur in ASCII text, so the byte search rightly
    // gives -1. An empty needle is found at the clamped start, so at most at the length.
    if (isAscii(s)) {
        std::size_t from = clampIndex(std::isnan(fromIndex) ? 0 : std::trunc(fromIndex), s.size());
        std::size_t at = s.find(needle, from);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    // Both sides are converted because the result must count code units, not bytes.
    std::u16string units = toUtf16(s);
    std::size_t from = clampIndex(std::isnan(fromIndex) ? 0 : std::trunc(fromIndex), units.size());
    std::size_t at = units.find(toUtf16(needle), from);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int utf16LastIndexOf(std::string_view s, std::string_view needle, double fromIndex)
{
    // NaN means no limit here, so the search starts at the end, whereas utf16IndexOf takes NaN as
    // 0.
    if (std::isnan(fromIndex))
        fromIndex = std::numeric_limits<double>::infinity();
    if (isAscii(s)) {
        // rfind returns the last match that starts at or before the given position; the match
        // itself may extend past it.
        std::size_t at = s.rfind(needle, clampIndex(std::trunc(fromIndex), s.size()));
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    std::u16string units = toUtf16(s);
    std::size_t at = units.rfind(toUtf16(needle), clampIndex(std::trunc(fromIndex), units.size()));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int utf16LastIndexOf(std::string_view s, std::string_view needle)
{
    return utf16LastIndexOf(s, needle, std::numeric_limits<double>::infinity());
}

std::string fromCharCode(std::uint32_t unit)
{
    // Only the low 16 bits count: 0x10041 gives 'A'.
    char32_t u = unit & 0xFFFF;
    std::string out;
    appendUtf8(out, isSurrogate(u) ? kReplacement : u);
    return out;
}

std::u16string toUtf16(std::string_view s)
{
    std::u16string out;
    // The byte count is enough room, because no character has more UTF-16 units than UTF-8 bytes.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decodeAt(s, i);
        if (d.codePoint >= 0x10000) {
            char32_t v = d.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(d.codePoint));
        }
        i += d.size;
    }
    return out;
}

std::string fromUtf16(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Undoes the split in toUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra increment below skips the low half.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, isSurrogate(u) ? kReplacement : u);
        }
    }
    return out;
}

std::string toLowerCase(std::string_view s)
{
    return mapCase(s, kLowerRuns, kLowerSpecials, false);
}

std::string toUpperCase(std::string_view s)
{
    return mapCase(s, kUpperRuns, kUpperSpecials, true);
}

std::string replaceFirst(std::string_view s, std::string_view pattern, std::string_view replacement)
{
    // The replacement is inserted literally, with no meaning for '$'. An empty pattern is found at
    // 0, so the replacement goes in front.
    std::size_t at = s.find(pattern);
    if (at == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size() + replacement.size());
    out.append(s.substr(0, at));
    out.append(replacement);
    out.append(s.substr(at + pattern.size()));
    return out;
}

std::string replaceAll(std::string_view s, std::string_view pattern, std::string_view replacement)
{
    std::string out;
    if (pattern.empty()) {
        // Between every character and at both ends; characters are never split.
        out.append(replacement);
        for (std::size_t i = 0; i < s.size();) {
            // Replacing nothing in "ab" with "-" gives "-a-b-". Stepping by decoded size keeps
            // multi-byte characters whole.
            std::size_t size = decodeAt(s, i).size;
            out.append(s.substr(i, size));
            out.append(replacement);
            i += size;
        }
        return out;
    }
    std::size_t from = 0;
    // The search resumes after the match in the source, so inserted text is never searched again:
    // replacing "aa" with "b" in "aaa" gives "ba".
    for (std::size_t at; (at = s.find(pattern, from)) != std::string_view::npos; from = at + pattern.size()) {
        out.append(s.substr(from, at - from));
        out.append(replacement);
    }
    out.append(s.substr(from));
    return out;
}

std::vector<std::string> split(std::string_view s, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        // Splits into whole characters, not code units, so a surrogate pair stays one piece. Empty
        // text gives no pieces at all.
        for (std::size_t i = 0; i < s.size();) {
            Decoded d = decodeAt(s, i);
            if (d.codePoint == kReplacement && d.size == 1)
                pieces.emplace_back(kReplacementUtf8);
            else
                pieces.emplace_back(s.substr(i, d.size));
            i += d.size;
        }
        return pieces;
    }
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(separator, from)) != std::string_view::npos; from = at + separator.size())
        pieces.emplace_back(s.substr(from, at - from));
    // The rest is added even when empty, so "a," split at "," gives "a" and "", and empty text
    // gives one empty piece.
    pieces.emplace_back(s.substr(from));
    return pieces;
}

std::string_view trimStartView(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        Decoded d = decodeAt(s, i);
        if (!isWhiteSpace(d.codePoint))
            break;
        i += d.size;
    }
    // The view points into the caller's text and is valid only as long as that text is.
    return s.substr(i);
}

std::string_view trimmedView(std::string_view s)
{
    s = trimStartView(s);
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decodeAt(s, i);
        i += d.size;
        // Reading forward, end is moved behind each non-blank character, so blanks inside the text
        // stay and only the trailing ones are cut. Text of blanks alone leaves end at 0.
        if (!isWhiteSpace(d.codePoint))
            end = i;
    }
    return s.substr(0, end);
}

std::string collapseWhiteSpace(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool inRun = false;
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decodeAt(s, i);
        if (isWhiteSpace(d.codePoint)) {
            // A run gives one space wherever it stands, so blanks at the start or end are
            // shortened but not removed.
            if (!inRun)
                out.push_back(' ');
            inRun = true;
        } else {
            out.append(s.substr(i, d.size));
            inRun = false;
        }
        i += d.size;
    }
    return out;
}

namespace {

// The code unit's weight: UTF-8 byte order equals code point order, which differs from code-unit
// order only where a supplementary character (a surrogate pair) meets U+E000-U+FFFF.
std::uint32_t unitOrderKey(char32_t c)
{
    // Sorts a supplementary character by its high surrogate, so U+10000 has key 0xD800 and comes
    // before U+E000, as it does in UTF-16.
    if (c >= 0x10000)
        return 0xD800 + ((c - 0x10000) >> 10);
    return static_cast<std::uint32_t>(c);
}

} // namespace

int compareUtf16(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        Decoded da = decodeAt(a, i);
        Decoded db = decodeAt(b, j);
        if (da.codePoint != db.codePoint) {
            std::uint32_t ka = unitOrderKey(da.codePoint);
            std::uint32_t kb = unitOrderKey(db.codePoint);
            if (ka != kb)
                return ka < kb ? -1 : 1;
            // Two supplementary characters with the same high surrogate: the low ones decide.
            return da.codePoint < db.codePoint ? -1 : 1;
        }
        // The two positions advance separately, since equal code points can differ in size: a
        // broken byte takes 1 byte, a genuine U+FFFD takes 3.
        i += da.size;
        j += db.size;
    }
    // All compared characters were equal, so the text with something left is the longer one and
    // sorts after its own prefix.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::string trim(std::string_view s)
{
    return std::string(trimmedView(s));
}

std::string encodeURIComponent(std::string_view s)
{
    return encodeWith(s, false);
}

std::string encodeURI(std::string_view s)
{
    return encodeWith(s, true);
}

std::string decodeURIComponent(std::string_view s)
{
    return decodeWith(s, false, "decodeURIComponent");
}

std::string decodeURI(std::string_view s)
{
    return decodeWith(s, true, "decodeURI");
}

std::string escape(std::string_view s)
{
    static constexpr std::string_view kKept = "@*_+-./";
    std::string out;
    out.reserve(s.size());
    // Working in code units means that a supplementary character is written as two escapes:
    // U+1F600 becomes "%uD83D%uDE00".
    for (char16_t u : toUtf16(s)) {
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || (u < 0x80 && kKept.find(static_cast<char>(u)) != std::string_view::npos)) {
            out.push_back(static_cast<char>(u));
        } else if (u < 256) {
            // Units below 256 use the short form with the unit's own value, so U+00E9 is "%E9",
            // not the two UTF-8 bytes that encodeURIComponent writes.
            appendPercent(out, static_cast<unsigned char>(u));
        } else {
            out += "%u";
            out.push_back(kHex[(u >> 12) & 0xF]);
            out.push_back(kHex[(u >> 8) & 0xF]);
            out.push_back(kHex[(u >> 4) & 0xF]);
            out.push_back(kHex[u & 0xF]);
        }
    }
    return out;
}

std::string unescape(std::string_view s)
{
    // In code units, so that a pair written as two %uXXXX joins back into one character.
    std::u16string in = toUtf16(s);
    std::u16string out;
    out.reserve(in.size());
    // Positions past the end give -1, so the two-digit form below needs no length check of its
    // own.
    auto hexAt = [&](std::size_t i) { return i < in.size() ? hexDigitValue(in[i]) : -1; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%') {
            if (i + 5 < in.size() && in[i + 1] == 'u' && hexAt(i + 2) >= 0 && hexAt(i + 3) >= 0 && hexAt(i + 4) >= 0
                && hexAt(i + 5) >= 0) {
                out.push_back(
                    static_cast<char16_t>(hexAt(i + 2) << 12 | hexAt(i + 3) << 8 | hexAt(i + 4) << 4 | hexAt(i + 5)));
                // Together with the loop's own increment this passes all six characters of
                // "%uXXXX".
                i += 5;
                continue;
            }
            if (hexAt(i + 1) >= 0 && hexAt(i + 2) >= 0) {
                out.push_back(static_cast<char16_t>(hexAt(i + 1) << 4 | hexAt(i + 2)));
                i += 2;
                continue;
            }
        }
        // A '%' that begins neither form is kept as an ordinary character; unlike decodeURI,
        // nothing is thrown here.
        out.push_back(in[i]);
    }
    return fromUtf16(out);
}

} // namespace rt
