/*
 * Pins the behavior of the UTF-16 text functions with GoogleTest by passing UTF-8 literals in and
 * comparing exact bytes, unit indices or signs coming out. Expected non-ASCII text is mostly
 * spelled as byte escapes. The tests share only the constants below and change no common state, so
 * they can run in any order or alone. Both unnamed namespaces are the same one within this
 * translation unit, which is why the later tests can still use those constants.
 */
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// U+1F600 (two UTF-16 units, four UTF-8 bytes) and U+00E9 (one unit, two bytes).
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kEAcute = "\xC3\xA9";
// U+FFFD, three UTF-8 bytes but one UTF-16 unit. It is the expected output wherever a lone
// surrogate or an ill-formed byte has to be written as UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16, LengthCountsCodeUnits)
{
    EXPECT_EQ(rt::utf16Length(""), 0u);
    EXPECT_EQ(rt::utf16Length("abc"), 3u);
    EXPECT_EQ(rt::utf16Length(kEAcute), 1u);
    EXPECT_EQ(rt::utf16Length("\xE2\x82\xAC"), 1u); // €
    EXPECT_EQ(rt::utf16Length(kEmoji), 2u);
    // 1 + 2 + 1 + 2 units, although the text is 11 bytes long.
    EXPECT_EQ(rt::utf16Length("a" + kEmoji + kEAcute + kEmoji), 6u);
    // Ill-formed bytes count one each: a stray continuation, a truncated sequence, an overlong
    // form, an encoded surrogate.
    EXPECT_EQ(rt::utf16Length("\x80"), 1u);
    // A cut-off sequence counts per byte, not as one damaged character: three bytes, three units.
    EXPECT_EQ(rt::utf16Length("\xF0\x9F\x98"), 3u);
    EXPECT_EQ(rt::utf16Length("\xC0\xAF"), 2u);
    EXPECT_EQ(rt::utf16Length("\xED\xA0\x80"), 3u);
}

