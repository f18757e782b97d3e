/*
 * Error event of the ioError type, which hands its text and id to the base class and adds its own
 * clone and toString.
 */
#pragma once

#include "runtime/loop/ErrorEvent.h"

namespace rt {

class IOErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view IO_ERROR = "ioError";

    explicit IOErrorEvent(
        std::string_view type, bool bubbles = false, bool cancelable = false, std::string text = {}, int errorID = 0)
        : ErrorEvent(type, bubbles, cancelable, std::move(text), errorID)
    {
    }

    // Rebuilds the event through the constructor, so a redispatched event keeps this class.
    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<IOErrorEvent>(type(), bubbles(), cancelable(), text(), errorID());
    }
    std::string toString() const override
    {
        return formatToString("IOErrorEvent", "text=\"" + text() + "\" errorID=" + std::to_string(errorID()));
    }
};

} // namespace rt
