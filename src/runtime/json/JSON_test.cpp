#include "runtime/json/JSON.h"

#include "runtime/json/JSONReader.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace json_test {

// A model-like class: public fields and an accessor, a member kept from the JSON text, dynamic members.
class Song : public rt::ScriptObject {
    RT_CLASS(Song)
public:
    std::string title;
    const std::string& id() const { return _id; }
    void setSecret(std::string s) { _secret = std::move(s); }
    double plays {0};
    rt::Value extra;
    std::string _id {"s1"};
    bool _cached {true};
    std::string _secret;
};

RT_REFLECT(Song, "test.json::Song", rt::ScriptObject)
{
    c.dynamic();
    RT_FIELD(title);
    c.accessor("id", &Song::id);
    RT_FIELD(plays);
    RT_FIELD(extra);
    RT_FIELD(_cached).internal();
    c.writeOnly("secret", &Song::setSecret);
}

} // namespace json_test

namespace rt {
namespace {

struct BadText {
    const char* name;
    std::string text;
    const char* detail; // a piece the message must hold
    friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }
};

class JSONBadText : public testing::TestWithParam<BadText> { };

TEST_P(JSONBadText, ThrowsJSONError)
{
    const BadText& bad = GetParam();
    try {
        JSON::parse(bad.text);
        FAIL() << "accepted: " << bad.text;
    } catch (const JSONError& e) {
        EXPECT_EQ(e.name(), "SyntaxError");
        EXPECT_NE(e.message().find(bad.detail), std::string::npos) << e.message();
    }
    // The strict reader alone refuses it too.
    EXPECT_THROW(JSONReader::parse(bad.text), JSONError);
}

INSTANTIATE_TEST_SUITE_P(Texts, JSONBadText,
    testing::Values(BadText {"Empty", "", "empty"}, BadText {"WhiteSpaceOnly", " \n\t\r ", "white space"},
        BadText {"TrailingGarbage", "{\"a\":1} x", "after the value"}, BadText {"TwoValues", "1 2", "after the value"},
        BadText {"TrailingComma", "[1,]", "position 3"}, BadText {"MissingColon", "{\"a\" 1}", "':'"},
        BadText {"UnquotedKey", "{a:1}", "member name"}, BadText {"SingleQuotes", "'a'", "unexpected character"},
        BadText {"Unterminated", "\"abc", "unterminated"}, BadText {"UnclosedArray", "[1,2", "end of text"},
        BadText {"BadEscape", "\"a\\x\"", "bad escape"}, BadText {"ShortUnicodeEscape", "\"\\u12\"", "\\u"},
        BadText {"NonHexUnicodeEscape", "\"\\u12g4\"", "\\u"},
        BadText {"RawControlCharacter", "\"a\tb\"", "control character"},
        BadText {"InvalidUtf8", "\"\xC3\x28\"", "UTF-8"}, BadText {"OverlongUtf8", "\"\xC0\xAF\"", "UTF-8"},
        BadText {"EncodedSurrogate", "\"\xED\xA0\x80\"", "UTF-8"}, BadText {"LeadingZero", "0123", "leading zero"},
        BadText {"BareMinus", "-", "digit"}, BadText {"DotWithoutDigits", "1.", "digit"},
        BadText {"ExponentWithoutDigits", "1e+", "exponent"}, BadText {"PlusSign", "+1", "unexpected character"},
        BadText {"NaNWord", "NaN", "unexpected"}, BadText {"TruncatedLiteral", "tru", "unexpected"},
        BadText {"Comment", "[1 /* x */]", "','"}, BadText {"NulByte", std::string("[1]\0", 4), "after the value"},
        BadText {"TooDeep", std::string(JSONReader::maxDepth + 1, '['), "nested deeper"}),
    [](const auto& info) { return info.param.name; });

TEST(JSONParse, NestingUpToTheLimitIsRead)
{
    std::string text = std::string(JSONReader::maxDepth, '[') + std::string(JSONReader::maxDepth, ']');
    Value v = JSON::parse(text);
    for (std::size_t i = 1; i < JSONReader::maxDepth; ++i)
        v = v.at(0);
    ASSERT_TRUE(v.isArray());
    EXPECT_EQ(v.asArray()->length(), 0u);
}

TEST(JSONParse, HostileNestingFailsWithoutExhaustingTheStack)
{
    EXPECT_THROW(JSON::parse(std::string(1'000'000, '[')), JSONError);
    std::string objects;
    for (int i = 0; i < 200'000; ++i)
        objects += "{\"a\":";
    EXPECT_THROW(JSON::parse(objects), JSONError);
}

TEST(JSONParse, AHugeTextIsReadAndTheNextSmallOneToo)
{
    // Past a few megabytes the reader lets its buffers go after the parse; the next parse starts afresh.
    std::string big = "[\"" + std::string(9 * 1024 * 1024, 'x') + "\",1]";
    Value v = JSON::parse(big);
    EXPECT_EQ(v.at(0).asString().size(), 9u * 1024 * 1024);
    EXPECT_EQ(JSON::parse("[2]").at(0).asNumber(), 2);
    EXPECT_THROW(JSON::parse("[2"), JSONError);
}

TEST(JSONParse, KeysKeepTheirOrderAndARepeatedKeyTakesTheLastValue)
{
    Value v = JSON::parse(R"({"z":1,"a":2,"m":{"y":true,"b":null},"a":3})");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.asObject()->keys(), (std::vector<std::string> {"z", "a", "m"}));
    EXPECT_EQ(v["a"].asNumber(), 3);
    EXPECT_EQ(v["m"].asObject()->keys(), (std::vector<std::string> {"y", "b"}));
    EXPECT_TRUE(v["m"].hasOwn("b"));
    EXPECT_TRUE(v["m"]["b"].isNull());
    EXPECT_EQ(JSON::stringify(v), R"({"z":1,"a":3,"m":{"y":true,"b":null}})");
}

TEST(JSONParse, NamesOfOneLengthAndEndsAreToldApartByTheirText)
{
    // Names alike in length and first and last letter are compared by their whole text.
    Value distinct = JSON::parse(R"({"a1z":1,"a2z":2,"":3,"a3z":4})");
    EXPECT_EQ(distinct.asObject()->keys(), (std::vector<std::string> {"a1z", "a2z", "", "a3z"}));
    Value repeated = JSON::parse(R"({"a1z":1,"a2z":2,"":3,"a1z":4,"":5})");
    EXPECT_EQ(repeated.asObject()->keys(), (std::vector<std::string> {"a1z", "a2z", ""}));
    EXPECT_EQ(repeated["a1z"].asNumber(), 4);
    EXPECT_EQ(repeated[""].asNumber(), 5);
    // Long names alike in length and in their first and last eight bytes.
    Value middles = JSON::parse(R"({"abcdefgh_X_12345678":1,"abcdefgh_Y_12345678":2,"abcdefgh_X_12345678":3})");
    EXPECT_EQ(middles.asObject()->keys(), (std::vector<std::string> {"abcdefgh_X_12345678", "abcdefgh_Y_12345678"}));
    EXPECT_EQ(middles["abcdefgh_X_12345678"].asNumber(), 3);
}

TEST(JSONParse, EachNameIsFoundByItsOwnTextAloneWhateverFollowsItInTheReply)
{
    // Names that are the starts of one another, every length either side of what a name holds
    // in place, in objects small enough to scan and large enough to index: each is found by its
    // own text, and neither by a longer nor by a shorter one.
    const std::string longest = "abcdefghijklmnopq";
    for (auto [from, to] : {std::pair {0, 17}, std::pair {12, 17}, std::pair {0, 4}}) {
        std::string text = "{";
        for (int n = from; n <= to; ++n)
            text += (n > from ? "," : "") + ("\"" + longest.substr(0, n) + "\":") + std::to_string(n);
        text += "}";
        Value v = JSON::parse(text);
        ASSERT_EQ(v.asObject()->size(), static_cast<std::size_t>(to - from + 1));
        for (int n = from; n <= to; ++n) {
            const Value* found = v.asObject()->find(longest.substr(0, n));
            ASSERT_TRUE(found) << n;
            EXPECT_EQ(found->asNumber(), n) << n;
        }
    }
    Value shorter = JSON::parse(R"({"abc":1,"abcdefghijklmnop":2})");
    for (std::string absent : {"ab", "abcd", "abcdefghijklmno", "abcdefghijklmnopq", "abC"})
        EXPECT_FALSE(shorter.hasOwn(absent)) << absent;
}

TEST(JSONParse, ContainersKeptFromAReplyOutliveItsReaderOnAnyThread)
{
    // The reader's containers share blocks; each block must stay while any container in it
    // does, whichever thread lets the last one go and whether or not its reader lives on.
    auto reply = [](int i) {
        return R"({"id":)" + std::to_string(i) + R"(,"tags":["a","b"],"user":{"name":"n)" + std::to_string(i)
            + R"("}})";
    };
    std::vector<Value> kept;
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            Value v = JSON::parse(reply(i));
            if (i % 97 == 0)
                kept.push_back(v["user"]);
        }
    });
    reader.join();
    std::vector<Value> keptHere;
    for (int i = 0; i < 2000; ++i) {
        Value v = JSON::parse(reply(i));
        if (i % 89 == 0)
            keptHere.push_back(v["tags"]);
    }
    std::thread([&] { keptHere.clear(); }).join();
    ASSERT_EQ(kept.size(), 21u);
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k]["name"].asString(), "n" + std::to_string(k * 97));
    kept.clear();
    EXPECT_EQ(JSON::stringify(JSON::parse(reply(7))), reply(7));
}

