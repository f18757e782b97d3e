/*
 * Pins down the music services' JSON reader through its one entry point, JSONOld::decode. One
 * table lists malformed inputs with the exact message and position, another lists accepted inputs
 * with the value they give, written back as compact JSON by rt::JSON. The last test decodes on one
 * thread, reads on a second and releases on a third, to check how long the memory behind the
 * containers lives.
 */
#include "music/json/JSONOld.h"

#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace brimble {
namespace {

// One malformed input and the error it must raise. The location counts the UTF-16 units read so
// far, the current character included, plus one for each attempt to read past the end; this is why
// the empty input fails at 1.
struct Failure {
    const char* name;
    std::string input;
    std::string message;
    int location;
};

TEST(JSONOldTest, MalformedInputFailsWithItsMessageAndPosition)
{
    // When a complete token is refused, the reader has already stepped to the character behind it.
    // In "[1, 2,]" the last bracket is the seventh character, and the step past it makes 8. Errors
    // inside a string are reported at its opening quote, hence the many 1s. The emoji counts as
    // two units, which puts the x of its case at 8.
    const Failure cases[] = {
        {"empty", "", "Unexpected end of input", 1},
        {"only whitespace", "  \n", "Unexpected end of input", 4},
        {"only a comment", "/* x */", "Unexpected end of input", 8},
        {"two values", "1 2", "Unexpected characters left in input stream", 4},
        {"trailing comma in an array", "[1, 2,]", "Unexpected ]", 8},
        {"trailing comma in an object", "{\"a\":1,}", "Expecting string but found }", 9},
        {"comma first", "[,1]", "Unexpected ,", 3},
        {"NaN", "NaN", "Unexpected NaN", 4},
        {"Nab", "Nab", "Expecting 'NaN' but found Nab", 3},
        {"tru at the end", "tru", "Expecting 'true' but found tru", 4},
        {"fals", "[fals]", "Expecting 'false' but found fals]", 6},
        {"nul", "nul!", "Expecting 'null' but found nul!", 4},
        {"leading zero", "01", "A digit cannot immediately follow 0", 2},
        {"lone minus", "-", "Expecting a digit", 2},
        {"no fraction digit", "1.", "Expecting a digit", 3},
        {"no exponent digit", "1e", "Scientific notation number needs exponent value", 3},
        {"infinite", "1e400", "Number Infinity is not valid!", 6},
        {"minus infinite", "-1e400", "Number -Infinity is not valid!", 7},
        {"plus sign", "+1", "Unexpected + encountered", 1},
        {"hex", "0x1F", "Unexpected x encountered", 2},
        {"raw tab", "\"a\tb\"", "String contains unescaped control character (0x00-0x1F)", 1},
        {"short unicode escape", "\"\\u12\"", "Unexpected end of input.  Expecting 4 hex digits after \\u.", 1},
        {"bad hex digit", "\"\\u12G4\"", "Excepted a hex digit, but found: G", 1},
        {"unterminated string", "\"abc", "Unterminated string literal", 1},
        {"unclosed comment", "/* x", "Multi-line comment not closed", 5},
        {"slash alone", "/x", "Unexpected x encountered (expecting '/' or '*' )", 2},
        {"object key not a string", "{1:2}", "Expecting string but found 1", 3},
        {"no colon", "{\"a\" 1}", "Expecting : but found 1", 7},
        {"object separator", "{\"a\":1 2}", "Expecting } or , but found 2", 9},
        {"array separator", "[1 true]", "Expecting ] or , but found true", 8},
        {"unclosed array", "[1", "Unexpected end of input", 3},
        {"unclosed object", "{\"a\":1", "Unexpected end of input", 7},
        {"after a colon", "{\"a\":", "Unexpected end of input", 6},
        {"stray bracket", "]", "Unexpected ]", 2},
        {"location counts UTF-16 units", "[\"é😀\" x]", "Unexpected x encountered", 8},
        {"too deep", std::string(513, '[') + std::string(513, ']'), "Nesting deeper than 512 levels", 514},
    };
    for (const auto& c : cases) {
        // Just JSONParseError is caught, so an exception of another type fails the test as well.
        try {
            JSONOld::decode(c.input);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const JSONParseError& error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
            EXPECT_EQ(error.location(), c.location) << c.name;
            EXPECT_EQ(error.text(), c.input) << c.name;
            EXPECT_EQ(error.name(), "JSONParseError");
        }
    }
}

TEST(JSONOldTest, DecodesTheStandardAndItsOwnExtensions)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected; // compact JSON of the value
    };
    // The table also steers inputs into the reader's separate paths. The object with many members
    // has 18 entries, above the 16 up to which names are compared pairwise, so its repeated k3 is
    // found by sorting. The strings past eight bytes get through one whole word of the scan before
    // the quote or backslash turns up. 999999999999999 has the 15 digits that still convert
    // directly, while the 19 digits of 1234567890123456789 take the general conversion and are
    // rounded to the nearest double.
    const Case cases[] = {
        {"top-level text", "\"x\"", "\"x\""},
        {"top-level number", " -1.5e2 ", "-150"},
        {"literals", "[true,false,null]", "[true,false,null]"},
        {"comments", "// lead\n{\"a\": /* mid */ 1}", "{\"a\":1}"},
        {"line comment at the end", "1 // end", "1"},
        {"tab escape", "\"a\\tb\"", "\"a\\tb\""},
        {"unknown escape kept", "\"\\q\"", "\"\\\\q\""},
        {"unicode escape", "\"\\u00e9\"", "\"é\""},
        {"surrogate pair", "\"\\ud83d\\ude00\"", "\"😀\""},
        {"two backslashes before the quote", "\"a\\\\\"", "\"a\\\\\""},
        {"escaped quote inside", "\"a\\\"b\"", "\"a\\\"b\""},
        {"repeated key keeps the last", "{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {"deep but allowed", std::string(512, '[') + std::string(512, ']'),
            std::string(512, '[') + std::string(512, ']')},
        // Names and texts with escapes share one buffer: each must be taken before the next is read.
        {"escaped name then escaped value", "{\"a\\n\":\"b\\t\",\"c\\u00e9\":[\"\\u00e9x\"]}",
            "{\"a\\n\":\"b\\t\",\"cé\":[\"éx\"]}"},
        {"quote and escape past eight bytes", "[\"0123456789abcdef\",\"0123456789\\\"abc\"]",
            "[\"0123456789abcdef\",\"0123456789\\\"abc\"]"},
        {"many members, one repeated",
            "{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":3,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":8,"
            "\"k9\":9,\"k10\":10,\"k11\":11,\"k12\":12,\"k13\":13,\"k14\":14,\"k15\":15,\"k16\":16,\"k3\":33}",
            "{\"k0\":0,\"k1\":1,\"k2\":2,\"k3\":33,\"k4\":4,\"k5\":5,\"k6\":6,\"k7\":7,\"k8\":8,\"k9\":9,"
            "\"k10\":10,\"k11\":11,\"k12\":12,\"k13\":13,\"k14\":14,\"k15\":15,\"k16\":16}"},
        {"integers short and long", "[999999999999999,1234567890123456789,-12,0.25e1]",
            "[999999999999999,1234567890123456800,-12,2.5]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::JSON::stringify(JSONOld::decode(c.input)), c.expected) << c.name;
    // NaN is accepted only when not strict, and it is unequal even to itself, so it cannot stand
    // in the table.
    EXPECT_TRUE(std::isnan(JSONOld::decode("NaN", false).asNumber()));
    // 0 and -0 compare equal; only the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(JSONOld::decode("-0").asNumber()));
}

TEST(JSONOldTest, ContainersKeptFromAFeedOutliveItsThreadAndAFailedFeedLeavesNone)
{
    // Containers come from blocks of the decoding thread's: each block must stay while any
    // container in it does, whichever thread lets the last one go, and a feed that fails half
    // way must give back what it had built.
    auto feed = [](int i) {
        return R"({"entry":[{"id":{"$t":"v)" + std::to_string(i) + R"("},"link":[{"rel":"alternate"}]}]})";
    };
    std::vector<rt::Value> kept;
    // The thread fills the vector without a lock, which works because nothing else touches it
    // until the join.
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            rt::Value v = JSONOld::decode(feed(i));
            // Keeps the inner "id" object alone, so the rest of the tree is released at the end of
            // the round while this part of it lives on. The multiples of 97 below 2000 run from 0
            // to 1940, which makes 21.
            if (i % 97 == 0)
                kept.push_back(v["entry"].at(0)["id"]);
            // The cut leaves 30 to 49 bytes of a text at least 59 long. It therefore falls after
            // the "id" object is complete and before the entry is closed, so there is something
            // built to give back.
            EXPECT_THROW(JSONOld::decode(feed(i).substr(0, 30 + i % 20)), JSONParseError);
        }
    });
    reader.join();
    ASSERT_EQ(kept.size(), 21u);
    // The decoding thread has ended by now, and its thread-local arena with it; the kept objects
    // must still be readable.
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k]["$t"].asString(), "v" + std::to_string(k * 97));
    // Lets the last references go on a thread that neither decoded nor read them.
    std::thread([&] { kept.clear(); }).join();
    // This thread decodes after all that, and its result must come back byte for byte.
    EXPECT_EQ(rt::JSON::stringify(JSONOld::decode(feed(7))), feed(7));
}

} // namespace
} // namespace brimble
