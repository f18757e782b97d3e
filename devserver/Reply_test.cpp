/*
 * Holds dumpJson against the JSON library's own serializer, byte for byte. byLibrary gives the
 * expected text; one test feeds both writers a table of chosen edge cases, the other 3000 random
 * documents from randomValue. No expected text is written out by hand, so the library's output is
 * the rule dumpJson has to keep.
 */
#include "Reply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace devserver {
namespace {

using json = nlohmann::ordered_json;

// What every reply and log line was written with before: the library's compact form, bad UTF-8
// replaced.
std::string byLibrary(const json& value)
{
    // An indent of -1 puts everything on one line, and false leaves valid UTF-8 as it is instead
    // of escaping it. The library's default handler would throw on bad bytes.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

struct WriteCase {
    const char* name;
    json value;
};

TEST(DumpJson, WritesWhatTheLibraryWrites)
{
    // The zero byte among the control characters is added as a string of length 1, because a
    // string built from a plain literal would end at it.
    const WriteCase cases[] = {
        {"null", nullptr},
        {"booleans", json::array({true, false})},
        {"empty object", json::object()},
        {"empty array", json::array()},
        {"members in their order", json {{"b", 1}, {"a", 2}}},
        {"nested", json {{"a", json::array({json::object(), json::array(), json {{"x", nullptr}}})}}},
        {"integers", json::array({0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})},
        {"unsigned", json::array({0U, std::numeric_limits<uint64_t>::max()})},
        {"floating point", json::array({12.5, -0.0, 0.0, 3.0, 1e300, 1e-7, 0.1})},
        {"not finite", json::array({std::nan(""), std::numeric_limits<double>::infinity()})},
        {"named escapes", "\"\\\b\f\n\r\t/"},
        {"control characters", std::string("\x01\x1f\x7f", 3) + std::string(1, '\0')},
        {"UTF-8", "é€🎵"},
        {"lone continuation byte", "a\x80z"},
        {"cut sequence at the end", "ab\xC3"},
        {"cut sequence inside", "a\xE2\x82z"},
        {"overlong", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"not a lead byte", "\xF8\xFF"},
        {"escapes and bad bytes together", "\"\xFFq\n"},
        {"names escaped", json {{"a\"b\n", 1}, {"\xFF", 2}, {"é", 3}}},
        {"binary", json::binary({1, 2, 3})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dumpJson(c.value), byLibrary(c.value)) << c.name;
}

// Random documents of strings that are mostly the bytes a writer gets wrong: escapes, control
// characters, bytes of multi-byte sequences in and out of order.
json randomValue(std::mt19937& random, int depth)
{
    // Pieces can join into something else: "\xC3" followed by "\x80" is a valid character, though
    // each alone is bad.
    static const std::string pieces[] = {"a", "Z", "\"", "\\", "\n", "\x01", "\x1f", " ", "\x7f", "\xC3\xA9",
        "\xE2\x82\xAC", "\xF0\x9F\x8E\xB5", "\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xFF", "\xC0\xAF"};
    auto text = [&] {
        std::string s;
        int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            s += pieces[random() % std::size(pieces)];
        return s;
    };
    // Past depth 3 only the four scalar cases are left, which ends the recursion. Before that, 5
    // and 6 both go to the object case.
    switch (depth > 3 ? random() % 4 : random() % 7) {
    case 0:
        return text();
    case 1:
        return static_cast<int64_t>(random()) - (1LL << 31);
    case 2:
        return random() % 2 == 0;
    case 3:
        return nullptr;
    case 4: {
        json array = json::array();
        for (int i = static_cast<int>(random() % 4); i > 0; --i)
            array.push_back(randomValue(random, depth + 1));
        return array;
    }
    default: {
        json object = json::object();
        // Equal names overwrite each other, so an object can have fewer members than the loop has
        // turns.
        for (int i = static_cast<int>(random() % 4); i > 0; --i)
            object[text()] = randomValue(random, depth + 1);
        return object;
    }
    }
}

TEST(DumpJson, WritesRandomDocumentsAsTheLibraryDoes)
{
    // The fixed seed repeats the same documents on each run, so the number in a failure leads back
    // to its document.
    std::mt19937 random(36);
    for (int i = 0; i < 3000; ++i) {
        json value = randomValue(random, 0);
        ASSERT_EQ(dumpJson(value), byLibrary(value)) << "document " << i;
    }
}

} // namespace
} // namespace devserver
