/*
 * Carries a focus change as an event, adding the other object involved, the shift state and a key
 * code to what Event holds.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <memory>

namespace rt {

class InteractiveObject;

class FocusEvent : public Event {
public:
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";
    static constexpr std::string_view KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr std::string_view MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    explicit FocusEvent(std::string_view type, bool bubbles = true, bool cancelable = false,
        std::shared_ptr<InteractiveObject> relatedObject = nullptr, bool shiftKey = false, std::uint32_t keyCode = 0)
        : Event(type, bubbles, cancelable)
        , relatedObject(std::move(relatedObject))
        , shiftKey(shiftKey)
        , keyCode(keyCode)
    {
    }

    // Shared ownership keeps the object alive as long as the event or a clone of it exists; null
    // when there is none.
    std::shared_ptr<InteractiveObject> relatedObject;
    bool shiftKey {false};
    std::uint32_t keyCode {0};

    // Copies through the derived type, so the added fields survive; the clone shares relatedObject
    // rather than duplicating it.
    std::shared_ptr<Event> clone() const override { return std::make_shared<FocusEvent>(*this); }
    std::string toString() const override
    {
        return formatToString("FocusEvent", std::string("relatedObject=") + (relatedObject ? "[object]" : "null"));
    }
};

} // namespace rt
