#pragma once

// The one declaration of a screen or popup class, beside the class: it makes the class known by its
// qualified name on its base's record (so that the manager tells one on display before any is built)
// and fills the slot the manager opens it through with the class's create().
//
// A class of its own declares its slot, whose arguments are create()'s, and opens anywhere with
// show<Class>(arguments...), through the real manager and the test double alike:
//
//   // NewPopUp.h
//   class NewPopUp final : public FeaturePopUp {
//   public:
//       static std::shared_ptr<NewPopUp> create(const std::string& name);
//       static ScreenSlot<const std::string&>& slot();
//       static const rt::ClassInfo& classRecord();
//       const rt::ClassInfo& classInfo() const override;
//       ...
//
//   // NewPopUp.cpp
//   BRIMBLE_SCREEN_CLASS(NewPopUp, "ui.popups::NewPopUp", FeaturePopUp, Placement::PopUp)
//
//   // the settings screen's button
//   Game::instance()->screenManager()->show<NewPopUp>("Robin");
//
// A class that one of the manager's named operations builds has its slot in the ScreenRegistry
// instead, as the manager does not see the class: its registration fills it with
// fillScreenSlot<Class>(registry.Class). Every screen and popup class, and every part the manager
// tells by class, makes its record with declareScreenClass.

#include "core/seams/ScreenSlot.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rt {
class DisplayObject;
}

namespace brimble {

// The record of a screen, popup or part class: known to the class registry by its qualified name
// ("pkg::Class") on its base's record (a Sprite's when none is named), with the factory the registry
// builds it with by name when it has one. A name taken already keeps its first record.
const rt::ClassInfo& declareScreenClass(std::string_view qualifiedName, const rt::ClassInfo* base = nullptr,
    std::function<std::shared_ptr<rt::DisplayObject>()> factory = {});

// Fills the slot with T::create and makes T known by its record's name.
template<typename T, typename Slot> void fillScreenSlot(Slot& slot)
{
    T::classRecord();
    slot.factory = [](auto&&... args) -> std::shared_ptr<rt::Sprite> {
        return T::create(std::forward<decltype(args)>(args)...);
    };
}

// T's own slot, filled on first use and again by every reset of the tests (a test may fill it with a
// fake).
template<typename T, typename Slot> Slot& declaredScreenSlot(Placement placement)
{
    static Slot slot {T::classRecord().qualifiedName, placement};
    static const rt::testing::ResetOnce refill {slot.qualifiedName, [] { fillScreenSlot<T>(slot); }};
    if (!slot.available())
        fillScreenSlot<T>(slot);
    return slot;
}

} // namespace brimble

#define BRIMBLE_SCREEN_CLASS(Class, qualifiedName, Base, placement)                                                    \
    const ::rt::ClassInfo& Class::classRecord()                                                                        \
    {                                                                                                                  \
        static const ::rt::ClassInfo& info = ::brimble::declareScreenClass(qualifiedName, &Base::classRecord());       \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::rt::ClassInfo& Class::classInfo() const                                                                    \
    {                                                                                                                  \
        return classRecord();                                                                                          \
    }                                                                                                                  \
    std::remove_reference_t<decltype(Class::slot())>& Class::slot()                                                    \
    {                                                                                                                  \
        return ::brimble::declaredScreenSlot<Class, std::remove_reference_t<decltype(Class::slot())>>(placement);      \
    }
