/*
 * Tests the form decoder with a table of texts, each paired with the fields it must give or with
 * nothing when it must be refused, and tests the lookup of a value by name. The decoder runs
 * without a server.
 */
#include "FormDecoder.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// The text is a std::string rather than a C string, and the expected fields are optional: an empty
// FormFields means decoded to no fields, which differs from std::nullopt.
struct DecodeCase {
    const char* name;
    std::string text;
    std::optional<FormFields> expected; // nothing: malformed
};

TEST(FormDecoder, DecodesWellFormedTextAndRefusesMalformedText)
{
    // The well-formed cases come first. The escaped NUL needs its length spelled out, as a C
    // string would end after "a". Among the refused ones, "%ED%A0%80" would be U+D800, a
    // surrogate, and "%F4%90%80%80" would be U+110000, one past the last code point.
    const DecodeCase cases[] = {
        {"empty", "", FormFields {}},
        {"pairs in order", "b=2&a=1", FormFields {{"b", "2"}, {"a", "1"}}},
        {"repeated name", "a=1&a=2", FormFields {{"a", "1"}, {"a", "2"}}},
        {"plus is space", "q=a+b", FormFields {{"q", "a b"}}},
        {"escaped plus stays", "q=a%2Bb", FormFields {{"q", "a+b"}}},
        {"escaped separators", "k%3D=v%26w", FormFields {{"k=", "v&w"}}},
        {"only the first = splits", "k=a=b", FormFields {{"k", "a=b"}}},
        {"name without value", "flag&x=", FormFields {{"flag", ""}, {"x", ""}}},
        {"empty segments skipped", "&a=1&&b=2&", FormFields {{"a", "1"}, {"b", "2"}}},
        {"empty name kept", "=v", FormFields {{"", "v"}}},
        {"UTF-8 escapes", "n=%C3%A9%E2%82%AC%F0%9F%8E%B5", FormFields {{"n", "é€🎵"}}},
        {"raw UTF-8", "n=é", FormFields {{"n", "é"}}},
        {"lower-case hex", "n=%c3%a9", FormFields {{"n", "é"}}},
        {"escaped NUL", "n=a%00b", FormFields {{"n", std::string("a\0b", 3)}}},
        {"lone percent", "n=100%", std::nullopt},
        {"one hex digit", "n=%4", std::nullopt},
        {"not hex", "n=%zz", std::nullopt},
        {"percent-u form", "n=%u00e9", std::nullopt},
        {"bad escape in a name", "%G1=x", std::nullopt},
        {"lone continuation byte", "n=%80", std::nullopt},
        {"cut multi-byte", "n=%C3", std::nullopt},
        {"overlong", "n=%C0%AF", std::nullopt},
        {"surrogate", "n=%ED%A0%80", std::nullopt},
        {"beyond U+10FFFF", "n=%F4%90%80%80", std::nullopt},
        {"raw invalid byte", "n=\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto fields = decodeForm(c.text, &error);
        // Stops the test on a mismatch, as the lines below read expected wherever fields holds a
        // value.
        ASSERT_EQ(fields.has_value(), c.expected.has_value()) << error;
        if (fields)
            EXPECT_EQ(*fields, *c.expected);
        else
            EXPECT_FALSE(error.empty());
    }
}

TEST(FormDecoder, FormValueGivesTheFirstValueOfAName)
{
    FormFields fields {{"a", "1"}, {"b", ""}, {"a", "2"}};
    EXPECT_EQ(formValue(fields, "a"), "1");
    // A name sent with an empty value is told apart from "c", which was not sent.
    EXPECT_EQ(formValue(fields, "b"), "");
    EXPECT_EQ(formValue(fields, "c"), std::nullopt);
}

} // namespace
} // namespace devserver
