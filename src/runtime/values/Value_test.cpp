/*
 * Checks the conversions, equality rules and member access of script values, the insertion order
 * and lookups of objects, and the storage of member names. Wide rule sets such as truthiness or ==
 * run as tables of cases in one loop, with the case's text or name printed on failure. Each test
 * builds its own values, so what they could share is the process's time zone, which a scoped
 * helper sets and puts back. Values hold containers by shared reference, so the tests that build
 * cycles break them by hand before they end.
 */
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using rt::Value;

// NaN is unequal to itself, so results expected to be NaN are tested with std::isnan rather than
// EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Value, UndefinedNullAndAbsentMembersAreDistinct)
{
    // A member holding null exists, while a missing one reads as undefined; hasOwn tells the two
    // apart without looking at the value.
    Value o = Value::object({{"present", nullptr}});
    EXPECT_TRUE(o.get("present").isNull());
    EXPECT_TRUE(o.hasOwn("present"));
    EXPECT_TRUE(o.get("absent").isUndefined());
    EXPECT_FALSE(o.hasOwn("absent"));
    EXPECT_FALSE(Value().strictEquals(Value(nullptr)));
    EXPECT_TRUE(Value().looseEquals(Value(nullptr)));
    // An empty shared pointer and a null C string both become script null, so no Value of a
    // reference type holds an empty pointer by this route.
    EXPECT_TRUE(Value(std::shared_ptr<rt::Object>()).isNull());
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isNull());
}

