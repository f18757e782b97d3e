/*
 * Builds a registry's slot list and each slot's forward list as a side effect of construction,
 * through two thread-local pointers. A ScreenSlotList has to be constructed before its slots and
 * endCollecting() called after them. In between, a slot adds itself to the list and becomes the
 * target for the forwards constructed next on the same thread.
 */
#include "core/seams/ScreenSlot.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

namespace {

// The registry being built, and the slot declared last: its forwards follow it as its members.
thread_local std::vector<ScreenClass*>* collecting = nullptr;
thread_local ScreenClass* declaredLast = nullptr;

} // namespace

bool isInstanceOfClass(const rt::DisplayObject* object, std::string_view qualifiedName)
{
    if (!object)
        return false;
    const rt::ClassInfo* cls = rt::ClassInfo::forName(qualifiedName);
    return cls && object->classInfo().isSubclassOf(*cls);
}

ScreenClass::ScreenClass(std::string qualified, Placement how)
    : qualifiedName(std::move(qualified))
    , placement(how)
{
    if (collecting)
        collecting->push_back(this);
    declaredLast = this;
}

ScreenClass::~ScreenClass()
{
    // Another slot may have been declared since, and its forwards still need the pointer.
    if (declaredLast == this)
        declaredLast = nullptr;
}

std::string ScreenClass::name() const
{
    auto at = qualifiedName.rfind("::");
    // The last "::" decides: "a::b::C" gives "C".
    return at == std::string::npos ? qualifiedName : qualifiedName.substr(at + 2);
}

ScreenForward::ScreenForward(std::string forwardName)
    : name(std::move(forwardName))
{
    if (declaredLast)
        declaredLast->_forwards.push_back(this);
}

ScreenSlotList::ScreenSlotList()
{
    collecting = &_slots;
}

ScreenSlotList::~ScreenSlotList()
{
    if (collecting == &_slots)
        collecting = nullptr;
}

void ScreenSlotList::endCollecting()
{
    collecting = nullptr;
    declaredLast = nullptr;
}

} // namespace brimble