TEST(Utf16, SubstringClampsAndSwaps)
{
    // Arguments are doubles and become indices in steps: NaN counts as 0, fractions are dropped
    // (1.9, 3.9 gives 1, 3), the result is clamped to 0..5 for "hello", and only then is a
    // reversed pair swapped.
    struct Case {
        double start;
        double end;
        const char* text;
    } cases[] = {
        {1, 3, "el"},
        {3, 1, "el"},
        {-5, 2, "he"},
        {2, 99, "llo"},
        {kNaN, 2, "he"},
        {0, kInf, "hello"},
        {1.9, 3.9, "el"},
        {5, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::utf16Substring("hello", c.start, c.end), c.text) << c.start << ", " << c.end;
    EXPECT_EQ(rt::utf16Substring("hello", 2), "llo");
}

TEST(Utf16, CutsCountUnitsAndReplaceAHalvedPair)
{
    // Five units in all, so a = 0, the emoji = 1 and 2, b = 3, é = 4. The negative arguments below
    // count back from 5.
    const std::string s = "a" + kEmoji + "b" + kEAcute; // units: a, hi, lo, b, é
    EXPECT_EQ(rt::utf16Substring(s, 0, 3), "a" + kEmoji);
    EXPECT_EQ(rt::utf16Substring(s, 3, 5), "b" + kEAcute);
    // Cutting between the two halves leaves one half on each side, each as U+FFFD.
    EXPECT_EQ(rt::utf16Substring(s, 0, 2), "a" + kReplacement);
    EXPECT_EQ(rt::utf16Substring(s, 2, 4), kReplacement + "b");
    EXPECT_EQ(rt::utf16Substring(s, 1, 2), kReplacement);
    // Start -2 becomes 5 - 2 = 3, and the second argument is a length, not an end index.
    EXPECT_EQ(rt::utf16Substr(s, -2, 1), "b");
    EXPECT_EQ(rt::utf16Substr(s, 1, 2), kEmoji);
    EXPECT_EQ(rt::utf16Substr(s, -1), kEAcute);
    EXPECT_EQ(rt::utf16Substr(s, 3, -1), "");
    // Here the second argument is an end: -2 becomes 3, so units 1 and 2 are taken and the pair
    // stays whole.
    EXPECT_EQ(rt::utf16Slice(s, 1, -2), kEmoji);
    EXPECT_EQ(rt::utf16Slice(s, -2), "b" + kEAcute);
    // slice does not swap reversed bounds as substring does; start 4 after end 1 gives an empty
    // text.
    EXPECT_EQ(rt::utf16Slice(s, 4, 1), "");
    EXPECT_EQ(rt::utf16Slice(s, -99, 1), "a");
    // Ill-formed input comes out well-formed.
    EXPECT_EQ(rt::utf16Substring("x\xFFy", 0, 3), "x" + kReplacement + "y");
}

TEST(Utf16, CharAtAndCharCodeAt)
{
    const std::string s = kEAcute + kEmoji;
    EXPECT_EQ(rt::utf16CharAt(s, 0), kEAcute);
    EXPECT_EQ(rt::utf16CharAt(s, 1), kReplacement); // half of a pair
    EXPECT_EQ(rt::utf16CharAt(s, 3), "");
    EXPECT_EQ(rt::utf16CharAt(s, -1), "");
    // NaN selects index 0, whereas -1 above is out of range and gives "".
    EXPECT_EQ(rt::utf16CharAt(s, kNaN), kEAcute);
    EXPECT_EQ(rt::utf16CharCodeAt(s, 0), 0xE9);
    // The raw surrogate is visible here because the result is a number; utf16CharAt has to return
    // UTF-8 and gives U+FFFD for the same index.
    EXPECT_EQ(rt::utf16CharCodeAt(s, 1), 0xD83D);
    EXPECT_EQ(rt::utf16CharCodeAt(s, 2), 0xDE00);
    EXPECT_TRUE(std::isnan(rt::utf16CharCodeAt(s, 3)));
    EXPECT_EQ(rt::utf16CharCodeAt("A", 0.7), 65);
}

TEST(Utf16, IndexOfCountsCodeUnits)
{
    // Units: emoji 0-1, "ab" 2-3, é 4, "ab" 5-6, length 7. Byte offsets would differ, since the
    // first "ab" starts at byte 4.
    const std::string s = kEmoji + "ab" + kEAcute + "ab";
    EXPECT_EQ(rt::utf16IndexOf(s, "ab"), 2);
    EXPECT_EQ(rt::utf16IndexOf(s, "ab", 3), 5);
    EXPECT_EQ(rt::utf16IndexOf(s, kEAcute), 4);
    EXPECT_EQ(rt::utf16IndexOf(s, "zz"), -1);
    // An empty needle matches at the start position, here 99 clamped to the length 7.
    EXPECT_EQ(rt::utf16IndexOf(s, "", 99), 7);
    EXPECT_EQ(rt::utf16IndexOf(s, "ab", -3), 2);
    EXPECT_EQ(rt::utf16LastIndexOf(s, "ab"), 5);
    // The limit applies to where a match starts: 5 is past 4, so the earlier match at 2 wins.
    EXPECT_EQ(rt::utf16LastIndexOf(s, "ab", 4), 2);
    EXPECT_EQ(rt::utf16LastIndexOf(s, kEmoji), 0);
    EXPECT_EQ(rt::utf16LastIndexOf(s, "ab", -1), -1);
    EXPECT_EQ(rt::utf16IndexOf("plain ascii", "ascii"), 6);
    EXPECT_EQ(rt::utf16LastIndexOf("abcabc", "abc"), 3);
    EXPECT_EQ(rt::utf16LastIndexOf("abcabc", "abc", kNaN), 3);
    EXPECT_EQ(rt::utf16IndexOf("abc", kEAcute), -1);
}

TEST(Utf16, ConversionsAndLoneSurrogates)
{
    const std::string s = "a" + kEAcute + kEmoji;
    std::u16string units = rt::toUtf16(s);
    EXPECT_EQ(units, (std::u16string {u'a', u'\u00E9', char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(rt::fromUtf16(units), s);
    // An unpaired high surrogate is replaced alone; the unit after it must not be swallowed.
    EXPECT_EQ(rt::fromUtf16(std::u16string {char16_t(0xD83D), u'x'}), kReplacement + "x");
    EXPECT_EQ(rt::fromUtf16(std::u16string {char16_t(0xDE00)}), kReplacement);
    EXPECT_EQ(rt::fromCharCode(65), "A");
    EXPECT_EQ(rt::fromCharCode(0xE9), kEAcute);
    // Only the low 16 bits count: 0x10041 becomes 0x41, which is 65.
    EXPECT_EQ(rt::fromCharCode(0x10041), "A"); // ToUint16
    EXPECT_EQ(rt::fromCharCode(0xD800), kReplacement);
    // The count constructor is needed because a "\0" literal would convert to an empty string.
    EXPECT_EQ(rt::fromCharCode(0), std::string(1, '\0'));
}

TEST(TextOps, CaseMapping)
{
    // Each pair is checked in both directions, so only reversible mappings belong in this table;
    // one-way cases follow the loop. Some literals are split because a hex escape would otherwise
    // absorb a following letter such as d.
    struct Case {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"hello, world 42", "HELLO, WORLD 42"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 \xC3\xBF", "\xC3\x89T\xC3\x89 \xC3\x80 \xC5\xB8"}, // été à ÿ
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
            "\xC5\x81\xC3\x93"
            "D\xC5\xB9"}, // łódź
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91",
            "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81"}, // привет ё
        {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\x91\xCE\x92\xCE\x93"}, // αβγ
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(rt::toUpperCase(p.lower), p.upper) << p.lower;
        EXPECT_EQ(rt::toLowerCase(p.upper), p.lower) << p.upper;
    }
    // ß grows into two letters, so the mapping cannot work one character to one character.
    EXPECT_EQ(rt::toUpperCase("stra\xC3\x9F"
                              "e"),
        "STRASSE");
    EXPECT_EQ(rt::toLowerCase("\xC4\xB0"), "i\xCC\x87"); // İ
    EXPECT_EQ(rt::toUpperCase("\xEF\xAC\x80"), "FF"); // the ligature ﬀ
    EXPECT_EQ(rt::toUpperCase("\xC7\x85"), "\xC7\x84"); // title-case Dž to DŽ
    EXPECT_EQ(rt::toLowerCase("\xC7\x85"), "\xC7\x86");
    EXPECT_EQ(rt::toUpperCase("\xF0\x90\x90\xA8"), "\xF0\x90\x90\x80"); // Deseret, outside the BMP
    EXPECT_EQ(rt::toUpperCase(kEmoji + "\xE4\xB8\xAD"), kEmoji + "\xE4\xB8\xAD"); // unchanged
    EXPECT_EQ(rt::toUpperCase("a\xFF"), "A" + kReplacement);
}

TEST(TextOps, ReplaceIsLiteral)
{
    EXPECT_EQ(rt::replaceFirst("a.b.c", ".", "-"), "a-b.c");
    // "$&" has no special meaning in the replacement, unlike in ECMAScript's replace.
    EXPECT_EQ(rt::replaceFirst("price $1", "$1", "$&$&"), "price $&$&");
    EXPECT_EQ(rt::replaceFirst("abc", "x", "y"), "abc");
    EXPECT_EQ(rt::replaceFirst("abc", "", "-"), "-abc");
    EXPECT_EQ(rt::replaceAll("a.b.c", ".", "-"), "a-b-c");
    // Matches are taken left to right without overlap: "aa" is replaced and one "a" remains.
    EXPECT_EQ(rt::replaceAll("aaa", "aa", "b"), "ba");
    // Inserted text is not searched again; otherwise this replacement would never finish.
    EXPECT_EQ(rt::replaceAll("aaa", "a", "aa"), "aaaaaa");
    // An empty pattern matches before each character and once at the end, never between the two
    // bytes of é.
    EXPECT_EQ(rt::replaceAll("a" + kEAcute, "", "-"), "-a-" + kEAcute + "-");
}

TEST(TextOps, Split)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(rt::split("a,b,,c", ","), (Pieces {"a", "b", "", "c"}));
    EXPECT_EQ(rt::split("a::b", "::"), (Pieces {"a", "b"}));
    EXPECT_EQ(rt::split(",a,", ","), (Pieces {"", "a", ""}));
    EXPECT_EQ(rt::split("abc", "x"), (Pieces {"abc"}));
    EXPECT_EQ(rt::split("", ","), (Pieces {""}));
    // With an empty separator the pieces are the characters, and here there are none; with "," the
    // same empty text gives one empty piece.
    EXPECT_EQ(rt::split("", ""), (Pieces {}));
    EXPECT_EQ(rt::split("a" + kEmoji + kEAcute, ""), (Pieces {"a", kEmoji, kEAcute}));
    EXPECT_EQ(rt::split("a\xFF", ""), (Pieces {"a", kReplacement}));
}

TEST(TextOps, TrimRemovesEcmaScriptWhiteSpace)
{
    EXPECT_EQ(rt::trim("  \t\r\n x y \v\f"), "x y");
    EXPECT_EQ(rt::trim("\xC2\xA0\xE2\x80\x83"
                       "x\xE3\x80\x80\xEF\xBB\xBF"),
        "x"); // NBSP, em space, ideographic, BOM
    EXPECT_EQ(rt::trim("\xE2\x80\x8B"
                       "x"),
        "\xE2\x80\x8B"
        "x"); // zero-width space is not white space
    EXPECT_EQ(rt::trim("   "), "");
    EXPECT_EQ(rt::trimStartView("  a "), "a ");
}

TEST(Uri, EncodeUriComponent)
{
    EXPECT_EQ(rt::encodeURIComponent("AZaz09-_.!~*'()"), "AZaz09-_.!~*'()");
    EXPECT_EQ(rt::encodeURIComponent("a b&c=d/e?f#g+h;i,j:k@l$m"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%3Bi%2Cj%3Ak%40l%24m");
    EXPECT_EQ(rt::encodeURIComponent(kEAcute + kEmoji), "%C3%A9%F0%9F%98%80");
    EXPECT_EQ(rt::encodeURIComponent("\n%"), "%0A%25");
    // Ill-formed input does not throw when encoding; the byte becomes U+FFFD and that is encoded.
    EXPECT_EQ(rt::encodeURIComponent("\xFF"), "%EF%BF%BD");
    EXPECT_EQ(rt::encodeURI("http://x.y/a b?q=1&r=#f"), "http://x.y/a%20b?q=1&r=#f");
}

TEST(Uri, DecodeUriComponent)
{
    EXPECT_EQ(rt::decodeURIComponent("a%20b%26%3d"), "a b&=");
    EXPECT_EQ(rt::decodeURIComponent("%C3%A9%F0%9F%98%80"), kEAcute + kEmoji);
    // A plus sign is not form encoding here and stays a plus.
    EXPECT_EQ(rt::decodeURIComponent("+"), "+");
    EXPECT_EQ(rt::decodeURIComponent(kEAcute), kEAcute);
    // decodeURI leaves the escapes of reserved characters such as ; and / in place, as decoding
    // them would change how the URI divides.
    EXPECT_EQ(rt::decodeURI("%3B%2F%20"), "%3B%2F ");
    // Covers broken escapes as well as well-formed escapes with invalid bytes: %C0%AF is an
    // overlong "/", %ED%A0%80 a surrogate, and %F4%90%80%80 is U+110000, one past the last code
    // point.
    const char* bad[] = {
        "%",
        "%G0",
        "%2",
        "abc%",
        "%C3",
        "%C3%28",
        "%C3x",
        "%C0%AF",
        "%ED%A0%80",
        "%F4%90%80%80",
        "%80",
        "%FF",
        "%E2%82",
    };
    for (const char* s : bad)
        EXPECT_THROW(rt::decodeURIComponent(s), rt::URIError) << s;
    try {
        rt::decodeURIComponent("%");
    } catch (const rt::URIError& e) {
        EXPECT_EQ(e.name(), "URIError");
    }
}

TEST(Uri, EscapeAndUnescape)
{
    EXPECT_EQ(rt::escape("Az09@*_+-./"), "Az09@*_+-./");
    EXPECT_EQ(rt::escape("a b!~'"), "a%20b%21%7E%27");
    // escape works on code units, so é is its unit 0xE9 and not the two UTF-8 bytes that
    // encodeURIComponent writes.
    EXPECT_EQ(rt::escape(kEAcute), "%E9");
    EXPECT_EQ(rt::escape("\xE2\x82\xAC"), "%u20AC");
    EXPECT_EQ(rt::escape(kEmoji), "%uD83D%uDE00");
    // For the emoji to survive, unescape must join two adjacent %u escapes into one pair before
    // producing UTF-8.
    for (const std::string& s : {std::string("a b!~'%"), kEAcute + kEmoji + "\xE2\x82\xAC", std::string("")})
        EXPECT_EQ(rt::unescape(rt::escape(s)), s) << s;
    EXPECT_EQ(rt::unescape("%u20ac%41"),
        "\xE2\x82\xAC"
        "A");
    // Malformed escapes stay as written.
    EXPECT_EQ(rt::unescape("%G0%u12%"), "%G0%u12%");
    EXPECT_EQ(rt::unescape("%uD83D"), kReplacement);
}

} // namespace

namespace {

TEST(TextCollapseWhiteSpace, RunsOfAnyWhiteSpaceBecomeOneSpace)
{
    // Leading and trailing runs shrink to one space instead of vanishing, which sets this apart
    // from trim.
    const std::pair<std::string, std::string> cases[] = {
        {"rock  80", "rock 80"},
        {"rock\t80", "rock 80"},
        {" \t\r\n rock \xC2\xA0\xE2\x80\x83 80 ", " rock 80 "},
        {"", ""},
        {"   ", " "},
        {"a\xE2\x80\xA8"
         "b",
            "a b"},
        {"a\xE2\x80\x8B"
         "b",
            "a\xE2\x80\x8B"
            "b"}, // a zero-width space is not white space
        {kEmoji + "  " + kEAcute, kEmoji + " " + kEAcute},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(rt::collapseWhiteSpace(in), out) << in;
}

TEST(TextCompareUtf16, OrdersByCodeUnitsNotBytes)
{
    EXPECT_EQ(rt::compareUtf16("abc", "abc"), 0);
    EXPECT_LT(rt::compareUtf16("ab", "abc"), 0);
    EXPECT_GT(rt::compareUtf16("b", "abc"), 0);
    EXPECT_LT(rt::compareUtf16("A", "a"), 0);
    EXPECT_LT(rt::compareUtf16("", "a"), 0);
    // U+FF21 (full-width A) is one unit 0xFF21; U+1F600 starts with the unit 0xD83D, so it sorts
    // first, although its UTF-8 bytes sort after.
    EXPECT_LT(rt::compareUtf16(kEmoji, "\xEF\xBC\xA1"), 0);
    EXPECT_GT(rt::compareUtf16("\xEF\xBC\xA1", kEmoji), 0);
    // Confirms the premise: by bytes 0xEF sorts before 0xF0, so a plain string comparison gives
    // the opposite order.
    EXPECT_GT("\xEF\xBC\xA1" < kEmoji ? 1 : 0, 0);
    // Two supplementary characters: code point order, which their units keep.
    EXPECT_LT(rt::compareUtf16("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81"), 0);
    // Decided by the high surrogates, 0xD83D against 0xD840; the pair above shares 0xD83D and is
    // decided by the low ones.
    EXPECT_LT(rt::compareUtf16("\xF0\x9F\x98\x80", "\xF0\xA0\x80\x80"), 0);
    EXPECT_LT(rt::compareUtf16(kEAcute, kEmoji), 0);
}

} // namespace
