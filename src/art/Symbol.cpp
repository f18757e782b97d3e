#include "Symbol.h"

#include "SymbolManifest.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/values/Error.h"

namespace brimble {

void Symbol::childPlaced(const std::string& name, const std::shared_ptr<rt::DisplayObject>& child)
{
    auto [from, to] = _bindings.equal_range(name);
    for (auto it = from; it != to; ++it)
        it->second(child);
}

void Symbol::setVariable(rt::MovieClip& clip, std::string_view name, rt::Value value)
{
    if (auto* symbol = dynamic_cast<Symbol*>(&clip); symbol && symbol->_manifest) {
        if (const auto* declared = symbol->_manifest->variable(name))
            value = SymbolManifest::typedValue(declared->type, value);
    }
    clip.setMember(name, std::move(value));
}

void Symbol::trace(std::string_view message) const
{
    if (_trace)
        _trace(message);
}

void Symbol::requireChild(bool placed, std::string_view child) const
{
    if (placed)
        return;
    std::string symbol = _manifest ? _manifest->qualifiedName() : std::string("(unbuilt)");
    throw rt::ArgumentError("symbol " + symbol + ": required child \"" + std::string(child) + "\" is missing");
}

const rt::ClassInfo& SymbolClip::classInfo() const
{
    // Looked up once: every named child a symbol places is written through it.
    static const rt::ClassInfo& info = rt::displayClassInfo("brimble::SymbolClip");
    return info;
}

} // namespace brimble
