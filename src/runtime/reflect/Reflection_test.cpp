/*
 * Declares four small classes through RT_CLASS and RT_REFLECT, then checks what the class registry
 * reports about them and does with them. Their records are built and registered while static
 * objects initialise, so the tests can look them up by pointer or by name without any setup.
 * Sample, which derives from Base, carries most of the cases: conversion on set, strict and
 * tolerant access, and type descriptions. Open covers dynamic members and Abstract a class without
 * a factory. Records and class objects are shared by all the tests, so a test that changes one has
 * to undo it.
 */
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace reflect_test {

// Shaped like the platform library's models: a protected id reached by name only, a
// library-internal flag, a read-only accessor.
class Base : public rt::ScriptObject {
    // The macro ends in a private section, so the `public:` after it is needed to expose the
    // constructor.
    RT_CLASS(Base)
public:
    // Being constructible from a std::string makes the builder choose the factory that passes its
    // first argument as the id.
    explicit Base(std::string identity = "")
        : _id(std::move(identity))
    {
    }
    const std::string& id() const { return _id; }

protected:
    std::string _id;
    bool _isGarbage {false};
};

// The base's staticClassInfo() is evaluated as an argument of build(), so a base record is
// complete before the derived one starts, whatever order the registrations run in.
RT_REFLECT(Base, "test.reflect::Base", rt::ScriptObject)
{
    // The body is a static member of the class, so it may take pointers to protected and private
    // members. The registered name is the member's spelling, underscore included.
    RT_FIELD(_id).visibility(rt::Visibility::Protected);
    RT_FIELD(_isGarbage).internal();
    // The getter returns a const reference; the builder strips that from the type, so the accessor
    // is declared as "String".
    c.accessor("id", &Base::id);
}

class Sample : public Base {
    RT_CLASS(Sample)
public:
    using Base::Base;
    double score() const { return _score; }
    void setScore(double s) { _score = s; }
    void setSecret(std::string s) { _secret = std::move(s); }
    std::string name;

    std::int32_t _count {0};
    std::uint32_t _flags {0};
    std::int64_t _stamp {0};
    std::optional<std::string> _nick;
    std::shared_ptr<rt::Array> _tags;
    rt::Value _data;
    std::shared_ptr<Sample> _friend;
    std::string _secret;

private:
    double _score {0};
};

// Registration order here is what the tests below expect to read back, for the field list as well
// as the descriptions.
RT_REFLECT(Sample, "test.reflect::Sample", Base)
{
    RT_FIELD(name);
    RT_FIELD(_count).internal();
    RT_FIELD(_flags).internal();
    RT_FIELD(_stamp).internal();
    RT_FIELD(_nick).internal();
    // The C++ type alone would give "Array". The override changes only the reported name: a set
    // still converts through the Array traits, which check that the value is a list and not what
    // its elements are.
    RT_FIELD(_tags).internal().type(rt::vectorTypeName("String"));
    RT_FIELD(_data).internal();
    // The member's type is the class being registered. Only a pointer to the type-name function is
    // stored here; calling it now would re-enter staticClassInfo() while its static is still being
    // initialised.
    RT_FIELD(_friend).internal();
    // This overload registers the getter as read-only first, then adds the setter to that same
    // entry and makes it read-write.
    c.accessor("score", &Sample::score, &Sample::setScore);
    // No getter is stored, and the declared type comes from the setter's parameter.
    c.writeOnly("secret", &Sample::setSecret);
    // Private keeps the field out of describeType, but it stays in fields() and can be reached by
    // name.
    RT_FIELD(_secret).visibility(rt::Visibility::Private);
}

class Open : public rt::ScriptObject {
    RT_CLASS(Open)
public:
    bool flag {false};
};

RT_REFLECT(Open, "Open", rt::ScriptObject)
{
    c.dynamic().final();
    RT_FIELD(flag);
}

class Abstract : public rt::ScriptObject {
    RT_CLASS(Abstract)
public:
    // The pure virtual makes the class abstract, so build() leaves the factory empty.
    virtual void run() = 0;
};

// The empty body is still required, because the macro ends with the signature of the function that
// declares the members.
RT_REFLECT(Abstract, "test.reflect::Abstract", rt::ScriptObject)
{
}

} // namespace reflect_test

