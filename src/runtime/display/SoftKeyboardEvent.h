/*
 * Carries a soft keyboard notice through the event system, together with a related object and the
 * kind of trigger.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <memory>
#include <string>

namespace rt {

// A forward declaration is enough, as the event only holds a shared pointer to it.
class InteractiveObject;

class SoftKeyboardEvent : public Event {
public:
    static constexpr std::string_view SOFT_KEYBOARD_ACTIVATE = "softKeyboardActivate";
    static constexpr std::string_view SOFT_KEYBOARD_ACTIVATING = "softKeyboardActivating";
    static constexpr std::string_view SOFT_KEYBOARD_DEACTIVATE = "softKeyboardDeactivate";

    // The parameters share the members' names; inside the parentheses of the initializers the name
    // means the parameter, which is moved from.
    explicit SoftKeyboardEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
        std::shared_ptr<InteractiveObject> relatedObject = nullptr, std::string triggerType = "userTriggered")
        : Event(type, bubbles, cancelable)
        , relatedObject(std::move(relatedObject))
        , triggerType(std::move(triggerType))
    {
    }

    std::shared_ptr<InteractiveObject> relatedObject;
    // "userTriggered" or "contentTriggered".
    std::string triggerType;

    // The copy shares the related object instead of duplicating it.
    std::shared_ptr<Event> clone() const override { return std::make_shared<SoftKeyboardEvent>(*this); }
    std::string toString() const override
    {
        return formatToString("SoftKeyboardEvent", "triggerType=\"" + triggerType + "\"");
    }
};

} // namespace rt
