/*
 * A small family of reflected classes gives the type utilities something to describe, look up and
 * compare. Model is the base of User and Chat, while Described stands apart. The caches under test
 * last as long as the process, so what one test describes first is what later tests get; the
 * classes are divided among the tests with that in mind. The remaining tests cover lookup by name,
 * the base chain, deep comparison and the conversion of XML elements to records.
 */
#include "brimsdk/utils/AS3Utils.h"

#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace as3_test {

class Model : public rt::ScriptObject {
    RT_CLASS(Model)
public:
    // The default lets the tests build an instance, of this class or a derived one, without an id.
    explicit Model(std::string identity = "")
        : _id(std::move(identity))
    {
    }

protected:
    std::string _id;
};

RT_REFLECT(Model, "test.as3::Model", rt::ScriptObject)
{
    // Registered, but as protected, so it must stay out of the "variable" list of each record.
    RT_FIELD(_id).visibility(rt::Visibility::Protected);
}

class User : public Model {
    RT_CLASS(User)
public:
    using Model::Model;
    std::string _name;
};

RT_REFLECT(User, "test.as3::User", Model)
{
    // Internal fields, unlike protected ones, are expected in the record.
    RT_FIELD(_name).internal();
}

// Its type record is asked for in one test only, which needs to describe the class object before
// any instance. Asking for it elsewhere could fix the instance's record first.
class Chat : public Model {
    RT_CLASS(Chat)
public:
    using Model::Model;
    std::string topic;
    double _sentAt {0};
};

RT_REFLECT(Chat, "test.as3::Chat", Model)
{
    RT_FIELD(topic);
    RT_FIELD(_sentAt).internal();
}

// Kept for the opposite order, instance before class object, and therefore not described in any
// other test.
class Described : public rt::ScriptObject {
    RT_CLASS(Described)
public:
    bool flag {false};
};

RT_REFLECT(Described, "test.as3::Described", rt::ScriptObject)
{
    RT_FIELD(flag);
}

} // namespace as3_test

namespace {

using brim::AS3Utils;
using rt::Value;

TEST(AS3Utils, ASecondInstanceIsRefused)
{
    // The constructor refuses only while an instance exists, so one has to be made before the
    // attempt.
    AS3Utils::instance();
    try {
        AS3Utils second;
        FAIL() << "constructed";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "AS3Utils should be accessed only in a static way.");
    }
}

TEST(AS3Utils, TypeRecordsAreSharedPerClassAndHoldOnlyTexts)
{
    auto a = std::make_shared<as3_test::User>("1");
    auto b = std::make_shared<as3_test::User>("2");
    const Value ra = AS3Utils::getTypeJsonForObject(Value(a));
    const Value rb = AS3Utils::getTypeJsonForObject(Value(b));
    ASSERT_TRUE(ra.isObject());
    // Compares the object pointers, not the contents: both instances must get the one cached
    // record.
    EXPECT_EQ(ra.asObject(), rb.asObject());

    EXPECT_EQ(ra.get("name").asString(), "test.as3::User");
    EXPECT_EQ(ra.get("base").asString(), "test.as3::Model");
    // The flags are texts, as attributes are copied unchanged, so a caller has to compare with
    // "false" and not test for truth.
    for (const char* flag : {"isDynamic", "isFinal", "isStatic"})
        EXPECT_EQ(ra.get(flag).asString(), "false") << flag;
    // One variable still gives an array of one record; the protected id is not described.
    const Value vars = ra.get("variable");
    ASSERT_TRUE(vars.isArray());
    ASSERT_EQ(vars.asArray()->length(), 1u);
    // The match is exact, so _name carries just a name and a type, with nothing to mark it as
    // internal.
    EXPECT_TRUE(vars.at(0).deepEquals(Value::object({{"name", "_name"}, {"type", "String"}})));
    const Value extends = ra.get("extendsClass");
    // The nearest base comes first, followed by one entry for what lies above Model.
    ASSERT_EQ(extends.asArray()->length(), 2u);
    EXPECT_EQ(extends.at(0).get("type").asString(), "test.as3::Model");

    // A class without described variables has no variable member at all.
    EXPECT_FALSE(AS3Utils::getTypeJsonForObject(Value(std::make_shared<as3_test::Model>())).hasOwn("variable"));
}

