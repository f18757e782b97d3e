/*
 * Carries a status as one Value on top of the base event, and reads the code and level out of it
 * on request instead of storing them separately.
 */
#pragma once

#include "runtime/loop/Event.h"
#include "runtime/values/Value.h"

namespace rt {

// A network stream's or connection's status: `info` is an object with "code" and "level".
class NetStatusEvent : public Event {
public:
    static constexpr std::string_view NET_STATUS = "netStatus";

    explicit NetStatusEvent(std::string_view type, bool bubbles = false, bool cancelable = false, Value info = {})
        : Event(type, bubbles, cancelable)
        , _info(std::move(info))
    {
    }

    const Value& info() const { return _info; }
    std::string code() const { return _info.get("code").toString(); }
    std::string level() const { return _info.get("level").toString(); }

    // Passes on type, both flags and info, so the copy is still a NetStatusEvent and code() and
    // level() answer as before.
    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<NetStatusEvent>(type(), bubbles(), cancelable(), _info);
    }
    std::string toString() const override { return formatToString("NetStatusEvent", "info=" + _info.toString()); }

private:
    Value _info;
};

} // namespace rt