namespace {

using reflect_test::Sample;
using rt::Value;

std::vector<std::string> names(const rt::ClassInfo& cls)
{
    std::vector<std::string> out;
    for (const rt::FieldInfo* f : cls.fields())
        out.push_back(f->name);
    return out;
}

TEST(Reflection, FieldsListBaseMembersFirstInDeclarationOrderWithDeclaredTypes)
{
    const rt::ClassInfo& cls = Sample::staticClassInfo();
    EXPECT_EQ(cls.qualifiedName, "test.reflect::Sample");
    EXPECT_EQ(cls.name(), "Sample");
    EXPECT_EQ(cls.base, &reflect_test::Base::staticClassInfo());
    EXPECT_EQ(cls.base->base, &rt::ScriptObject::staticClassInfo());
    // Three members from Base, then eleven from Sample. Protected and private ones are included,
    // since fields() does not filter by visibility.
    EXPECT_EQ(names(cls),
        (std::vector<std::string> {"_id", "_isGarbage", "id", "name", "_count", "_flags", "_stamp", "_nick", "_tags",
            "_data", "_friend", "score", "secret", "_secret"}));

    const struct {
        const char* field;
        const char* type;
        rt::Access access;
    } expected[] = {
        {"_id", "String", rt::Access::ReadWrite},
        {"_isGarbage", "Boolean", rt::Access::ReadWrite},
        {"id", "String", rt::Access::ReadOnly},
        {"_count", "int", rt::Access::ReadWrite},
        {"_flags", "uint", rt::Access::ReadWrite},
        {"_stamp", "Number", rt::Access::ReadWrite},
        {"_nick", "String", rt::Access::ReadWrite},
        {"_tags", "__AS3__.vec::Vector.<String>", rt::Access::ReadWrite},
        {"_data", "Object", rt::Access::ReadWrite},
        {"_friend", "test.reflect::Sample", rt::Access::ReadWrite},
        {"score", "Number", rt::Access::ReadWrite},
        {"secret", "String", rt::Access::WriteOnly},
    };
    for (const auto& e : expected) {
        const rt::FieldInfo* f = cls.field(e.field);
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(f->type(), e.type) << e.field;
        EXPECT_EQ(f->access, e.access) << e.field;
    }
    EXPECT_EQ(cls.field("id")->declaredBy, &reflect_test::Base::staticClassInfo());
}

TEST(Reflection, GetAndSetByNameConvertByTheOriginalsRules)
{
    auto s = std::make_shared<Sample>("abc");
    const rt::ClassInfo& cls = s->classInfo();
    EXPECT_EQ(cls.get(*s, "_id").asString(), "abc");
    EXPECT_EQ(cls.get(*s, "id").asString(), "abc");

    // Examples of the conversions: 4294967301 is 2^32 + 5 and wraps to 5 as an int; -1 becomes
    // 4294967295 as a uint; 1e300 is clamped to the largest int64, which reads back as the nearest
    // double. Null turns into empty text in `name`, a plain string, but survives in `_nick`, an
    // optional, where undefined also reads back as null.
    const struct {
        const char* field;
        Value in;
        Value out;
    } cases[] = {
        {"_count", "12.7", 12},
        {"_count", 4294967301.0, 5},
        {"_count", std::numeric_limits<double>::quiet_NaN(), 0},
        {"_flags", -1, 4294967295.0},
        {"_stamp", 1.7e12, 1.7e12},
        {"_stamp", 1e300, 9223372036854775807.0},
        {"_isGarbage", "x", true},
        {"_isGarbage", 0, false},
        {"name", 5, "5"},
        {"name", nullptr, ""},
        {"_nick", nullptr, nullptr},
        {"_nick", Value(), nullptr},
        {"_nick", true, "true"},
        {"_id", "def", "def"},
        {"score", "2.5", 2.5},
        {"_data", Value(), Value()},
    };
    // The rows run in order on one instance, so the "def" written to _id is still there for the
    // check after the loop.
    for (const auto& c : cases) {
        cls.set(*s, c.field, c.in);
        EXPECT_TRUE(cls.get(*s, c.field).strictEquals(c.out))
            << c.field << " <- " << c.in.toString() << " gave " << cls.get(*s, c.field).toString();
    }
    EXPECT_EQ(s->id(), "def");

    auto tags = rt::Array::create({"t"});
    s->setMember("_tags", Value(tags));
    EXPECT_EQ(s->_tags, tags);
    EXPECT_EQ(s->getMember("_tags").asArray(), tags); // the same list, not a copy
    // The object now owns itself through _friend. Clearing the pointer below breaks that cycle,
    // without which the instance would never be destroyed, and also shows that an empty pointer
    // reads as null.
    s->setMember("_friend", Value(s));
    EXPECT_EQ(s->_friend, s);
    s->_friend = nullptr;
    EXPECT_TRUE(s->getMember("_friend").isNull());
    s->setMember("secret", "psst");
    EXPECT_EQ(s->_secret, "psst");
}

TEST(Reflection, UnknownNamesReadOnlyAndWrongTypesAreCatchableErrors)
{
    Sample s;
    const rt::ClassInfo& cls = s.classInfo();
    // Catches any rt::Error and compares only its number, so the exact exception class is checked
    // separately below.
    const auto expectError = [](auto fn, int id, const char* what) {
        try {
            fn();
            ADD_FAILURE() << what << " did not throw";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.errorID(), id) << what << ": " << e.what();
        }
    };
    expectError([&] { s.setMember("nope", 1); }, 1056, "set unknown");
    expectError([&] { s.setMember("id", "x"); }, 1074, "set read-only");
    expectError([&] { cls.get(s, "nope"); }, 1069, "get unknown");
    expectError([&] { cls.get(s, "secret"); }, 1077, "get write-only");
    expectError([&] { s.setMember("_tags", "not a list"); }, 1034, "list from text");
    // A plain object is not a Sample, so the typed cast yields null and the conversion throws
    // instead of storing an empty pointer.
    expectError([&] { s.setMember("_friend", Value::newObject()); }, 1034, "model from object");
    EXPECT_THROW(s.setMember("nope", 1), rt::ReferenceError);

