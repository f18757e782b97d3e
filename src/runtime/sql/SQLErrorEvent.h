/*
 * Carries a failed SQL operation to its listeners: the error's details and number go into the base
 * ErrorEvent, and the SQLError itself is shared, also with clones.
 */
#pragma once

#include "runtime/loop/ErrorEvent.h"
#include "runtime/sql/SQLError.h"

#include <memory>

namespace rt {

class SQLErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view ERROR = "error";

    // A null `error` is accepted and gives an empty text and the number 0.
    SQLErrorEvent(std::string_view type, bool bubbles, bool cancelable, std::shared_ptr<const SQLError> error)
        : ErrorEvent(type, bubbles, cancelable, error ? error->details() : std::string(), error ? error->errorID() : 0)
        , _error(std::move(error))
    {
    }

    const std::shared_ptr<const SQLError>& error() const { return _error; }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<SQLErrorEvent>(type(), bubbles(), cancelable(), _error);
    }
    std::string toString() const override
    {
        return formatToString("SQLErrorEvent", "error=\"" + (_error ? _error->details() : std::string()) + "\"");
    }

private:
    std::shared_ptr<const SQLError> _error;
};

} // namespace rt
