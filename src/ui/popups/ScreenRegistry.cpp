/*
 * Checks display objects against a class looked up by name, where an unknown name gives false, and
 * holds the process-wide registry, built on first use.
 */
#include "ui/popups/ScreenRegistry.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/reflect/Reflection.h"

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
    return registry;
}

void ScreenRegistry::resetForTesting()
{
    // Assigns in place, so references already taken from instance() stay valid.
    instance() = ScreenRegistry {};
}

} // namespace brimble
