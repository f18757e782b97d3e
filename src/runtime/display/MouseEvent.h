/*
 * Declares the mouse event: its type names and the pointer, key and button state that listeners
 * read. The fields are public and can be changed after construction, and clone returns a separate
 * event with the same values.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <memory>

namespace rt {

// A forward declaration is enough for the shared_ptr below; code that uses the object itself must
// include its header.
class InteractiveObject;

class MouseEvent : public Event {
public:
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view DOUBLE_CLICK = "doubleClick";
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view MOUSE_OVER = "mouseOver";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    static constexpr std::string_view RELEASE_OUTSIDE = "releaseOutside";
    static constexpr std::string_view ROLL_OUT = "rollOut";
    static constexpr std::string_view ROLL_OVER = "rollOver";

    // By default the event bubbles and cannot be cancelled; an event that should stay on its
    // target needs `bubbles` passed as false.
    explicit MouseEvent(std::string_view type, bool bubbles = true, bool cancelable = false, double localX = 0,
        double localY = 0, std::shared_ptr<InteractiveObject> relatedObject = nullptr, bool ctrlKey = false,
        bool altKey = false, bool shiftKey = false, bool buttonDown = false, int delta = 0);

    double localX {0};
    double localY {0};
    // Stage coordinates of the pointer; the input system fills them in.
    double stageX {0};
    double stageY {0};
    // An owning reference: the object lives at least as long as this event or a clone of it.
    std::shared_ptr<InteractiveObject> relatedObject;
    bool ctrlKey {false};
    bool altKey {false};
    bool shiftKey {false};
    bool buttonDown {false};
    int delta {0};

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;
};

} // namespace rt
