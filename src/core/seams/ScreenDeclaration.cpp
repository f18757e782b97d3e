/*
 * Makes each screen class's record once: the first call for a name fills, seals and registers it,
 * and later calls get that record back with their base and factory ignored.
 */
#include "core/seams/ScreenDeclaration.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/DisplayObject.h"

namespace brimble {

const rt::ClassInfo& declareScreenClass(std::string_view qualifiedName, const rt::ClassInfo* base,
    std::function<std::shared_ptr<rt::DisplayObject>()> factory)
{
    if (const rt::ClassInfo* existing = rt::ClassInfo::forName(qualifiedName))
        return *existing;
    auto* info = new rt::ClassInfo(); // lives as long as the process, like the class itself
    info->qualifiedName = std::string(qualifiedName);
    info->base = base ? base : &rt::displayClassInfo("flash.display::Sprite");
    if (factory) {
        // Arguments the registry passes are dropped, as the wrapped factory takes none.
        info->factory = [factory = std::move(factory)](
                            const std::vector<rt::Value>&) -> std::shared_ptr<rt::ScriptObject> { return factory(); };
    }
    // Registered last, so a lookup by name finds a finished record.
    info->seal();
    rt::ClassInfo::registerClass(*info);
    return *info;
}

} // namespace brimble