    // The tolerant form used by Value::get: undefined for what cannot be read.
    EXPECT_TRUE(s.getMember("nope").isUndefined());
    EXPECT_TRUE(s.getMember("secret").isUndefined());
    // Present but unreadable: hasMember tells a write-only member from an unknown name, which
    // getMember reports alike as undefined.
    EXPECT_TRUE(s.hasMember("secret"));
    EXPECT_FALSE(s.hasMember("nope"));

    // Access through a class the instance does not belong to.
    reflect_test::Open other;
    // The stored getters cast to the class with an unchecked static_cast, so a foreign object has
    // to be rejected before one runs.
    EXPECT_THROW(cls.get(other, "name"), rt::TypeError);
}

TEST(Reflection, DynamicClassesTakeNewMembers)
{
    auto o = std::make_shared<reflect_test::Open>();
    // A declared name goes to the C++ field and is converted, 1 to true; an undeclared one becomes
    // a dynamic member. Only the latter is enumerable.
    o->setMember("flag", 1);
    o->setMember("extra", "x");
    EXPECT_TRUE(o->flag);
    EXPECT_EQ(o->getMember("extra").asString(), "x");
    EXPECT_EQ(rt::enumerableKeys(Value(o)), std::vector<std::string> {"extra"});
    EXPECT_TRUE(o->classInfo().get(*o, "absent").isUndefined());
    EXPECT_EQ(o->qualifiedClassName(), "Open");
    EXPECT_EQ(o->toString(), "[object Open]");
    EXPECT_EQ(Value(o).get("extra").asString(), "x");
}

