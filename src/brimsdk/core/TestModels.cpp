/*
 * Builds TestUser's arrays and registers the test classes for reflection under their qualified
 * names, with the base class and the fields that can be reached by name.
 */
#include "brimsdk/core/TestModels.h"

namespace brim::testing {

TestUser::TestUser(std::string identity)
    : BrimModel(std::move(identity))
    , _tags(rt::Array::create())
    , _apps(rt::Array::create())
{
    // Marks the array itself as a vector of String, in agreement with the type declared for _tags
    // below.
    _tags->vectorKind = rt::Array::VectorKind::Object;
    _tags->vectorType = "String";
}

RT_REFLECT(TestUser, "com.corvane.brimsdk.test::TestUser", BrimModel)
{
    RT_FIELD(_name).internal();
    RT_FIELD(_score).internal();
    RT_FIELD(_flag).internal();
    RT_FIELD(_tags).internal().type(rt::vectorTypeName("String"));
    RT_FIELD(_apps).internal().type(rt::vectorTypeName("com.corvane.brimsdk.test::TestApp"));
    RT_FIELD(_friend).internal();
    RT_FIELD(_memoryOnly).internal();
}

// Adds no fields of its own; naming TestUser as the base is what links it to the inherited ones.
RT_REFLECT(TestVipUser, "com.corvane.brimsdk.test::TestVipUser", TestUser)
{
}

RT_REFLECT(TestApp, "com.corvane.brimsdk.test::TestApp", BrimModel)
{
    RT_FIELD(_displayName).internal();
}

RT_REFLECT(TestRecord, "com.corvane.brimsdk.test::TestRecord", rt::ScriptObject)
{
    RT_FIELD(label);
    RT_FIELD(app);
    RT_FIELD(inner);
}

RT_REFLECT(TestHolder, "com.corvane.brimsdk.test::TestHolder", BrimModel)
{
    RT_FIELD(_records).internal().type(rt::vectorTypeName("com.corvane.brimsdk.test::TestRecord"));
}

// Has its own class name, though its tableOverride names table_TestApp, so it brings _iconURL and
// _rank to a table made for _displayName alone.
RT_REFLECT(TestAppV2, "com.corvane.brimsdk.test::TestAppV2", BrimModel)
{
    RT_FIELD(_displayName).internal();
    RT_FIELD(_iconURL).internal();
    RT_FIELD(_rank).internal();
}

} // namespace brim::testing
