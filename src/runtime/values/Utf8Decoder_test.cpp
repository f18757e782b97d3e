/*
 * Checks the decoder from outside: well-formed text must come out unchanged wherever it is cut,
 * and ill-formed text must yield the expected run of U+FFFD. Each case feeds decode, then calls
 * finish where the text ends, because only finish reports a character left incomplete.
 */
#include "runtime/values/Utf8Decoder.h"

#include <gtest/gtest.h>

namespace {

using rt::Utf8Decoder;

// Every way of cutting a text into two pieces decodes to the same text.
TEST(Utf8Decoder, CharactersCutBetweenPiecesComeOutWhole)
{
    const std::string texts[] = {"h\xC3\xA9llo", "\xE2\x82\xAC 5", "\xF0\x9F\x8E\xB5 music \xF0\x9F\x8E\xB6", "abc"};
    for (const auto& text : texts) {
        // Cuts at 0 and at text.size() are included, so one of the two pieces is empty.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            Utf8Decoder d;
            std::string out;
            d.decode(std::string_view(text).substr(0, cut), out);
            d.decode(std::string_view(text).substr(cut), out);
            d.finish(out);
            EXPECT_EQ(out, text) << "cut at " << cut;
            EXPECT_FALSE(d.sawInvalid());
        }
    }
    // One byte at a time.
    Utf8Decoder d;
    std::string out;
    std::string text = "\xF0\x9F\x8E\xB5\xC3\xA9";
    for (char c : text)
        d.decode(std::string_view(&c, 1), out);
    EXPECT_EQ(out, text);
    EXPECT_FALSE(d.pending());
}

TEST(Utf8Decoder, IllFormedBytesBecomeReplacementAndAreRemembered)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const std::string R = "\xEF\xBF\xBD";
    // For the surrogate, 0xED accepts no second byte above 0x9F, so 0xED, 0xA0 and 0x80 each fail
    // alone and give three replacements. A merely truncated sequence gives one.
    const Case cases[] = {
        {"stray continuation", "a\x80z", "a" + R + "z"},
        {"overlong slash", "\xC0\xAF", R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"cut then ASCII",
            "\xE2\x82"
            "A",
            R + "A"},
        {"truncated at end", "ok\xE2\x82", "ok" + R},
        {"0xFF", "\xFF", R},
    };
    for (const auto& c : cases) {
        Utf8Decoder d;
        std::string out;
        d.decode(c.bytes, out);
        d.finish(out);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_TRUE(d.sawInvalid()) << c.name;
        EXPECT_FALSE(Utf8Decoder::isValid(c.bytes)) << c.name;
    }
    EXPECT_TRUE(Utf8Decoder::isValid("plain \xC3\xA9"));
}

} // namespace
