/*
 * Event carrying the key codes and modifier states of a key press or release, kept as public
 * fields that can still be changed after construction.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <cstdint>

namespace rt {

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    // Bubbles by default. In the initialisers the name in parentheses is the parameter, the one
    // outside them the field.
    explicit KeyboardEvent(std::string_view type, bool bubbles = true, bool cancelable = false,
        std::uint32_t charCode = 0, std::uint32_t keyCode = 0, std::uint32_t keyLocation = 0, bool ctrlKey = false,
        bool altKey = false, bool shiftKey = false)
        : Event(type, bubbles, cancelable)
        , charCode(charCode)
        , keyCode(keyCode)
        , keyLocation(keyLocation)
        , ctrlKey(ctrlKey)
        , altKey(altKey)
        , shiftKey(shiftKey)
    {
    }

    std::uint32_t charCode {0};
    std::uint32_t keyCode {0};
    std::uint32_t keyLocation {0};
    bool ctrlKey {false};
    bool altKey {false};
    bool shiftKey {false};

    // Copies the whole object, so changes made to the fields after construction carry over.
    std::shared_ptr<Event> clone() const override { return std::make_shared<KeyboardEvent>(*this); }
    std::string toString() const override
    {
        return formatToString("KeyboardEvent",
            "charCode=" + std::to_string(charCode) + " keyCode=" + std::to_string(keyCode)
                + " keyLocation=" + std::to_string(keyLocation));
    }
};

} // namespace rt