TEST(AS3Utils, AClassObjectAndItsInstancesShareOneRecordTheFirstDescribedWins)
{
    // Instance first: the class object gets the instance's record.
    const Value fromInstance = AS3Utils::getTypeJsonForObject(Value(std::make_shared<as3_test::Described>()));
    const Value fromClass = AS3Utils::getTypeJsonForObject(&as3_test::Described::staticClassInfo());
    EXPECT_EQ(fromInstance.asObject(), fromClass.asObject());
    // Even when asked through the class, the record says "false", because the instance fixed it.
    EXPECT_EQ(fromClass.get("isStatic").asString(), "false");

    // Class first: the instances get the class object's (static) record, members under factory.
    const Value chatClass = AS3Utils::getTypeJsonForObject(as3_test::Chat::staticClassInfo().classObject());
    const Value chatInstance = AS3Utils::getTypeJsonForObject(Value(std::make_shared<as3_test::Chat>()));
    EXPECT_EQ(chatClass.asObject(), chatInstance.asObject());
    EXPECT_EQ(chatInstance.get("isStatic").asString(), "true");
    // In a class object's record the instance's fields sit one level down, so a caller that reads
    // "variable" directly finds none.
    EXPECT_FALSE(chatInstance.hasOwn("variable"));
    const Value factory = chatInstance.get("factory").at(0);
    std::vector<std::string> names;
    for (const Value& v : factory.get("variable").asArray()->items)
        names.push_back(v.get("name").asString());
    // The fields come in the order they were registered, and the inherited protected _id is
    // missing.
    EXPECT_EQ(names, (std::vector<std::string> {"topic", "_sentAt"}));
}

TEST(AS3Utils, ClassesOfValuesAndByName)
{
    const rt::ClassInfo& user = as3_test::User::staticClassInfo();
    // The instance comes first on purpose: should this test run before the one on shared records,
    // User's cached record is still the instance's.
    EXPECT_EQ(AS3Utils::getClassFromObj(Value(std::make_shared<as3_test::User>())), &user);
    EXPECT_EQ(AS3Utils::getClassFromObj(&user), &user);
    EXPECT_EQ(AS3Utils::getClassFromObj(user.classObject()), &user);
    // Values without a class of their own still answer with the runtime's built-in one.
    EXPECT_EQ(AS3Utils::getClassFromObj(Value::newObject()), rt::ClassInfo::forName("Object"));
    EXPECT_EQ(AS3Utils::getClassFromObj(Value("s")), rt::ClassInfo::forName("String"));
    EXPECT_EQ(AS3Utils::getClassFromObj(Value(nullptr)), nullptr);

    EXPECT_EQ(AS3Utils::getClassFromString("test.as3::User"), &user);
    // Measured against the runtime's own lookup, which shows that the name is passed on unchanged,
    // punctuation included.
    EXPECT_EQ(AS3Utils::getClassFromString("__AS3__.vec::Vector.<String>"),
        rt::ClassInfo::forName("__AS3__.vec::Vector.<String>"));
    // Names without a class are looked up again each time, so a class that appears later is found.
    EXPECT_EQ(AS3Utils::getClassFromString("test.as3::Late"), nullptr);
    // Asked twice because a remembered miss would show only from the second call on.
    EXPECT_EQ(AS3Utils::getClassFromString("test.as3::Late"), nullptr);
    // Declares the name for the rest of the process, so no other test may declare it earlier or
    // the two null checks above would fail.
    const rt::ClassInfo& late = rt::ClassInfo::declare("test.as3::Late", false);
    EXPECT_EQ(AS3Utils::getClassFromString("test.as3::Late"), &late);
}

TEST(AS3Utils, IsClassOfTypeFollowsTheBaseChain)
{
    const rt::ClassInfo* model = &as3_test::Model::staticClassInfo();
    const rt::ClassInfo* user = &as3_test::User::staticClassInfo();
    const rt::ClassInfo* chat = &as3_test::Chat::staticClassInfo();
    EXPECT_TRUE(AS3Utils::isClassOfType(user, user));
    EXPECT_TRUE(AS3Utils::isClassOfType(user, model));
    // Reached through several steps: User, Model, rt::ScriptObject, then upwards.
    EXPECT_TRUE(AS3Utils::isClassOfType(user, rt::ClassInfo::forName("Object")));
    EXPECT_FALSE(AS3Utils::isClassOfType(model, user));
    // Siblings share a base, but neither derives from the other.
    EXPECT_FALSE(AS3Utils::isClassOfType(chat, user));
    EXPECT_FALSE(AS3Utils::isClassOfType(nullptr, user));
    EXPECT_FALSE(AS3Utils::isClassOfType(user, nullptr));
}

