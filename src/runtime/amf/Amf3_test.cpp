/*
 * Checks the AMF 3 codec through ByteArray::writeObject and readObject: against bytes worked out
 * by hand, by round trips, and with damaged or oversized input. encode() and decode() wrap the two
 * calls, while cat() and utf() assemble expected bytes. One table from samples() serves both the
 * exact comparison and the test that cuts each encoding short. Two reflected classes, one sealed
 * and one dynamic, cover typed objects.
 */
#include "runtime/reflect/Reflection.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace amf_test {

// A sealed class with public members (which travel), an internal one (which does not) and a
// read-only accessor (which does not either).
class Point : public rt::ScriptObject {
    RT_CLASS(Point)
public:
    double x {0};
    std::int32_t y {0};
    // Lets a Point hold another Point or itself, for the null, cycle and wrong-type cases.
    std::shared_ptr<Point> next;
    std::string secret;
    std::string label() const { return "p"; }
};

// The typed-object test expects the names x, y and next in exactly this order.
RT_REFLECT(Point, "test.amf::Point", rt::ScriptObject)
{
    RT_FIELD(x);
    RT_FIELD(y);
    RT_FIELD(next);
    RT_FIELD(secret).internal();
    c.accessor("label", &Point::label);
}

// Has a declared member and also takes others by name, so an instance carries both a sealed and a
// dynamic part.
class Bag : public rt::ScriptObject {
    RT_CLASS(Bag)
public:
    std::string name;
};

RT_REFLECT(Bag, "test.amf::Bag", rt::ScriptObject)
{
    c.dynamic();
    RT_FIELD(name);
}

} // namespace amf_test