TEST(Reflection, ClassesByNameFactoriesAndRelations)
{
    const rt::ClassInfo* sample = rt::ClassInfo::forName("test.reflect::Sample");
    // Compared by address: there is one record per class, and other checks rely on that identity.
    ASSERT_EQ(sample, &Sample::staticClassInfo());
    EXPECT_EQ(rt::ClassInfo::forName("test.reflect::Nope"), nullptr);
    for (const char* builtin :
        {"Object", "String", "Number", "int", "uint", "Boolean", "Array", "Date", "flash.utils::ByteArray",
            "__AS3__.vec::Vector.<String>", "__AS3__.vec::Vector.<test.reflect::Sample>", "__AS3__.vec::Vector.<*>"})
        EXPECT_NE(rt::ClassInfo::forName(builtin), nullptr) << builtin;
    // A vector name resolves only if its element type does.
    EXPECT_EQ(rt::ClassInfo::forName("__AS3__.vec::Vector.<test.reflect::Nope>"), nullptr);
    // Twenty levels of nesting around a known element type must not resolve, so the lookup cannot
    // accept vector names of unlimited depth.
    std::string nested = "String";
    for (int i = 0; i < 20; ++i)
        nested = rt::vectorTypeName(nested);
    EXPECT_EQ(rt::ClassInfo::forName(nested), nullptr);

    auto made = sample->create({"id7"});
    ASSERT_TRUE(made);
    EXPECT_EQ(std::dynamic_pointer_cast<Sample>(made)->id(), "id7");
    // With no arguments the factory converts undefined, which a plain string field takes as empty
    // text.
    EXPECT_EQ(std::dynamic_pointer_cast<Sample>(sample->create())->id(), "");
    EXPECT_TRUE(rt::ClassInfo::forName("Open")->create());
    EXPECT_FALSE(reflect_test::Abstract::staticClassInfo().canCreate());
    EXPECT_FALSE(rt::ClassInfo::forName("String")->canCreate());

    const rt::ClassInfo& base = reflect_test::Base::staticClassInfo();
    EXPECT_TRUE(sample->isSubclassOf(*sample));
    EXPECT_TRUE(sample->isSubclassOf(base));
    EXPECT_TRUE(sample->isSubclassOf(rt::ScriptObject::staticClassInfo()));
    EXPECT_FALSE(base.isSubclassOf(*sample));
}