TEST(AS3Utils, ValueCompare)
{
    const Value x1 = Value::object({{"x", 1}});
    const Value x1y2 = Value::object({{"x", 1}, {"y", 2}});
    // The order of a and b matters. [1, 2] matches [1, 2, 3] since indexes 0 and 1 agree, while
    // the reverse fails at index 2, where b has nothing. An empty object and a sealed instance
    // have no enumerable keys, so no key can differ and they match x1.
    const struct {
        const char* name;
        Value a;
        Value b;
        bool equal;
    } cases[] = {
        {"1 and \"1\"", 1, "1", true},
        {"1 and 2", 1, 2, false},
        {"different texts", "a", "b", false},
        {"null and undefined", nullptr, Value(), true},
        {"x against x and y", x1, x1y2, true},
        {"x and y against x", x1y2, x1, false},
        {"object against null", x1, nullptr, false},
        {"object against undefined", x1, Value(), false},
        {"object against text", x1, "[object Object]", true}, // loosely equal, as the original
        {"object against number", x1, 1, false},
        {"[1, 2] against [1, 2, 3]", Value::array({1, 2}), Value::array({1, 2, 3}), true},
        {"[1, 2, 3] against [1, 2]", Value::array({1, 2, 3}), Value::array({1, 2}), false},
        {"empty object against any object", Value::newObject(), x1, true},
        {"sealed instance against an object", Value(std::make_shared<as3_test::User>()), x1, true},
        {"nested", Value::object({{"m", Value::array({x1})}}), Value::object({{"m", Value::array({x1y2})}}), true},
        {"nested unequal", Value::object({{"m", Value::array({x1y2})}}), Value::object({{"m", Value::array({x1})}}),
            false},
        {"boolean against number", true, 1, true},
        {"true against \"x\"", true, "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AS3Utils::valueCompare(c.a, c.b), c.equal) << c.name;

    // Cyclic data ends.
    Value a = Value::object({{"v", 1}});
    Value b = Value::object({{"v", 1}});
    // Each object now contains itself. Comparing them finds v equal, then meets the pair (a, b)
    // again under "self" and takes it as matching, so the walk ends with true.
    a.set("self", a);
    b.set("self", b);
    EXPECT_TRUE(AS3Utils::valueCompare(a, b));
    // Takes the loops apart again, as an object that holds a counted reference to itself would not
    // be freed.
    a.asObject()->remove("self");
    b.asObject()->remove("self");
}

TEST(AS3Utils, JsonFromXml)
{
    rt::XmlElement type("type");
    // set returns the element it was called on, while add returns the new child, so a chain after
    // add goes on inside that child.
    type.set("name", "p::C").set("isDynamic", "true");
    type.text = "ignored";
    // Has a child of its own, to show that the whole branch is left out and not just the top
    // element.
    type.add("constructor").add("parameter").set("index", "1");
    type.add("variable").set("name", "a").set("type", "int");
    type.add("metadata").set("name", "Bindable").add("arg").set("key", "").set("value", "x");
    // Not next to the first "variable", yet it must join the same array, and "ns:type" must end up
    // as "type".
    type.add("variable").set("name", "b").set("ns:type", "String");
    const Value record = AS3Utils::jsonFromXml(type);
    // The whole record is compared, so a leftover "constructor" or text member would fail the test
    // as surely as a missing one.
    EXPECT_TRUE(record.deepEquals(Value::object({
        {"name", "p::C"},
        {"isDynamic", "true"},
        {"variable",
            Value::array(
                {Value::object({{"name", "a"}, {"type", "int"}}), Value::object({{"name", "b"}, {"type", "String"}})})},
        {"metadata",
            Value::array({Value::object(
                {{"name", "Bindable"}, {"arg", Value::array({Value::object({{"key", ""}, {"value", "x"}})})}})})},
    }))) << rt::JSON::stringify(record);
}

} // namespace
