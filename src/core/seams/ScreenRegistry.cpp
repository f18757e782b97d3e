#include "core/seams/ScreenRegistry.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

bool isInstanceOfClass(const rt::DisplayObject* object, std::string_view qualifiedName)
{
    if (!object)
        return false;
    const rt::ClassInfo* cls = rt::ClassInfo::forName(qualifiedName);
    return cls && object->classInfo().isSubclassOf(*cls);
}

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    static const rt::testing::ResetOnce resetRegistration {"brimble::ScreenRegistry", &ScreenRegistry::resetForTesting};
    return registry;
}

void ScreenRegistry::resetForTesting()
{
    instance() = ScreenRegistry {};
}

} // namespace brimble