TEST(JSONParse, BlocksOfReadersOnSeveralThreadsAtOnceGoOnlyWithTheirLastContainer)
{
    // Readers on four threads at once keep some containers each; then four threads at once each
    // drop half of what another kept while reading more. Each block must go once its last
    // container has, and only then, however the releases of one block meet across threads; names
    // too long to stay in place take their bytes from the same blocks.
    auto reply = [](int i) {
        return R"({"i":)" + std::to_string(i) + R"(,"rows":[[1,2,3],[4,5,6]],"whoSentThisMessage":{"name":"n)"
            + std::to_string(i) + R"(","theSendersOwnTags":["a","b"]}})";
    };
    constexpr int threads = 4;
    std::vector<std::vector<Value>> kept(threads);
    auto readAndKeep = [&](int t) {
        for (int i = 0; i < 3000; ++i) {
            Value v = JSON::parse(reply(i));
            if (i % 7 == 0)
                kept[t].push_back(v["whoSentThisMessage"]);
        }
    };
    auto dropHalfAndRead = [&](int t) {
        std::vector<Value>& other = kept[(t + 1) % threads];
        other.resize(other.size() / 2);
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(JSON::parse(reply(i))["whoSentThisMessage"]["theSendersOwnTags"].at(1).asString(), "b");
    };
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back(readAndKeep, t);
    for (auto& r : running)
        r.join();
    running.clear();
    for (int t = 0; t < threads; ++t)
        running.emplace_back(dropHalfAndRead, t);
    for (auto& r : running)
        r.join();
    for (const auto& list : kept) {
        ASSERT_EQ(list.size(), 429u / 2);
        for (std::size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k]["name"].asString(), "n" + std::to_string(k * 7));
            EXPECT_EQ(list[k]["theSendersOwnTags"].at(0).asString(), "a");
        }
    }
}