TEST(Reflection, QualifiedClassNamesOfEveryKind)
{
    auto ints = rt::Array::create();
    ints->vectorKind = rt::Array::VectorKind::Int;
    // The "int" rows sit at the edge of the 32-bit range: -2147483648 is the lowest int, while
    // 2147483648 is one above the highest and so a Number. Negative zero also counts as a Number,
    // although it compares equal to 0.
    const struct {
        Value v;
        const char* name;
    } cases[] = {
        {Value(), "void"},
        {nullptr, "null"},
        {true, "Boolean"},
        {5, "int"},
        {-2147483648.0, "int"},
        {2147483648.0, "Number"},
        {1.5, "Number"},
        {-0.0, "Number"},
        {"s", "String"},
        {Value::newArray(), "Array"},
        {Value(ints), "__AS3__.vec::Vector.<int>"},
        {Value::newObject(), "Object"},
        {Value::date(0), "Date"},
        {Value(std::make_shared<Sample>()), "test.reflect::Sample"},
        {Sample::staticClassInfo().classObject(), "test.reflect::Sample"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::getQualifiedClassName(c.v), c.name) << c.v.toString();
    EXPECT_EQ(rt::classOf(Value(3)), rt::ClassInfo::forName("int"));
    EXPECT_EQ(rt::classOf(nullptr), nullptr);
}

TEST(Reflection, DescribeTypeListsPublicAndInternalMembers)
{
    const rt::XmlElement type = rt::describeType(Value(std::make_shared<Sample>()));
    EXPECT_EQ(type.name, "type");
    EXPECT_EQ(type.attributes,
        (std::vector<std::pair<std::string, std::string>> {{"name", "test.reflect::Sample"},
            {"base", "test.reflect::Base"}, {"isDynamic", "false"}, {"isFinal", "false"}, {"isStatic", "false"}}));
    std::vector<std::string> extends;
    for (const rt::XmlElement* e : type.childrenNamed("extendsClass"))
        extends.push_back(*e->attribute("type"));
    EXPECT_EQ(extends, (std::vector<std::string> {"test.reflect::Base", "Object"}));

    std::vector<std::string> variables;
    for (const rt::XmlElement* e : type.childrenNamed("variable"))
        variables.push_back(*e->attribute("name") + ":" + *e->attribute("type"));
    // The protected _id and private _secret stay out; inherited members come first.
    EXPECT_EQ(variables,
        (std::vector<std::string> {"_isGarbage:Boolean", "name:String", "_count:int", "_flags:uint", "_stamp:Number",
            "_nick:String", "_tags:__AS3__.vec::Vector.<String>", "_data:Object", "_friend:test.reflect::Sample"}));

    std::vector<std::string> accessors;
    for (const rt::XmlElement* e : type.childrenNamed("accessor"))
        accessors.push_back(*e->attribute("name") + ":" + *e->attribute("access") + ":" + *e->attribute("declaredBy"));
    EXPECT_EQ(accessors,
        (std::vector<std::string> {"id:readonly:test.reflect::Base", "score:readwrite:test.reflect::Sample",
            "secret:writeonly:test.reflect::Sample"}));

    const rt::XmlElement object = rt::describeType(Value::newObject());
    // A missing attribute is a null pointer, not empty text; Object has no base to name.
    EXPECT_EQ(object.attribute("base"), nullptr);
    EXPECT_EQ(*object.attribute("isDynamic"), "true");
    EXPECT_EQ(*rt::describeType(Value(nullptr)).attribute("name"), "null");
}

TEST(Reflection, ClassObjectsAreDynamicStaticDescriptionsWithTheInstanceUnderFactory)
{
    const rt::ClassInfo& cls = Sample::staticClassInfo();
    const Value c1 = cls.classObject();
    // Compares the references, since dynamic members added to a class must be seen by every later
    // holder of its class object.
    EXPECT_EQ(c1.asReference(), cls.classObject().asReference());
    EXPECT_EQ(rt::asClass(c1), &cls);
    EXPECT_EQ(rt::classOf(c1), &cls);
    EXPECT_EQ(c1.toString(), "[class Sample]");

    const rt::XmlElement type = rt::describeType(c1);
    EXPECT_EQ(*type.attribute("name"), "test.reflect::Sample");
    EXPECT_EQ(*type.attribute("base"), "Class");
    EXPECT_EQ(*type.attribute("isStatic"), "true");
    EXPECT_TRUE(type.childrenNamed("variable").empty());
    const auto factory = type.childrenNamed("factory");
    ASSERT_EQ(factory.size(), 1u);
    EXPECT_EQ(*factory[0]->attribute("type"), "test.reflect::Sample");
    // One variable from Base and eight from Sample, the same nine an instance's description lists.
    EXPECT_EQ(factory[0]->childrenNamed("variable").size(), 9u);

    c1.set("added", 1);
    EXPECT_EQ(rt::enumerableKeys(c1), std::vector<std::string> {"added"});
    // The class object outlives this test, so the member is removed to keep it from showing up in
    // later or repeated tests.
    c1.asReference()->dynamicMembers()->remove("added");
}

TEST(Reflection, EnumerableKeysOfValues)
{
    auto a = rt::Array::create({1, 2});
    a->named().set("x", 3);
    EXPECT_EQ(rt::enumerableKeys(Value(a)), (std::vector<std::string> {"0", "1", "x"}));
    // Keys come in insertion order, not sorted.
    EXPECT_EQ(rt::enumerableKeys(Value::object({{"b", 1}, {"a", 2}})), (std::vector<std::string> {"b", "a"}));
    // Declared members are not enumerated, so a sealed instance yields no keys.
    EXPECT_TRUE(rt::enumerableKeys(Value(std::make_shared<Sample>())).empty());
    EXPECT_TRUE(rt::enumerableKeys("text").empty());
    EXPECT_TRUE(rt::enumerableKeys(true).empty());
}

} // namespace
