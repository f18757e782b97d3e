#include "ui/generic/Screen.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

Screen::Screen()
{
    // The screen hears its own moves only, so the listeners die with it and need no watching.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &Screen::stageReached);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Screen::stageLeft);
}

Screen::~Screen() = default;

void Screen::stageReached(rt::Event&)
{
    if (_arrived)
        return;
    _arrived = true;
    onArrive();
}

void Screen::stageLeft(rt::Event&)
{
    if (!_arrived)
        return;
    onLeave();
    _subscriptions.release();
    _arrived = false;
}

std::string Screen::symbolName(const rt::DisplayObject* from)
{
    if (!from)
        return "(none)";
    if (const auto* symbol = dynamic_cast<const Symbol*>(from); symbol && symbol->manifest())
        return symbol->manifest()->qualifiedName();
    return from->classInfo().qualifiedName;
}

} // namespace brimble
