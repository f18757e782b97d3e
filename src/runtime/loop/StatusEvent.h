/*
 * Holds two texts, a code and a level, that are fixed once the event is built: there are no
 * setters, and clone() passes both on to the copy.
 */
#pragma once

#include "runtime/loop/Event.h"

namespace rt {

// A status report, e.g. from a native extension context: a code and a level text.
class StatusEvent : public Event {
public:
    static constexpr std::string_view STATUS = "status";

    // Both texts are taken by value and moved into the fields, so a caller's temporary strings are
    // not copied.
    explicit StatusEvent(std::string_view type, bool bubbles = false, bool cancelable = false, std::string code = {},
        std::string level = {})
        : Event(type, bubbles, cancelable)
        , _code(std::move(code))
        , _level(std::move(level))
    {
    }

    const std::string& code() const { return _code; }
    const std::string& level() const { return _level; }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<StatusEvent>(type(), bubbles(), cancelable(), _code, _level);
    }
    std::string toString() const override
    {
        return formatToString("StatusEvent", "code=\"" + _code + "\" level=\"" + _level + "\"");
    }

private:
    std::string _code;
    std::string _level;
};

} // namespace rt
