#pragma once

#include "runtime/loop/ErrorEvent.h"

#include <exception>

namespace rt {

// An exception that escaped a handler run by the loop. Dispatched on
// NativeApplication::instance().uncaughtErrorEvents(); cancelable, and printed to stderr when
// nobody listens.
class UncaughtErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(std::string_view type = UNCAUGHT_ERROR, bool bubbles = true, bool cancelable = true,
        std::exception_ptr error = nullptr);

    // What was thrown.
    const std::exception_ptr& error() const { return _error; }
    // Whether it was an error object (rt::Error or another std::exception) rather than some
    // other thrown value.
    bool isErrorObject() const { return _isErrorObject; }
    // From rt::Error: its name ("Error", "TypeError", ...); "Error" for other exceptions.
    const std::string& name() const { return _name; }
    const std::string& message() const { return _message; }
    // Empty when not known.
    const std::string& stackTrace() const { return _stackTrace; }

    // "TypeError: Error #1034: ..." as the runtime printed an uncaught error.
    std::string describe() const;

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<UncaughtErrorEvent>(type(), bubbles(), cancelable(), _error);
    }
    std::string toString() const override;

private:
    std::exception_ptr _error;
    bool _isErrorObject {false};
    std::string _name;
    std::string _message;
    std::string _stackTrace;
};

} // namespace rt
