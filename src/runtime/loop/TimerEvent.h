#pragma once

#include "runtime/loop/Event.h"

namespace rt {

class TimerEvent : public Event {
public:
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    {
    }

    // Rendering follows every turn of the loop anyway; kept for code that asks for it.
    void updateAfterEvent() { }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<TimerEvent>(type(), bubbles(), cancelable());
    }
    std::string toString() const override { return formatToString("TimerEvent"); }
};

} // namespace rt
