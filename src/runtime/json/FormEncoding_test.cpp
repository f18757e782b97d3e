/*
 * Checks form encoding member by member, then as whole bodies, then decoding and its errors. A
 * table of cases drives the single-member test, and the other tests compare complete field lists
 * or exact encoded text, so order and escaping are covered too.
 */
#include "runtime/json/FormEncoding.h"

#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rt {
namespace {

using Fields = std::vector<FormEncoding::Field>;

struct MemberCase {
    // Also the suffix of the generated test's name, so it must be unique in the table and use only
    // characters GoogleTest allows there, which excludes spaces and dashes.
    const char* name;
    Value member;
    std::optional<std::string> field;
    friend void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }
};

class FormFieldValue : public testing::TestWithParam<MemberCase> { };

TEST_P(FormFieldValue, FollowsTheEncodingTable)
{
    EXPECT_EQ(FormEncoding::fieldValue(GetParam().member), GetParam().field);
}

// Text passes through unquoted even when it looks like JSON. Null and undefined give no field, yet
// NaN gives the text "null", as JSON has no NaN, and a null inside an object is kept. The large
// whole number must come out in plain digits, without an exponent.
INSTANTIATE_TEST_SUITE_P(Table, FormFieldValue,
    testing::Values(MemberCase {"Text", Value("Ann"), "Ann"}, MemberCase {"EmptyText", Value(""), ""},
        MemberCase {"TextLookingLikeJSON", Value("[1]"), "[1]"}, MemberCase {"Null", Value(nullptr), std::nullopt},
        MemberCase {"Undefined", Value(), std::nullopt}, MemberCase {"Integer", Value(30), "30"},
        MemberCase {"Zero", Value(0), "0"}, MemberCase {"Fraction", Value(1.5), "1.5"},
        MemberCase {"Timestamp", Value(1766354066123.0), "1766354066123"}, MemberCase {"NaN", Value(NAN), "null"},
        MemberCase {"True", Value(true), "true"}, MemberCase {"False", Value(false), "false"},
        MemberCase {"List", Value::array({"a", "b"}), R"(["a","b"])"},
        MemberCase {"ListOfNumbers", Value::array({1, 2}), "[1,2]"},
        MemberCase {"Object", Value::object({{"x", 1}, {"n", nullptr}}), R"({"x":1,"n":null})"}),
    [](const auto& info) { return info.param.name; });

TEST(FormEncoding, WorkedExampleGivesFourFieldsInMemberOrder)
{
    // Five members give four fields, because the null one is left out.
    Value params = Value::object({{"name", "Ann"}, {"age", 30}, {"ids", Value::array({"a", "b"})},
        {"opts", Value::object({{"x", 1}})}, {"none", nullptr}});
    EXPECT_EQ(FormEncoding::fields(params),
        (Fields {{"name", "Ann"}, {"age", "30"}, {"ids", R"(["a","b"])"}, {"opts", R"({"x":1})"}}));
    EXPECT_EQ(FormEncoding::encode(params), "name=Ann&age=30&ids=%5B%22a%22%2C%22b%22%5D&opts=%7B%22x%22%3A1%7D");
}

TEST(FormEncoding, PercentEncodesNamesAndValuesAsUtf8)
{
    // The separators and '+' inside a name or value must be escaped, or the round trip below would
    // split the text in the wrong places and read the plus as a space. The last value holds the
    // punctuation that encodeURIComponent leaves alone.
    Fields fields {{"a b", "x y+z&=?"}, {"caf\xC3\xA9", "\xF0\x9F\x98\x80"}, {"keep", "-_.!~*'()"}};
    EXPECT_EQ(FormEncoding::encode(fields), "a%20b=x%20y%2Bz%26%3D%3F&caf%C3%A9=%F0%9F%98%80&keep=-_.!~*'()");
    EXPECT_EQ(FormEncoding::decodeFields(FormEncoding::encode(fields)), fields);
}

TEST(FormEncoding, NoParametersGiveAnEmptyBody)
{
    // Three ways to an empty body: no object, an object without members, and one whose only member
    // is undefined. A number is an error instead.
    EXPECT_EQ(FormEncoding::encode(Value(nullptr)), "");
    EXPECT_EQ(FormEncoding::encode(Value::newObject()), "");
    EXPECT_EQ(FormEncoding::encode(Value::object({{"gone", Value()}})), "");
    EXPECT_THROW(FormEncoding::fields(Value(3)), TypeError);
}

TEST(FormEncoding, CyclicMemberThrows)
{
    Value loop = Value::newObject();
    loop.set("self", loop);
    EXPECT_THROW(FormEncoding::encode(Value::object({{"p", loop}})), TypeError);
    // The object holds a shared reference to itself; clearing it breaks the cycle so that it can
    // be freed.
    loop.asObject()->clear();
}

TEST(FormDecoding, SplitsPartsAndDecodesSpaces)
{
    // The parts cover '+' and %20 as spaces, an empty part between two '&', a name without '=', an
    // empty value, an empty name, and a second '=' kept in the value.
    EXPECT_EQ(FormEncoding::decodeFields("a=1&b=x+y%20z&&c&d=&=e&f=g=h"),
        (Fields {{"a", "1"}, {"b", "x y z"}, {"c", ""}, {"d", ""}, {"", "e"}, {"f", "g=h"}}));
    EXPECT_TRUE(FormEncoding::decodeFields("").empty());
    EXPECT_TRUE(FormEncoding::decodeFields("&&").empty());
}

TEST(FormDecoding, ToAnOrderedObjectWithRepeatsAsArrays)
{
    auto obj = FormEncoding::decode("z=1&a=2&z=3&z=4");
    // z stays first although its later values come after a.
    EXPECT_EQ(obj->keys(), (std::vector<std::string> {"z", "a"}));
    EXPECT_EQ(obj->get("a").asString(), "2");
    ASSERT_TRUE(obj->get("z").isArray());
    EXPECT_EQ(obj->get("z").asArray()->join(), "1,3,4");
}

TEST(FormDecoding, MalformedEscapesThrowURIError)
{
    // First an escape with no digits, one digit, and digits that are not hex. The rest are
    // well-formed escapes whose bytes are not UTF-8: a lead byte alone, one followed by a byte
    // that cannot continue it, an encoded surrogate, and a byte UTF-8 never uses. In "%C3=1" the
    // bad escape is in the name, so names are checked as well.
    for (const char* text : {"a=%", "a=%2", "a=%zz", "%C3=1", "a=%C3%28", "a=%ED%A0%80", "a=%FF"})
        EXPECT_THROW(FormEncoding::decodeFields(text), URIError) << text;
}

} // namespace
} // namespace rt
