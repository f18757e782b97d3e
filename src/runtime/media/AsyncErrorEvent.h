#pragma once

#include "runtime/loop/ErrorEvent.h"

namespace rt {

// An error raised while a network stream called back into the application (its client).
class AsyncErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view ASYNC_ERROR = "asyncError";

    explicit AsyncErrorEvent(
        std::string_view type, bool bubbles = false, bool cancelable = false, std::string text = {}, int errorID = 0)
        : ErrorEvent(type, bubbles, cancelable, std::move(text), errorID)
    {
    }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<AsyncErrorEvent>(type(), bubbles(), cancelable(), text(), errorID());
    }
    std::string toString() const override
    {
        return formatToString("AsyncErrorEvent", "text=\"" + text() + "\" errorID=" + std::to_string(errorID()));
    }
};

} // namespace rt
