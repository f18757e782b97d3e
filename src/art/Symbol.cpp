#include "Symbol.h"

#include "runtime/display/DisplayClassInfo.h"

namespace brimble {

void Symbol::childPlaced(const std::string& name, const std::shared_ptr<rt::DisplayObject>& child)
{
    auto [from, to] = _bindings.equal_range(name);
    for (auto it = from; it != to; ++it)
        it->second(child);
}

const rt::ClassInfo& SymbolClip::classInfo() const { return rt::displayClassInfo("brimble::SymbolClip"); }

} // namespace brimble