namespace {

using rt::ByteArray;
using rt::Value;
using Bytes = std::vector<std::uint8_t>;

Bytes encode(const Value& v)
{
    ByteArray b;
    b.writeObject(v);
    return b.bytes();
}

Value decode(const Bytes& bytes)
{
    ByteArray b(bytes);
    Value v = b.readObject();
    // An encoding with bytes left over fails here even when its value is right.
    EXPECT_EQ(b.bytesAvailable(), 0u);
    return v;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds an inline string: the length shifted left with the low bit set, then the bytes, so ab
// gives 05 61 62. The length has to fit one U29 byte, which allows 63 bytes at most: (63 << 1) | 1
// = 127, while 64 gives 129 and sets the continuation bit.
Bytes utf(std::string_view s)
{
    Bytes out {static_cast<std::uint8_t>((s.size() << 1) | 1)};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Tags a plain array with a vector kind. Turning the items into int, uint or double is left to the
// writer.
std::shared_ptr<rt::Array> vector(rt::Array::VectorKind kind, std::vector<Value> items, std::string type = "")
{
    auto a = rt::Array::create(std::move(items));
    a->vectorKind = kind;
    a->vectorType = std::move(type);
    return a;
}

struct Sample {
    const char* name;
    Value value;
    Bytes bytes;
};

// Hand-computed encodings. Each must be written exactly so and read back to an equal value.
std::vector<Sample> samples()
{
    // Held by two members below. The outer object has index 0 and this one index 1, so its second
    // appearance is 0A 02.
    auto shared = rt::Object::create();
    auto twoMembers = Value::object({{"a", Value(shared)}, {"b", Value(shared)}});
    // As a big-endian double 1e12 is 42 6D 1A 94 A2 00 00 00.
    auto date = rt::Date::create(1e12);
    auto named = rt::Array::create({1});
    named->named().set("x", 2);
    // The integer samples mark where a U29 grows to two, three and four bytes, and the first
    // number beyond the range at either end, which travels as a double. With referenced traits,
    // the second object is 0A 01 00 04 02 01: traits 0, name 0, integer 2, end of members.
    return {
        {"undefined", Value(), {0x00}},
        {"null", nullptr, {0x01}},
        {"false", false, {0x02}},
        {"true", true, {0x03}},
        {"int 0", 0, {0x04, 0x00}},
        {"int 127", 127, {0x04, 0x7F}},
        {"int 128", 128, {0x04, 0x81, 0x00}},
        {"int 16383", 16383, {0x04, 0xFF, 0x7F}},
        {"int 16384", 16384, {0x04, 0x81, 0x80, 0x00}},
        {"int 2^21", 2097152, {0x04, 0x80, 0xC0, 0x80, 0x00}},
        {"int 2^28-1", 268435455, {0x04, 0xBF, 0xFF, 0xFF, 0xFF}},
        {"int -1", -1, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"int -2^28", -268435456, {0x04, 0xC0, 0x80, 0x80, 0x00}},
        {"2^28 as double", 268435456, {0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}},
        {"-2^28-1 as double", -268435457.0, {0x05, 0xC1, 0xB0, 0, 0, 0x01, 0, 0, 0}},
        {"1.5 as double", 1.5, {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"-0 as double", -0.0, {0x05, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"string", "ab", cat({{0x06}, utf("ab")})},
        {"empty string", "", {0x06, 0x01}},
        {"referenced string", Value::array({"ab", "ab"}), cat({{0x09, 0x05, 0x01, 0x06}, utf("ab"), {0x06, 0x00}})},
        {"empty string never referenced", Value::array({"", "a", ""}),
            cat({{0x09, 0x07, 0x01, 0x06, 0x01, 0x06}, utf("a"), {0x06, 0x01}})},
        {"member name and value share a string", Value::object({{"a", "a"}}),
            cat({{0x0A, 0x0B, 0x01}, utf("a"), {0x06, 0x00, 0x01}})},
        {"referenced traits", Value::array({Value::object({{"a", 1}}), Value::object({{"a", 2}})}),
            cat({{0x09, 0x05, 0x01, 0x0A, 0x0B, 0x01}, utf("a"), {0x04, 0x01, 0x01},
                {0x0A, 0x01, 0x00, 0x04, 0x02, 0x01}})},
        {"two members holding one object", twoMembers,
            cat({{0x0A, 0x0B, 0x01}, utf("a"), {0x0A, 0x01, 0x01}, utf("b"), {0x0A, 0x02, 0x01}})},
        {"date", Value(date), {0x08, 0x01, 0x42, 0x6D, 0x1A, 0x94, 0xA2, 0, 0, 0}},
        {"date referenced", Value::array({Value(date), Value(date)}),
            {0x09, 0x05, 0x01, 0x08, 0x01, 0x42, 0x6D, 0x1A, 0x94, 0xA2, 0, 0, 0, 0x08, 0x02}},
        {"array with named part", Value(named), cat({{0x09, 0x03}, utf("x"), {0x04, 0x02, 0x01, 0x04, 0x01}})},
        {"byte array", Value(ByteArray::create({1, 2, 3})), {0x0C, 0x07, 0x01, 0x02, 0x03}},
        {"Vector.<String>", Value(vector(rt::Array::VectorKind::Object, {"x", "y"}, "String")),
            cat({{0x10, 0x05, 0x00}, utf("String"), {0x06}, utf("x"), {0x06}, utf("y")})},
        {"Vector.<int>", Value(vector(rt::Array::VectorKind::Int, {1, -1})),
            {0x0D, 0x05, 0x00, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Vector.<uint>", Value(vector(rt::Array::VectorKind::Uint, {4294967295.0})),
            {0x0E, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Vector.<Number>", Value(vector(rt::Array::VectorKind::Double, {0.5})),
            {0x0F, 0x03, 0x00, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
    };
}

TEST(Amf3, WritesHandComputedSamplesExactlyAndReadsThemBack)
{
    // Writer and reader are each held against the same fixed bytes, so a mistake made alike in
    // both still shows, which a round trip alone would miss.
    for (const Sample& s : samples()) {
        EXPECT_EQ(encode(s.value), s.bytes) << s.name;
        const Value back = decode(s.bytes);
        if (s.value.isByteArray()) { // deepEquals compares byte arrays by identity
            ASSERT_TRUE(back.isByteArray()) << s.name;
            EXPECT_EQ(back.asByteArray()->bytes(), s.value.asByteArray()->bytes());
            continue;
        }
        EXPECT_TRUE(back.deepEquals(s.value)) << s.name << ": " << back.toString();
        // -0 == 0 holds, so the sign is compared on its own.
        if (s.value.isNumber() && s.value.asNumber() == 0) {
            EXPECT_EQ(std::signbit(back.asNumber()), std::signbit(s.value.asNumber())) << s.name;
        }
    }
}

TEST(Amf3, EveryPrefixOfASampleFailsCleanly)
{
    for (const Sample& s : samples()) {
        // n stays below the full size, so at least the last byte is missing, and n = 0 gives an
        // empty array. The error must be EOFError and not just any rt::Error, and the position
        // must be back at 0.
        for (std::size_t n = 0; n < s.bytes.size(); ++n) {
            ByteArray b(Bytes(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(n)));
            EXPECT_THROW(b.readObject(), rt::EOFError) << s.name << " cut at " << n;
            EXPECT_EQ(b.position(), 0u);
        }
    }
}

TEST(Amf3, SharedObjectsStaySharedAndCyclesSurvive)
{
    auto inner = rt::Object::create();
    auto outer = Value::object({{"a", Value(inner)}, {"b", Value(inner)}});
    // The object now holds itself; that member is written as 0A 00, a reference to index 0.
    outer.set("self", outer);
    const Value copy = decode(encode(outer));
    ASSERT_TRUE(copy.isObject());
    // Sharing inside the copy is kept, but nothing is shared with the source.
    EXPECT_NE(copy.asObject(), outer.asObject());
    EXPECT_EQ(copy.get("a").asObject(), copy.get("b").asObject());
    EXPECT_NE(copy.get("a").asObject(), inner);
    EXPECT_EQ(copy.get("self").asObject(), copy.asObject());
    // Cycles of shared pointers are never freed: break them.
    outer.asObject()->remove("self");
    copy.asObject()->remove("self");
}

TEST(Amf3, VectorsKeepTheirKindAndFixedFlag)
{
    auto v = vector(rt::Array::VectorKind::Object, {"a"}, "String");
    v->fixed = true;
    const Value back = decode(encode(Value(v)));
    ASSERT_TRUE(back.isArray());
    EXPECT_EQ(back.asArray()->vectorKind, rt::Array::VectorKind::Object);
    EXPECT_EQ(back.asArray()->vectorType, "String");
    EXPECT_TRUE(back.asArray()->fixed);
    EXPECT_EQ(rt::getQualifiedClassName(back), "__AS3__.vec::Vector.<String>");
    // Elements of number vectors are converted as the vector's type converts them.
    const Value ints = decode(encode(Value(vector(rt::Array::VectorKind::Int, {2.9, "7", 4294967297.0}))));
    // 2.9 loses its fraction, the string 7 becomes a number, and 4294967297, which is 2^32 + 1,
    // wraps to 1.
    EXPECT_TRUE(ints.deepEquals(Value::array({2, 7, 1})));
}

TEST(Amf3, RoundTripOfEveryKindNested)
{
    auto bytes = ByteArray::create({0, 255});
    Value tree = Value::object({
        {"u", Value()},
        {"n", nullptr},
        {"b", true},
        {"i", 42},
        {"d", 3.25},
        {"big", 1e300},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"s", "h\xC3\xA9llo"},
        {"date", Value::date(-5)},
        {"list", Value::array({1, "two", Value::array({3}), Value::object({{"k", "v"}})})},
        {"bytes", Value(bytes)},
        {"vec", Value(vector(rt::Array::VectorKind::Double, {1.5, -2}))},
    });
    const Value back = decode(encode(tree));
    ASSERT_TRUE(back.get("bytes").isByteArray());
    EXPECT_EQ(back.get("bytes").asByteArray()->bytes(), bytes->bytes());
    EXPECT_NE(back.get("bytes").asByteArray(), bytes);
    // deepEquals compares byte arrays by identity; the rest by value.
    back.asObject()->remove("bytes");
    tree.asObject()->remove("bytes");
    // The tree holds a NaN, so this also needs deepEquals to take two NaNs as equal.
    EXPECT_TRUE(back.deepEquals(tree));
}

TEST(Amf3, TypedObjectsTravelWithTheirAliasAndPublicMembers)
{
    auto p = std::make_shared<amf_test::Point>();
    p->x = 1.5;
    p->y = 2;
    p->secret = "hidden";
    // Traits: 3 sealed members, not dynamic: (3 << 4) | 3.
    const Bytes expected = cat({{0x0A, 0x33}, utf("test.amf::Point"), utf("x"), utf("y"), utf("next"),
        {0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0x04, 0x02, 0x01}});
    EXPECT_EQ(encode(Value(p)), expected);

    // Decodes the expected bytes and not the encoder's output, so this half does not depend on the
    // writer.
    const Value back = decode(expected);
    auto q = back.as<amf_test::Point>();
    ASSERT_TRUE(q);
    EXPECT_NE(q, p);
    EXPECT_EQ(q->x, 1.5);
    EXPECT_EQ(q->y, 2);
    EXPECT_EQ(q->next, nullptr);
    EXPECT_EQ(q->secret, "");
}

TEST(Amf3, TypedCyclesAndDynamicMembersSurvive)
{
    auto p = std::make_shared<amf_test::Point>();
    // The field is written as a reference to index 0. It resolves only if the reader registers the
    // Point before reading its fields.
    p->next = p;
    const Value back = decode(encode(Value(p)));
    auto q = back.as<amf_test::Point>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->next, q);
    q->next = nullptr; // break the cycle so that both are freed
    p->next = nullptr;

    auto bag = std::make_shared<amf_test::Bag>();
    bag->name = "b";
    // Not a declared field, so it travels in the named list after the sealed name.
    bag->setMember("extra", Value::array({1}));
    const Value bagBack = decode(encode(Value(bag)));
    auto bag2 = bagBack.as<amf_test::Bag>();
    ASSERT_TRUE(bag2);
    EXPECT_EQ(bag2->name, "b");
    EXPECT_TRUE(bag2->getMember("extra").deepEquals(Value::array({1})));
}

TEST(Amf3, UnknownClassesReadAsDynamicObjectsAndStaleMembersAreDropped)
{
    // A typed object of a class this program does not have.
    const Bytes unknown = cat({{0x0A, 0x1B}, utf("no.such::Thing"), utf("a"), {0x04, 0x05}, utf("z"), {0x03, 0x01}});
    // 0x1B announces one sealed member and a dynamic part. a = 5 comes as the sealed value and z =
    // true from the named list, and both must end up as ordinary members.
    const Value v = decode(unknown);
    ASSERT_TRUE(v.isObject());
    EXPECT_TRUE(v.deepEquals(Value::object({{"a", 5}, {"z", true}})));

    // A stored Point with a member the class no longer has, and one of the wrong type.
    const Bytes stale = cat({{0x0A, 0x33}, utf("test.amf::Point"), utf("gone"), utf("next"), utf("x"),
        {0x04, 0x01, 0x06}, utf("notAPoint"), {0x04, 0x07}});
    // The values are 1 for gone, a string for next and 7 for x. The first two are dropped, and x
    // arriving as 7 shows that reading stays in step past them.
    auto p = decode(stale).as<amf_test::Point>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 7);
    EXPECT_EQ(p->next, nullptr);
}

TEST(Amf3, MalformedInputFailsWithAClearError)
{
    // The huge cases announce millions of elements or bytes in a few bytes of input and must fail
    // before anything is allocated for them. 0x05 is a reference to traits 1 while the table is
    // empty, and 0x07 has the externalizable bit 0x04 set.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"unknown marker", {0x12}},
        {"xml", {0x0B, 0x01}},
        {"dictionary", {0x11, 0x01, 0x00}},
        {"string reference out of range", {0x06, 0x00}},
        {"object reference out of range", {0x0A, 0x02}},
        {"traits reference out of range", {0x0A, 0x05}},
        {"externalizable", cat({{0x0A, 0x07}, utf("x")})},
        {"huge dense count", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"huge string", {0x06, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge vector", {0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"huge sealed count", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}},
        {"huge byte array", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        ByteArray b(c.bytes);
        // Catching rt::Error has to take in EOFError too, which is what the huge cases raise.
        try {
            b.readObject();
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const rt::Error& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << c.name;
        }
    }
}

// Objects of bad input that never reach the caller are emptied, so that cycles among them do
// not leak (the leak checker of the test build fails this test otherwise).
TEST(Amf3, CyclesOutsideTheResultAreFreed)
{
    // {a: {}, b: <itself>, a: undefined, ...} cut short.
    ByteArray truncated(cat({{0x0A, 0x0B, 0x01}, utf("a"), {0x0A, 0x01, 0x01}, utf("b"), {0x0A, 0x00, 0x00, 0x00}}));
    // After b holds the outer object, 00 00 is name reference 0, again a, with an undefined value;
    // the next name is then missing. The outer object holds itself through b, so it goes away only
    // when it is emptied.
    EXPECT_THROW(truncated.readObject(), rt::EOFError);

    // {a: <array holding itself>, a: false}: the array is replaced by a later member.
    ByteArray replaced(cat({{0x0A, 0x0B, 0x01}, utf("a"), {0x09, 0x01, 0x00, 0x09, 0x02, 0x01, 0x00, 0x02, 0x01}}));
    // 09 01 opens an array without items whose named member a is 09 02, a reference to index 1,
    // the array itself. The second a puts false in its place and leaves the array outside the
    // result.
    const Value v = replaced.readObject();
    EXPECT_TRUE(v.deepEquals(Value::object({{"a", false}})));

    // A Point whose field first holds a Point holding itself, then null.
    ByteArray typed(cat(
        {{0x0A, 0x23}, utf("test.amf::Point"), utf("next"), utf("next"), {0x0A, 0x01, 0x0A, 0x02, 0x0A, 0x02, 0x01}}));
    // 0x23 announces two sealed members, here both called next. The first value is a Point whose
    // own two values are 0A 02, a reference to itself; the second is null and replaces it.
    auto p = typed.readObject().as<amf_test::Point>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->next, nullptr);
}

TEST(Amf3, DeepNestingIsRefusedOnReadAndWrite)
{
    Bytes deep;
    // 09 03 01 opens an array of one item without named members, so 10000 levels take only 30000
    // bytes, and the last byte is a null. Reading stops at depth 513.
    for (int i = 0; i < 10000; ++i)
        deep.insert(deep.end(), {0x09, 0x03, 0x01});
    deep.push_back(0x01);
    ByteArray b(deep);
    EXPECT_THROW(b.readObject(), rt::Error);

    Value root = Value::newArray();
    Value node = root;
    for (int i = 0; i < 1000; ++i) {
        Value child = Value::newArray();
        node.asArray()->push(child);
        node = child;
    }
    ByteArray out;
    EXPECT_THROW(out.writeObject(root), rt::RangeError);
    // The failed encoding must not leave a partial value in the array.
    EXPECT_EQ(out.length(), 0u);
}

TEST(Amf3, ReferencedStringsCannotExpandWithoutLimit)
{
    // One 1 MiB string referenced 200000 times would be 200 GB of text.
    const std::size_t size = 1 << 20;
    // Dense count 200000 (U29 of 400001), no named members, then the string inline.
    Bytes input {0x09, 0x98, 0xB5, 0x01, 0x01, 0x06};
    // U29 of (size << 1) | 1 = 0x200001: four bytes.
    input.insert(input.end(), {0x80, 0xC0, 0x80, 0x01});
    input.insert(input.end(), size, 'x');
    // Two bytes of input, string reference 0, ask for another 1 MiB of text.
    for (int i = 1; i < 200000; ++i)
        input.insert(input.end(), {0x06, 0x00});
    ByteArray b(input);
    // The input has 1448584 bytes, so the allowance is 67108864 + 16 * 1448584 = 90286208 bytes.
    // 86 copies of the string fit, and the 87th is refused.
    EXPECT_THROW(b.readObject(), rt::Error);
}

} // namespace