TEST(Value, ToStringOfEveryKind)
{
    // Joining recurses into the inner array with the same comma, and null and undefined give empty
    // text: 1, then "2,3", then two empty pieces, then x, which makes "1,2,3,,,x".
    Value nested = Value::array({1, Value::array({2, 3}), nullptr, Value(), "x"});
    struct Case {
        Value v;
        const char* text;
    } cases[] = {
        {Value(), "undefined"},
        {Value(nullptr), "null"},
        {true, "true"},
        {false, "false"},
        {1.5, "1.5"},
        {-0.0, "0"},
        {"text", "text"},
        {Value::newObject(), "[object Object]"},
        {Value::newArray(), ""},
        {nested, "1,2,3,,,x"},
        {Value::date(kNaN), "Invalid Date"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toString(), c.text) << c.text;
}

// Sets TZ for the test's duration (dates print in local time).
class TimeZone {
public:
    explicit TimeZone(const char* tz)
    {
        // The old value is copied into a string because the pointer getenv returns may stop being
        // valid once setenv replaces the variable.
        if (const char* old = std::getenv("TZ"))
            _old = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own parsed copy of TZ; tzset makes it read the new value before
        // a date is printed.
        tzset();
    }
    ~TimeZone()
    {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from TZ set to an empty text: the destructor
    // removes the variable in the first case and writes the old text back in the second.
    std::optional<std::string> _old;
};

TEST(Date, ToStringInLocalTime)
{
    {
        // Each zone lives in its own block, so its destructor restores TZ before the next one
        // saves it.
        TimeZone utc("UTC0");
        EXPECT_EQ(Value::date(1797889504000.0).toString(), "Mon Dec 21 21:45:04 GMT+0000 2026");
        EXPECT_EQ(Value::date(0).toString(), "Thu Jan 1 00:00:00 GMT+0000 1970");
        // One millisecond before the epoch rounds down to the second before it, 23:59:59; cutting
        // toward zero would print 00:00:00 of 1970.
        EXPECT_EQ(Value::date(-1).toString(), "Wed Dec 31 23:59:59 GMT+0000 1969");
        // ECMAScript dates end at 8.64e15 ms either side of the epoch. The sum is still below
        // 2^53, so the added 1 is not lost in the double and the time is truly out of range.
        EXPECT_EQ(Value::date(8.64e15 + 1).toString(), "Invalid Date");
        EXPECT_EQ(Value::date(kInf).toString(), "Invalid Date");
    }
    {
        // POSIX offsets count hours west of Greenwich as positive, the reverse of the printed
        // sign: 7 here prints as GMT-0700, and -5:30 below as GMT+0530.
        TimeZone west("<-07>7");
        EXPECT_EQ(Value::date(0).toString(), "Wed Dec 31 17:00:00 GMT-0700 1969");
    }
    {
        TimeZone india("<+0530>-5:30");
        EXPECT_EQ(Value::date(0).toString(), "Thu Jan 1 05:30:00 GMT+0530 1970");
    }
}

TEST(Value, ByteArraysReadAsTheirTextAndCompareByContent)
{
    auto bytes = std::make_shared<rt::ByteArray>();
    bytes->writeUTFBytes("h\xC3\xA9");
    auto same = std::make_shared<rt::ByteArray>();
    same->writeUTFBytes("h\xC3\xA9");
    EXPECT_EQ(Value(bytes).toString(), "h\xC3\xA9");
    // Two separate byte arrays with the same bytes are deeply equal, but == compares which object
    // is held, so it says no.
    EXPECT_TRUE(Value(bytes).deepEquals(Value(same)));
    EXPECT_FALSE(Value(bytes) == Value(same));
    // Writing appends at the current position, so the second array is now one byte longer and the
    // contents differ.
    same->writeUTFBytes("!");
    EXPECT_FALSE(Value(bytes).deepEquals(Value(same)));
}

TEST(Value, CyclicArrayJoinsWithoutRecursing)
{
    Value a = Value::array({1, 2});
    // The pushed Value shares the array it is pushed into, so the array now holds itself as its
    // third item. Meeting itself again during the join must give empty text, hence the trailing
    // comma in "1,2,".
    a.asArray()->push(a);
    EXPECT_EQ(a.toString(), "1,2,");
    a.asArray()->items.clear(); // shared references never collect a cycle
}

TEST(Value, Truthiness)
{
    // Only undefined, null, false, zero of either sign, NaN and the empty string are false. A
    // non-empty string is true whatever it says, "0" and "false" included, and so is an object,
    // even an empty array or an invalid date.
    struct Case {
        Value v;
        bool truthy;
    } cases[] = {
        {Value(), false},
        {Value(nullptr), false},
        {false, false},
        {0, false},
        {-0.0, false},
        {kNaN, false},
        {"", false},
        {true, true},
        {1, true},
        {-kInf, true},
        {"false", true},
        {"0", true},
        {" ", true},
        {Value::newArray(), true},
        {Value::newObject(), true},
        {Value::date(kNaN), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toBoolean(), c.truthy) << c.v.toString();
}

TEST(Value, TypeOf)
{
    EXPECT_EQ(Value().typeOf(), "undefined");
    EXPECT_EQ(Value(nullptr).typeOf(), "object");
    EXPECT_EQ(Value(true).typeOf(), "boolean");
    EXPECT_EQ(Value(3).typeOf(), "number");
    EXPECT_EQ(Value("s").typeOf(), "string");
    EXPECT_EQ(Value::newArray().typeOf(), "object");
    EXPECT_EQ(Value::date(0).typeOf(), "object");
}

TEST(Value, LooseEquality)
{
    Value obj = Value::newObject();
    // Mixed types are brought to a common form before comparing. For false == [] the array becomes
    // "", then 0, and false becomes 0, so they are equal. For '1,2' == [1,2] the array's text is
    // enough. Two objects compare by identity, and null equals only null and undefined, never 0 or
    // false.
    struct Case {
        const char* name;
        Value a;
        Value b;
        bool equal;
    } cases[] = {
        {"null == undefined", nullptr, Value(), true},
        {"null == 0", nullptr, 0, false},
        {"undefined == 0", Value(), 0, false},
        {"null == false", nullptr, false, false},
        {"1 == '1'", 1, "1", true},
        {"'1.0' == 1", "1.0", 1, true},
        {"true == 1", true, 1, true},
        {"true == '1'", true, "1", true},
        {"false == ''", false, "", true},
        {"'' == 0", "", 0, true},
        {"' \\t' == 0", " \t", 0, true},
        {"'0x10' == 16", "0x10", 16, true},
        {"NaN == NaN", kNaN, kNaN, false},
        {"'NaN' == NaN", "NaN", kNaN, false},
        {"0 == -0", 0, -0.0, true},
        {"same object", obj, obj, true},
        {"two empty objects", Value::newObject(), Value::newObject(), false},
        {"'1' == [1]", "1", Value::array({1}), true},
        {"1 == [1]", 1, Value::array({1}), true},
        {"'1,2' == [1,2]", "1,2", Value::array({1, 2}), true},
        {"0 == []", 0, Value::newArray(), true},
        {"'' == []", "", Value::newArray(), true},
        {"false == []", false, Value::newArray(), true},
        {"'[object Object]' == {}", "[object Object]", Value::newObject(), true},
        {"null == {}", nullptr, Value::newObject(), false},
        {"[] == {}", Value::newArray(), Value::newObject(), false},
        {"'a' == 'a'", "a", "a", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.looseEquals(c.b), c.equal) << c.name;
        // The operator must be symmetric, so each case also runs with its sides exchanged; this
        // covers both branches of a conversion that depends on which side holds the object.
        EXPECT_EQ(c.b.looseEquals(c.a), c.equal) << c.name << " (swapped)";
    }
}

TEST(Value, StrictEquality)
{
    Value arr = Value::newArray();
    EXPECT_TRUE(Value(1) == Value(1.0));
    EXPECT_FALSE(Value(1) == Value("1"));
    EXPECT_FALSE(Value(kNaN) == Value(kNaN));
    // Zeros of either sign are equal under ===, though their bits differ, so comparing the stored
    // bytes would not do.
    EXPECT_TRUE(Value(0) == Value(-0.0));
    EXPECT_TRUE(Value("a") == Value(std::string("a")));
    EXPECT_TRUE(arr == arr);
    EXPECT_FALSE(Value::newArray() == Value::newArray());
    EXPECT_TRUE(Value() == Value());
    EXPECT_TRUE(Value(nullptr) == Value(nullptr));
}

TEST(Value, ToNumber)
{
    // Undefined gives NaN where null gives 0, so the two cannot share a branch here.
    EXPECT_TRUE(std::isnan(Value().toNumber()));
    EXPECT_EQ(Value(nullptr).toNumber(), 0);
    EXPECT_EQ(Value(true).toNumber(), 1);
    EXPECT_EQ(Value(" 12 ").toNumber(), 12);
    // An array converts through its text: [7] gives "7" and then 7, [] gives "" and then 0, and
    // [1, 2] gives "1,2", which is no number.
    EXPECT_EQ(Value::array({7}).toNumber(), 7);
    EXPECT_EQ(Value::newArray().toNumber(), 0);
    EXPECT_TRUE(std::isnan(Value::array({1, 2}).toNumber()));
    EXPECT_TRUE(std::isnan(Value::newObject().toNumber()));
    EXPECT_EQ(Value::date(1234).toNumber(), 1234);
    // Integer conversion wraps modulo 2^32: 4294967295 is 2^32 - 1 and reads as -1 when signed,
    // and -1 reads as 4294967295 when unsigned.
    EXPECT_EQ(Value(4294967295.0).toInt32(), -1);
    EXPECT_EQ(Value("-1").toUint32(), 4294967295u);
}

TEST(Value, RawAccessThrowsTypeErrorOnOtherTypes)
{
    // The as... accessors never convert: the text "1" is refused as a number although toNumber
    // would accept it.
    EXPECT_THROW(Value("1").asNumber(), rt::TypeError);
    EXPECT_THROW(Value().asString(), rt::TypeError);
    EXPECT_THROW(Value(1).asObject(), rt::TypeError);
    EXPECT_THROW(Value::newObject().asArray(), rt::TypeError);
    EXPECT_EQ(Value("x").asString(), "x");
    EXPECT_EQ(Value(2).asNumber(), 2);
}

TEST(Value, ArrayMembers)
{
    Value a = Value::array({"a", "b"});
    EXPECT_EQ(a.get("length"), Value(2));
    EXPECT_EQ(a.get("1"), Value("b"));
    EXPECT_TRUE(a.get("2").isUndefined());
    EXPECT_TRUE(a.hasOwn("0"));
    EXPECT_FALSE(a.hasOwn("2"));
    // Index 3 on an array of two fills slot 2 with undefined, which joins as empty text and gives
    // "a,b,,d".
    a.set("3", "d");
    EXPECT_EQ(a.toString(), "a,b,,d");
    // Only the plain decimal form of a number is an index. With its leading zero "01" becomes a
    // named member, so slot 1 and the length of 4 stay as they were.
    a.set("01", "named"); // not an index
    EXPECT_EQ(a.get("01"), Value("named"));
    EXPECT_EQ(a.asArray()->length(), 4u);
    // Writing a smaller length drops the items past it.
    a.set("length", 1);
    EXPECT_EQ(a.toString(), "a");
    EXPECT_THROW(a.set("length", -1), rt::RangeError);
    // The index lies more than 2^20 past the end, so the call throws instead of filling billions
    // of slots.
    EXPECT_THROW(a.set("4000000000", 1), rt::RangeError);
    EXPECT_EQ(a.at(0), Value("a"));
    // Length counts UTF-16 units, not bytes or characters: h and é take one each and the emoji a
    // surrogate pair, so seven UTF-8 bytes give 4.
    EXPECT_EQ(Value("h\xC3\xA9\xF0\x9F\x98\x80").get("length"), Value(4)); // é and an emoji
}

TEST(Value, SetOnPrimitivesThrows)
{
    EXPECT_THROW(Value().set("a", 1), rt::TypeError);
    EXPECT_THROW(Value(nullptr).set("a", 1), rt::TypeError);
    EXPECT_THROW(Value(1).set("a", 1), rt::TypeError);
    EXPECT_THROW(Value("s").set("a", 1), rt::TypeError);
    // Reading a member of a primitive gives undefined, where writing one throws.
    EXPECT_TRUE(Value(1).get("a").isUndefined());
    EXPECT_TRUE(Value().get("a").isUndefined());
}

// A class instance with its own text; never asked for its class record here.
class Probe : public rt::ScriptObject {
public:
    // Throws so that a conversion or comparison that asked for the class record would fail the
    // test.
    const rt::ClassInfo& classInfo() const override { throw std::logic_error("not registered"); }
    std::string toString() const override { return "probe"; }
};

TEST(Value, ClassInstancesConvertThroughTheirText)
{
    auto probe = std::make_shared<Probe>();
    Value v = probe;
    EXPECT_TRUE(v.isReference());
    EXPECT_EQ(v.as<Probe>(), probe);
    EXPECT_EQ(Value(1).as<Probe>(), nullptr);
    EXPECT_EQ(v.toString(), "probe");
    EXPECT_EQ(Value::array({v, v}).toString(), "probe,probe");
    EXPECT_TRUE(v.looseEquals(Value("probe")));
    // The pointer to the base class and the pointer to Probe name one instance, so the values are
    // strictly equal; a second Probe with the same text is not.
    EXPECT_TRUE(v == Value(std::shared_ptr<rt::ScriptObject>(probe)));
    EXPECT_FALSE(v == Value(std::make_shared<Probe>()));
    EXPECT_TRUE(v.toBoolean());
    EXPECT_EQ(v.typeOf(), "object");
    EXPECT_TRUE(std::isnan(v.toNumber()));
    EXPECT_TRUE(Value(std::shared_ptr<Probe>()).isNull());
}

TEST(Value, SharedReferencesSeeEachOthersChanges)
{
    Value a = Value::newObject();
    Value b = a;
    b.set("k", 1);
    EXPECT_EQ(a.get("k"), Value(1));
}

TEST(Object, KeepsInsertionOrderAcrossSetAndRemove)
{
    rt::Object o;
    for (const char* k : {"z", "a", "m", "b"})
        o.set(k, k);
    // Setting an existing key replaces the value where it stands; appending it anew would move it
    // behind "b".
    o.set("a", "again"); // keeps its place
    EXPECT_EQ(o.keys(), (std::vector<std::string> {"z", "a", "m", "b"}));
    EXPECT_TRUE(o.remove("m"));
    EXPECT_FALSE(o.remove("m"));
    EXPECT_EQ(o.keys(), (std::vector<std::string> {"z", "a", "b"}));
    EXPECT_EQ(o.get("a"), Value("again"));
}

// Past the scan limit lookups go through the hash index; removal and re-adding must keep it right.
TEST(Object, LargeObjectIndexStaysConsistent)
{
    rt::Object o;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        o.set("key" + std::to_string(i), i);
    ASSERT_EQ(o.size(), static_cast<std::size_t>(n));
    // Removing every other key shifts the positions of the later entries each time, so an index
    // that kept old positions would find the wrong member or none in the loop below.
    for (int i = 0; i < n; i += 2)
        EXPECT_TRUE(o.remove("key" + std::to_string(i)));
    for (int i = 0; i < n; ++i) {
        const Value* v = o.find("key" + std::to_string(i));
        if (i % 2 == 0)
            EXPECT_EQ(v, nullptr) << i;
        else
            ASSERT_TRUE(v && *v == Value(i)) << i;
    }
    // key0 was removed above, so it counts as new and goes last, leaving key1 in front.
    o.put("key0", "back");
    EXPECT_EQ(o.entries().back().first, "key0");
    EXPECT_EQ(o.entries().front().first, "key1");
    EXPECT_EQ(o.get("key0"), Value("back"));
    o.clear();
    EXPECT_TRUE(o.empty());
    EXPECT_FALSE(o.has("key1"));
}

// Random sets and removals against a plain list of pairs, crossing the scan limit both ways.
TEST(Object, MatchesASimpleModelUnderRandomChanges)
{
    rt::Object o;
    std::vector<std::pair<std::string, int>> model;
    // The fixed seed gives the same sequence on every run, so a failing step can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainders are taken.
        return seed >> 8;
    };
    for (int step = 0; step < 20000; ++step) {
        // Forty keys are drawn from in the first half and only twelve in the second, where the
        // same few are replaced, removed and added back more often.
        std::string key = "k" + std::to_string(next() % (step < 10000 ? 40 : 12));
        auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
        // About one step in three removes. The model's iterator was found before the object
        // changes, so it also tells whether remove should report a hit.
        if (next() % 3 == 0) {
            EXPECT_EQ(o.remove(key), it != model.end());
            if (it != model.end())
                model.erase(it);
        } else {
            o.set(key, step);
            if (it != model.end())
                it->second = step;
            else
                model.emplace_back(key, step);
        }
        // The full comparison runs every 97 steps and then after each of the last 99, which keeps
        // the test quick but looks closely at the final state.
        if (step % 97 == 0 || step > 19900) {
            ASSERT_EQ(o.size(), model.size()) << step;
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(o.entries()[i].first, model[i].first) << step;
                const rt::Value* v = o.find(model[i].first);
                ASSERT_TRUE(v && *v == Value(model[i].second)) << step << " " << model[i].first;
            }
            // k40 to k43 are never set, so these lookups must end with a miss.
            for (int k = 40; k < 44; ++k)
                ASSERT_FALSE(o.has("k" + std::to_string(k)));
        }
    }
}

// Names of up to fifteen bytes stay in place and longer ones do not: every length either side of
// that line must come through copies, moves, assignment and swaps from and to every other length.
TEST(Object, NamesOfEveryLengthSurviveCopyMoveAssignAndSwap)
{
    std::vector<std::string> texts;
    for (std::size_t n : {0, 1, 14, 15, 16, 17, 64, 300}) {
        std::string text;
        // The first letter depends on the length: 15 starts at p and 16 at q. Lengths 14 and 300
        // both start at o, so one is a prefix of the other and only the length orders them.
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('a' + (n + i) % 26);
        texts.push_back(text);
    }
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE(std::to_string(a.size()) + " onto " + std::to_string(b.size()));
            rt::Name x(a), y(b);
            rt::Name copy(x);
            EXPECT_EQ(copy, a);
            y = x;
            EXPECT_EQ(y, a);
            EXPECT_EQ(x, a);
            rt::Name z(b);
            // y now holds a's text; z must let go of its old bytes and take over y's, leaving y an
            // empty short name that can still be destroyed.
            z = std::move(y);
            EXPECT_EQ(z, a);
            rt::Name moved(std::move(z));
            EXPECT_EQ(moved, a);
            rt::Name w(b);
            // Swapping exchanges the sixteen raw bytes, so a long name's storage changes owner
            // without being copied, even when the other name is short.
            w.swap(moved);
            EXPECT_EQ(w, a);
            EXPECT_EQ(moved, b);
            const rt::Name& same = w;
            // Assigning a name to itself must leave its bytes alone.
            w = same;
            EXPECT_EQ(w, a);
            EXPECT_EQ(w.str(), a);
            EXPECT_EQ(rt::Name(a) < rt::Name(b), a < b);
        }
    }
    // A long name's bytes are its own, not a view of the text it came from.
    std::string text(40, 'q');
    rt::Name kept(text);
    text.assign(40, 'r');
    EXPECT_EQ(kept, std::string(40, 'q'));
}

