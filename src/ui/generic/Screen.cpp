/*
 * Gives error messages a readable name for a display object, whether it is null, built from a
 * symbol or of a plain class.
 */
#include "ui/generic/Screen.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

Screen::Screen() = default;

Screen::~Screen() = default;

std::string Screen::symbolName(const rt::DisplayObject* from)
{
    if (!from)
        return "(none)";
    // A Symbol without a manifest falls through to its class name, so the manifest is never read
    // through null.
    if (const auto* symbol = dynamic_cast<const Symbol*>(from); symbol && symbol->manifest())
        return symbol->manifest()->qualifiedName();
    return from->classInfo().qualifiedName;
}

} // namespace brimble
