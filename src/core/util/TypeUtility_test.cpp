/*
 * Tests the description cache and the dynamic check with two reflected classes, one left sealed
 * and one marked dynamic. Caching is proved by comparing addresses, not contents.
 */
#include "core/util/TypeUtility.h"

#include <gtest/gtest.h>

namespace type_utility_test {

class Sealed : public rt::ScriptObject {
    RT_CLASS(Sealed)
public:
    int count {0};
};

RT_REFLECT(Sealed, "test.types::Sealed", rt::ScriptObject)
{
    RT_FIELD(count);
}

class Open : public rt::ScriptObject {
    RT_CLASS(Open)
};

// The call to dynamic() is what sets this class apart from Sealed, whose registration lacks it.
RT_REFLECT(Open, "test.types::Open", rt::ScriptObject)
{
    c.dynamic();
}

} // namespace type_utility_test

namespace {

using brimble::util::TypeUtility;
using rt::Value;

TEST(TypeUtility, DescriptionsAreMadeOncePerClassName)
{
    const auto a = std::make_shared<type_utility_test::Sealed>();
    const auto b = std::make_shared<type_utility_test::Sealed>();
    EXPECT_EQ(TypeUtility::getObjectClassName(Value(a)), "test.types::Sealed");
    const rt::XmlElement& da = TypeUtility::getTypeDescription(Value(a));
    // Two instances must yield the same element; equal but separately made descriptions would fail
    // here.
    EXPECT_EQ(&da, &TypeUtility::getTypeDescription(Value(b)));
    // The class object finds the entry already made from an instance, since both have the same
    // qualified name.
    EXPECT_EQ(&da, &TypeUtility::getTypeDescription(&type_utility_test::Sealed::staticClassInfo()));
    EXPECT_EQ(*da.attribute("name"), "test.types::Sealed");
    EXPECT_EQ(da.childrenNamed("variable").size(), 1u);
}

TEST(TypeUtility, IsDynamic)
{
    const struct {
        const char* name;
        Value v;
        // For a class object this is true even when its class is sealed.
        bool dynamic;
    } cases[] = {
        {"plain object", Value::newObject(), true},
        {"array", Value::newArray(), true},
        {"sealed instance", Value(std::make_shared<type_utility_test::Sealed>()), false},
        {"dynamic instance", Value(std::make_shared<type_utility_test::Open>()), true},
        {"class object of a sealed class", type_utility_test::Sealed::staticClassInfo().classObject(), true},
        {"text", "x", false},
        {"number", 1.5, false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeUtility::isDynamic(c.v), c.dynamic) << c.name;
    EXPECT_TRUE(TypeUtility::isDynamic(&type_utility_test::Sealed::staticClassInfo()));
    // The cast names the pointer overload, whose null case is answered as for a null value.
    EXPECT_FALSE(TypeUtility::isDynamic(static_cast<const rt::ClassInfo*>(nullptr)));
}

} // namespace
