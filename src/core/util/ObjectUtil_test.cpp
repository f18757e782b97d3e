/*
 * Tests key listing and counting on plain values and on two classes registered for reflection.
 * Props supplies the members of a sealed instance, and Plain supplies a class object to which a
 * member is added at run time.
 */
#include "core/util/ObjectUtil.h"

#include <gtest/gtest.h>

namespace object_util_test {

// A sealed class with a read-write accessor a, a read-only accessor b and a variable c.
class Props : public rt::ScriptObject {
    RT_CLASS(Props)
public:
    double a() const { return _a; }
    void setA(double v) { _a = v; }
    double b() const { return 2; }
    std::string c;

private:
    double _a {0};
};

// The variable is registered before the accessors, so the expected order, a and then c, is not the
// order of registration.
RT_REFLECT(Props, "test.objects::Props", rt::ScriptObject)
{
    RT_FIELD(c);
    c.accessor("b", &Props::b);
    c.accessor("a", &Props::a, &Props::setA);
}

class Plain : public rt::ScriptObject {
    RT_CLASS(Plain)
};

RT_REFLECT(Plain, "test.objects::Plain", rt::ScriptObject)
{
}

} // namespace object_util_test

namespace {

using brimble::util::ObjectUtil;
using rt::Value;
using Keys = std::vector<std::string>;

TEST(ObjectUtil, KeysOfDynamicValuesInEnumerationOrder)
{
    // "z" stays ahead of "a" because keys are not sorted, and a member holding null still has a
    // key.
    EXPECT_EQ(ObjectUtil::getKeys(Value::object({{"z", 1}, {"a", nullptr}})), (Keys {"z", "a"}));
    EXPECT_EQ(ObjectUtil::getKeys(Value::array({"x", "y"})), (Keys {"0", "1"}));
    EXPECT_EQ(ObjectUtil::getKeys(Value()), Keys {});
    EXPECT_EQ(ObjectUtil::getKeys(Value(nullptr)), Keys {});
}

TEST(ObjectUtil, KeysOfASealedInstanceAreReadWriteAccessorsThenVariables)
{
    EXPECT_EQ(ObjectUtil::getKeys(Value(std::make_shared<object_util_test::Props>())), (Keys {"a", "c"}));
}

TEST(ObjectUtil, AClassObjectHasOnlyTheMembersAddedToIt)
{
    // Only this test uses Plain, as the member set below stays on its class object and would show
    // up in later key lists.
    const rt::ClassInfo& plain = object_util_test::Plain::staticClassInfo();
    EXPECT_EQ(ObjectUtil::getKeys(&plain), Keys {});
    plain.classObject().set("registry", Value::newObject());
    EXPECT_EQ(ObjectUtil::getKeys(&plain), (Keys {"registry"}));
    EXPECT_EQ(ObjectUtil::countKeys(plain.classObject()), 1);
}

TEST(ObjectUtil, CountKeys)
{
    EXPECT_EQ(ObjectUtil::countKeys(Value::object({{"a", 1}, {"b", 2}, {"c", 3}})), 3);
    EXPECT_EQ(ObjectUtil::countKeys(Value::newObject()), 0);
    EXPECT_EQ(ObjectUtil::countKeys(Value()), 0);
    EXPECT_EQ(ObjectUtil::countKeys(Value(nullptr)), 0);
}

} // namespace
