/*
 * Tests emptiness over one table of values, and cloning by comparing both contents and object
 * identity. A later change to the copy then shows that the source stays untouched.
 */
#include "core/util/objects/ObjectUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using brimble::util::objects::ObjectUtil;
using rt::Value;

// Both booleans count as empty, false and true alike, while 0 does not. A null element or member
// still makes its container non-empty.
TEST(ObjectsObjectUtil, IsEmpty)
{
    const struct {
        const char* name;
        Value v;
        bool empty;
    } cases[] = {
        {"null", nullptr, true},
        {"undefined", Value(), true},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), true},
        {"empty text", "", true},
        {"empty array", Value::newArray(), true},
        {"object without members", Value::newObject(), true},
        {"true", true, true},
        {"false", false, true},
        {"0", 0, false},
        {"one character", "x", false},
        {"array with one element", Value::array({nullptr}), false},
        {"object with one member", Value::object({{"a", nullptr}}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectUtil::isEmpty(c.v), c.empty) << c.name;
}

TEST(ObjectsObjectUtil, CloneSharesNothingButKeepsSharedObjectsShared)
{
    // Placed in the list twice, at index 0 and 2, to show that the copy keeps the two places as
    // one object.
    const Value item = Value::object({{"id", 1}});
    const Value source = Value::object({
        {"list", Value::array({item, Value::object({{"id", 2}}), item})},
        {"when", Value::date(1000)},
        {"name", "n"},
    });
    const Value copy = ObjectUtil::clone(source);
    // Equal contents come first; the pointer comparisons after it then show that the object, the
    // array and the date are each new.
    EXPECT_TRUE(copy.deepEquals(source));
    EXPECT_NE(copy.asObject(), source.asObject());
    EXPECT_NE(copy.get("list").asArray(), source.get("list").asArray());
    EXPECT_NE(copy.get("when").asDate(), source.get("when").asDate());
    EXPECT_EQ(copy.get("list").at(0).asObject(), copy.get("list").at(2).asObject());

    // Changes a nested object as well as the top level, since a shallow copy would let the first
    // change reach the source.
    copy.get("list").at(1).set("id", 99);
    copy.set("name", "changed");
    EXPECT_EQ(source.get("list").at(1).get("id").toNumber(), 2);
    EXPECT_EQ(source.get("name").asString(), "n");
}

TEST(ObjectsObjectUtil, CloneOfAnAbsentValueIsNull)
{
    // Undefined comes back as null, not as undefined.
    EXPECT_TRUE(ObjectUtil::clone(Value()).isNull());
    EXPECT_TRUE(ObjectUtil::clone(nullptr).isNull());
    EXPECT_EQ(ObjectUtil::clone("text").asString(), "text");
}

} // namespace