TEST(JSONParse, MembersOfParsedObjectsSurviveGrowingCopyingAndMovingOnAnyThread)
{
    // A parsed object's members sit in its reader's blocks until it grows out of them, while an
    // object made by hand keeps them on the heap: copies, moves, swaps and assignments between
    // the two must each free the storage they end up with where it came from, on any thread.
    Value parsed = JSON::parse(R"({"a":1,"b":"a text longer than fifteen bytes","c":[1,2]})");
    Object copied = *parsed.asObject();
    Object made;
    made.set("x", 1);
    Object moved = std::move(*JSON::parse(R"({"m":true,"n":"another text of some length"})").asObject());
    std::swap(made, moved);
    for (int i = 0; i < 40; ++i)
        parsed.asObject()->set("k" + std::to_string(i), i);
    Object assigned;
    assigned = *parsed.asObject();
    for (int i = 0; i < 200; ++i)
        JSON::parse(R"({"filler":[)" + std::to_string(i) + R"(],"more":{"x":"y"}})");
    std::thread([&] {
        EXPECT_EQ(made.get("n").asString(), "another text of some length");
        EXPECT_EQ(moved.get("x").asNumber(), 1);
        made = Object();
        moved = std::move(copied);
    }).join();
    EXPECT_EQ(moved.keys(), (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_EQ(moved.get("b").asString(), "a text longer than fifteen bytes");
    ASSERT_EQ(assigned.size(), 43u);
    EXPECT_EQ(assigned.get("k39").asNumber(), 39);
    EXPECT_EQ(assigned.get("c").asArray()->length(), 2u);
    EXPECT_EQ(parsed.asObject()->entries()[2].first, "c");
}

TEST(JSONParse, ItemsOfParsedArraysSurviveGrowingCopyingAndMovingOnAnyThread)
{
    // As with an object's members: a parsed array's items sit in its reader's blocks until it
    // grows out of them, and a hand-made array keeps them on the heap; whichever storage a list
    // of items ends up with goes back where it came from, on any thread.
    Value parsed = JSON::parse(R"([1,"a text longer than fifteen bytes",{"k":[true]}])");
    Array::Items& items = parsed.asArray()->items;
    Array::Items copied = items;
    auto made = Array::create({1, 2});
    Array::Items moved = std::move(JSON::parse(R"([false,"another text of some length"])").asArray()->items);
    std::swap(made->items, moved);
    for (int i = 0; i < 300; ++i)
        items.push_back(i);
    auto fromVector = Array::create(std::vector<Value>(items.begin(), items.begin() + 2));
    auto fromItems = Array::create(items);
    for (int i = 0; i < 200; ++i)
        JSON::parse(R"([[)" + std::to_string(i) + R"(],{"x":["y"]}])");
    std::thread([&] {
        EXPECT_EQ(made->items[1].asString(), "another text of some length");
        EXPECT_EQ(moved.size(), 2u);
        made->items = Array::Items();
        moved = std::move(copied);
        Value onThread = JSON::parse("[7,8,9]");
        fromVector->items.insert(
            fromVector->items.end(), onThread.asArray()->items.begin(), onThread.asArray()->items.end());
    }).join();
    EXPECT_TRUE(made->items.empty());
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1].asString(), "a text longer than fifteen bytes");
    EXPECT_EQ(JSON::stringify(moved[2]), R"({"k":[true]})");
    EXPECT_EQ(JSON::stringify(Value(fromVector)), R"([1,"a text longer than fifteen bytes",7,8,9])");
    ASSERT_EQ(fromItems->length(), 303u);
    EXPECT_EQ(fromItems->items[302].asNumber(), 299);
    EXPECT_EQ(items.size(), 303u);
}