TEST(Value, DeepEquals)
{
    Value a = Value::object({{"x", Value::array({1, "two", nullptr})}, {"y", kNaN}});
    Value b = Value::object({{"x", Value::array({1, "two", nullptr})}, {"y", kNaN}});
    EXPECT_TRUE(a.deepEquals(b));
    // get returns a copy of the Value, but that copy shares the array, so the push changes b
    // itself. The extra undefined counts: four items against three.
    b.get("x").asArray()->push(Value());
    EXPECT_FALSE(a.deepEquals(b));
    // Same members, other order.
    EXPECT_FALSE(Value::object({{"a", 1}, {"b", 2}}).deepEquals(Value::object({{"b", 2}, {"a", 1}})));
    EXPECT_FALSE(Value(1).deepEquals(Value("1")));
    EXPECT_FALSE(Value().deepEquals(Value(nullptr)));
}

TEST(Value, DeepEqualsTerminatesOnCycles)
{
    Value a = Value::newObject();
    a.set("self", a);
    Value b = Value::newObject();
    b.set("self", b);
    // Comparing a with b leads through "self" back to the same pair, which counts as equal while
    // it is still open, so the walk ends.
    EXPECT_TRUE(a.deepEquals(b));
    EXPECT_TRUE(a.deepEquals(a));
    Value c = Value::newObject();
    // This one unrolls to a plain number: at the second level a is compared with 1, the types
    // differ, and the result is false.
    c.set("self", Value::object({{"self", 1}}));
    EXPECT_FALSE(a.deepEquals(c));
    // Each object holds a reference to itself, so its count would never reach zero; clearing the
    // members lets both be freed.
    a.asObject()->clear();
    b.asObject()->clear();
}

} // namespace
