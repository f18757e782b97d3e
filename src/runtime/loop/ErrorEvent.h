/*
 * Carries a failure's text and number on top of the base event, so listeners that ask for this
 * class can read both. Both fields stay writable, and a listener's change is seen by the listeners
 * after it.
 */
#pragma once

#include "runtime/loop/Event.h"

namespace rt {

// An asynchronous failure reported as an event: its text and the runtime's error number.
class ErrorEvent : public Event {
public:
    static constexpr std::string_view ERROR = "error";

    explicit ErrorEvent(
        std::string_view type, bool bubbles = false, bool cancelable = false, std::string text = {}, int errorID = 0)
        : Event(type, bubbles, cancelable)
        , _text(std::move(text))
        , _errorID(errorID)
    {
    }

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    int errorID() const { return _errorID; }
    void setErrorID(int id) { _errorID = id; }

    // Goes through the constructor, so the copy takes the current text and number but starts with
    // no target, phase None and no stop or prevented flags.
    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<ErrorEvent>(type(), bubbles(), cancelable(), _text, _errorID);
    }
    std::string toString() const override
    {
        return formatToString("ErrorEvent", "text=\"" + _text + "\" errorID=" + std::to_string(_errorID));
    }

private:
    std::string _text;
    int _errorID {0};
};

} // namespace rt
