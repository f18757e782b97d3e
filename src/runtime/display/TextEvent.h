/*
 * Carries a piece of text with an event, either typed text or a link's content; the text is public
 * and can be changed by a listener.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <string>

namespace rt {

class TextEvent : public Event {
public:
    static constexpr std::string_view LINK = "link";
    static constexpr std::string_view TEXT_INPUT = "textInput";

    explicit TextEvent(std::string_view type, bool bubbles = false, bool cancelable = false, std::string text = {})
        : Event(type, bubbles, cancelable)
        , text(std::move(text))
    {
    }

    std::string text;

    // Copying the whole object keeps the text as well as the base event's fields.
    std::shared_ptr<Event> clone() const override { return std::make_shared<TextEvent>(*this); }
    std::string toString() const override { return formatToString("TextEvent", "text=\"" + text + "\""); }
};

} // namespace rt
