/*
 * Reports the success of an SQL operation. It carries its type and flags but no outcome, so a
 * listener fetches that from the dispatcher, with getResult() after RESULT or getSchemaResult()
 * after SCHEMA.
 */
#pragma once

#include "runtime/loop/Event.h"

namespace rt {

class SQLEvent : public Event {
public:
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view RESULT = "result";
    static constexpr std::string_view SCHEMA = "schema";
    static constexpr std::string_view BEGIN = "begin";
    static constexpr std::string_view COMMIT = "commit";
    static constexpr std::string_view ROLLBACK = "rollback";

    explicit SQLEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles, cancelable)
    {
    }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<SQLEvent>(type(), bubbles(), cancelable());
    }
    std::string toString() const override { return formatToString("SQLEvent"); }
};

} // namespace rt