TEST(JSONParse, ManyMembersKeepOrderAndRepeatsInALargeObject)
{
    std::string text = "{";
    for (int i = 0; i < 100; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":\"last\"}";
    Value v = JSON::parse(text);
    ASSERT_EQ(v.asObject()->size(), 100u);
    EXPECT_EQ(v.asObject()->entries()[7].first, "k7");
    EXPECT_EQ(v["k7"].asString(), "last");
    EXPECT_EQ(v.asObject()->entries()[99].first, "k99");
}

TEST(JSONParse, ParsedObjectsOfEverySizeFindEachMemberAndStayEditable)
{
    // Small objects scan their members, larger ones keep an index that the reader builds once
    // all members are in: lookups and later changes must see it whole.
    for (int size : {1, 8, 9, 16, 17, 100}) {
        SCOPED_TRACE(size);
        std::string text = "{";
        for (int i = 0; i < size; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        text += "}";
        Value v = JSON::parse(text);
        Object& o = *v.asObject();
        ASSERT_EQ(o.size(), static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(v["k" + std::to_string(i)].asNumber(), i);
        EXPECT_FALSE(o.has("k" + std::to_string(size)));
        o.set("extra", Value("x"));
        EXPECT_TRUE(o.remove("k0"));
        EXPECT_EQ(o.size(), static_cast<std::size_t>(size));
        EXPECT_EQ(v["extra"].asString(), "x");
        EXPECT_TRUE(v["k0"].isUndefined());
        if (size > 1) {
            EXPECT_EQ(v["k" + std::to_string(size - 1)].asNumber(), size - 1);
        }
    }
}

struct StringCase {
    const char* name;
    const char* json;
    std::string expected; // UTF-8
    friend void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
};

class JSONStrings : public testing::TestWithParam<StringCase> { };

TEST_P(JSONStrings, ParsesToUtf8)
{
    EXPECT_EQ(JSON::parse(GetParam().json).asString(), GetParam().expected);
    EXPECT_EQ(JSONReader::parse(GetParam().json).asString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Escapes, JSONStrings,
    testing::Values(StringCase {"Short", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        StringCase {"Latin", R"("caf\u00e9")", "caf\xC3\xA9"}, StringCase {"RawUtf8", "\"caf\xC3\xA9\"", "caf\xC3\xA9"},
        StringCase {"Nul", R"("a\u0000b")", std::string("a\0b", 3)},
        StringCase {"ThreeBytes", R"("\u20AC")", "\xE2\x82\xAC"},
        StringCase {"SurrogatePair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        StringCase {"LoneHighSurrogate", R"("\ud800")", "\xEF\xBF\xBD"},
        StringCase {"LoneLowSurrogate", R"("x\udc00y")", "x\xEF\xBF\xBDy"},
        StringCase {"HighThenLetter", R"("\ud800A")",
            "\xEF\xBF\xBD"
            "A"},
        StringCase {"HighThenEscapedLetter", R"("\ud800\u0041")",
            "\xEF\xBF\xBD"
            "A"},
        StringCase {"TwoHighsThenLow", R"("\ud800\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        StringCase {"ReversedPair", R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    const char* json;
    double expected;
    const char* written; // stringify of the parsed number
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

class JSONNumbers : public testing::TestWithParam<NumberCase> { };

TEST_P(JSONNumbers, ParseAsECMAScriptAndWriteBack)
{
    const NumberCase& c = GetParam();
    for (const Value& v : {JSON::parse(c.json), JSONReader::parse(c.json)}) {
        ASSERT_TRUE(v.isNumber());
        EXPECT_EQ(v.asNumber(), c.expected);
        EXPECT_EQ(std::signbit(v.asNumber()), std::signbit(c.expected));
        EXPECT_EQ(JSON::stringify(v), c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, JSONNumbers,
    testing::Values(NumberCase {"Zero", "0", 0.0, "0"}, NumberCase {"NegativeZero", "-0", -0.0, "0"},
        NumberCase {"Tenth", "0.1", 0.1, "0.1"}, NumberCase {"Large", "1e21", 1e21, "1e+21"},
        NumberCase {"BelowExponentForm", "1e20", 1e20, "100000000000000000000"},
        NumberCase {"Small", "1e-7", 1e-7, "1e-7"}, NumberCase {"Negative", "-12.5", -12.5, "-12.5"},
        NumberCase {"MaxUint64", "18446744073709551615", 18446744073709551615.0, "18446744073709552000"},
        NumberCase {"BeyondUint64", "123456789012345678901234567890", 1.2345678901234568e29, "1.2345678901234568e+29"},
        NumberCase {"BeyondInt64Negative", "-9223372036854775809", -9223372036854775808.0, "-9223372036854776000"},
        NumberCase {"Overflow", "1e400", INFINITY, "null"},
        NumberCase {"NegativeOverflow", "-1.5e999", -INFINITY, "null"}, NumberCase {"Underflow", "1e-400", 0.0, "0"},
        NumberCase {"NegativeUnderflow", "-0.0001e-400", -0.0, "0"},
        NumberCase {"Subnormal", "5e-324", 5e-324, "5e-324"}),
    [](const auto& info) { return info.param.name; });

TEST(JSONParse, NegativeZeroInsideAContainer)
{
    // The fast path reads "-0" as 0; the sign must survive wherever the number stands.
    Value v = JSON::parse(R"({"a":[1,-0],"b":0,"c":"x-0","d": -0,"e":-0})");
    EXPECT_TRUE(std::signbit(v["a"].at(1).asNumber()));
    EXPECT_TRUE(std::signbit(v["d"].asNumber()));
    EXPECT_TRUE(std::signbit(v["e"].asNumber()));
    EXPECT_FALSE(std::signbit(v["b"].asNumber()));
    EXPECT_EQ(v["c"].asString(), "x-0");
}

// A reply is read where it stands when the library's look past its end stays on the page of its
// last byte. Placed to end at each byte before a page that cannot be read, with the rest of its
// own page holding digits that would lengthen a number read past the end (and would carry it on
// to the unreadable page), each text reads as the strict reader reads a copy of it, or fails as
// that does.
TEST(JSONParse, ATextEndingAnywhereBeforeAnUnreadablePageReadsAsItsCopy)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* base = static_cast<char*>(mapped);
    ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
    const std::string texts[] = {R"({"a":[1,-0,2.5],"b":"x"})", R"(["tail",12])", "[true]", "12", "-0", "true", "null",
        R"("a long text standing alone, longer than one block of the copy")", "[1", R"({"a":"b)", "[tru", "{}",
        R"({"a":1)", "[1,2", R"([1,"x])"};
    for (const std::string& text : texts) {
        std::optional<Value> expected;
        try {
            expected = JSONReader::parse(text);
        } catch (const JSONError&) {
        }
        for (std::size_t gap = 0; gap <= 80; ++gap) {
            SCOPED_TRACE(text + " ending " + std::to_string(gap) + " bytes before the page");
            std::memset(base, '9', page);
            char* at = base + page - gap - text.size();
            std::memcpy(at, text.data(), text.size());
            std::string_view placed(at, text.size());
            if (expected) {
                Value read = JSON::parse(placed);
                EXPECT_TRUE(read.deepEquals(*expected));
                if (read.isNumber()) {
                    EXPECT_EQ(std::signbit(read.asNumber()), std::signbit(expected->asNumber()));
                }
            } else {
                EXPECT_THROW(JSON::parse(placed), JSONError);
            }
        }
    }
    munmap(mapped, 2 * page);
}

TEST(JSONParse, ScalarDocumentsAndWhiteSpace)
{
    EXPECT_TRUE(JSON::parse(" null ").isNull());
    EXPECT_EQ(JSON::parse("\ttrue\r\n").asBoolean(), true);
    EXPECT_EQ(JSON::parse("false").asBoolean(), false);
    EXPECT_EQ(JSON::parse(R"("")").asString(), "");
    EXPECT_EQ(JSON::parse("[]").asArray()->length(), 0u);
    EXPECT_TRUE(JSON::parse("{}").asObject()->empty());
}

TEST(JSONStringify, EscapesAsECMAScript)
{
    EXPECT_EQ(JSON::stringify(Value("a\"b\\c/d")), R"("a\"b\\c/d")");
    EXPECT_EQ(JSON::stringify(Value("\b\f\n\r\t")), R"("\b\f\n\r\t")");
    EXPECT_EQ(JSON::stringify(Value(std::string("\x01\x1f\0", 3))), R"("\u0001\u001f\u0000")");
    EXPECT_EQ(JSON::stringify(Value("\x7f caf\xC3\xA9 \xF0\x9F\x98\x80")), "\"\x7f caf\xC3\xA9 \xF0\x9F\x98\x80\"");
    // Bytes that are not UTF-8 never leave as invalid text.
    EXPECT_EQ(JSON::stringify(Value("a\xFF\xC3")), "\"a\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(JSONStringify, LeavesOutUndefinedMembersAndWritesUndefinedItemsAsNull)
{
    Value v = Value::object({{"a", Value()}, {"b", Value(nullptr)}, {"c", Value::array({Value(), 1, NAN})},
        {"d", INFINITY}, {"e", -INFINITY}, {"f", -0.0}});
    EXPECT_EQ(JSON::stringify(v), R"({"b":null,"c":[null,1,null],"d":null,"e":null,"f":0})");
    EXPECT_EQ(JSON::stringify(Value()), "null");
}

TEST(JSONStringify, DateAsItsTextAndNamedArrayMembersLeftOut)
{
    Value date = Value::date(NAN);
    EXPECT_EQ(JSON::stringify(date), "\"Invalid Date\"");
    Value epoch = Value::date(0);
    EXPECT_EQ(JSON::stringify(Value::object({{"at", epoch}})), "{\"at\":\"" + epoch.toString() + "\"}");
    Value list = Value::array({1, 2});
    list.asArray()->named().set("extra", 3);
    EXPECT_EQ(JSON::stringify(list), "[1,2]");
}

TEST(JSONStringify, ClassInstanceAsPublicFieldsThenDynamicMembers)
{
    auto song = std::make_shared<json_test::Song>();
    song->title = "Blue \"Road\"";
    song->plays = 3;
    song->setMember("rank", 1);
    song->setMember("later", Value());
    // Undefined fields are left out; internal and write-only ones never show.
    EXPECT_EQ(JSON::stringify(Value(song)), R"({"title":"Blue \"Road\"","id":"s1","plays":3,"rank":1})");
    song->extra = Value::array({Value(song)});
    EXPECT_THROW(JSON::stringify(Value(song)), TypeError);
    song->extra = Value();
}

TEST(JSONStringify, ByteArrayAsTheTextOfItsBytes)
{
    auto bytes = ByteArray::create();
    bytes->writeUTFBytes("caf\xC3\xA9 \"1\"");
    EXPECT_EQ(JSON::stringify(Value::array({Value(bytes)})), "[\"caf\xC3\xA9 \\\"1\\\"\"]");
}

TEST(JSONStringify, CycleThrowsTypeError)
{
    Value a = Value::newObject();
    Value b = Value::newArray();
    a.set("list", b);
    b.asArray()->push(Value::object({{"back", a}}));
    EXPECT_THROW(JSON::stringify(a), TypeError);
    Value self = Value::newArray();
    self.asArray()->push(self);
    EXPECT_THROW(JSON::stringify(self), TypeError);
    // Breaking the cycles lets the shared_ptrs free the structures.
    a.asObject()->clear();
    self.asArray()->items.clear();
}

TEST(JSONStringify, SharedButAcyclicStructureIsWrittenTwice)
{
    Value shared = Value::object({{"x", 1}});
    Value v = Value::array({shared, shared, Value::object({{"again", shared}})});
    EXPECT_EQ(JSON::stringify(v), R"([{"x":1},{"x":1},{"again":{"x":1}}])");
}

TEST(JSONStringify, TooDeepStructureThrowsInsteadOfOverflowing)
{
    Value root = Value::newArray();
    Value cur = root;
    for (std::size_t i = 0; i < JSONReader::maxDepth + 10; ++i) {
        Value next = Value::newArray();
        cur.asArray()->push(next);
        cur = next;
    }
    EXPECT_THROW(JSON::stringify(root), RangeError);
}

TEST(JSONRoundTrip, NestedDataSurvives)
{
    const std::string texts[] = {
        R"({"users":[{"id":17,"name":"Ann \"A\" B\u00e9","score":12.5,"active":true,"tags":["x","y"],)"
        R"("meta":{"level":3,"friends":[],"extra":{}},"none":null}],"total":1e+21,"page":-1})",
        R"([[],[[]],{"":""},"\u001f",0.1,-5e-7,true,false,null])",
    };
    for (const std::string& text : texts) {
        Value v = JSON::parse(text);
        std::string written = JSON::stringify(v);
        Value again = JSON::parse(written);
        EXPECT_TRUE(v.deepEquals(again)) << written;
        EXPECT_EQ(JSON::stringify(again), written);
    }
    EXPECT_EQ(JSON::stringify(JSON::parse(texts[0])),
        R"({"users":[{"id":17,"name":"Ann \"A\" B)"
        "\xC3\xA9"
        R"(","score":12.5,"active":true,"tags":["x","y"],"meta":{"level":3,"friends":[],"extra":{}},"none":null}],)"
        R"("total":1e+21,"page":-1})");
}

TEST(JSONRoundTrip, FastAndStrictReadersAgree)
{
    std::string text = R"({"a":[1,2.5,-3,1e300,"s\n",{"b":null}],"c":"\u00e9\ud83d\ude00","a":false})";
    EXPECT_TRUE(JSON::parse(text).deepEquals(JSONReader::parse(text)));
}

} // namespace
} // namespace rt
