/*
 * Turns an exception that escaped a loop task into an event and delivers it. The constructor
 * rethrows the stored exception to read its name, message and ID; Loop::reportUncaught() then
 * offers the event to the application's uncaught-error listeners and prints describe() to stderr
 * when there are none or when delivery itself throws.
 */
#include "runtime/loop/UncaughtErrorEvent.h"

#include "runtime/loop/EventDispatcher.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Error.h"

#include <cstdio>

namespace rt {

namespace {

struct Described {
    bool isErrorObject {false};
    int errorID {0};
    std::string name;
    std::string message;
};

Described describeException(const std::exception_ptr& error)
{
    Described d;
    if (!error)
        return d;
    try {
        // An exception_ptr can only be examined by rethrowing it. rt::Error is caught first, as
        // the std::exception handler would lose its name and ID.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        d = {true, e.errorID(), e.name(), e.message()};
    } catch (const std::exception& e) {
        d = {true, 0, "Error", e.what()};
    } catch (...) {
        d = {false, 0, "", "a value that is not an error was thrown"};
    }
    return d;
}

} // namespace

UncaughtErrorEvent::UncaughtErrorEvent(std::string_view type, bool bubbles, bool cancelable, std::exception_ptr error)
    : ErrorEvent(type, bubbles, cancelable)
    , _error(std::move(error))
{
    Described d = describeException(_error);
    _isErrorObject = d.isErrorObject;
    _name = std::move(d.name);
    _message = std::move(d.message);
    setText(_message);
    setErrorID(d.errorID);
}

std::string UncaughtErrorEvent::describe() const
{
    // A thrown value that is no error has an empty name and prints its message alone, without a
    // leading colon.
    std::string text = _name.empty() ? _message : _name + ": " + _message;
    if (!_stackTrace.empty())
        text += "\n" + _stackTrace;
    return text;
}

std::string UncaughtErrorEvent::toString() const
{
    return formatToString("UncaughtErrorEvent", "text=\"" + text() + "\" errorID=" + std::to_string(errorID()));
}

void Loop::reportUncaught(std::exception_ptr error)
{
    auto event = std::make_shared<UncaughtErrorEvent>(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, std::move(error));
    try {
        EventDispatcher& target = NativeApplication::instance().uncaughtErrorEvents();
        if (target.hasEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR)) {
            target.dispatchEvent(event);
            return;
        }
    } catch (...) {
        // A failing uncaught-error handler has nobody left to tell but the console.
        UncaughtErrorEvent inner(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, std::current_exception());
        std::fprintf(stderr, "Uncaught error in the uncaught-error handler: %s\n", inner.describe().c_str());
    }
    // Reached without a listener, or after a failed handler, in which case the first error is
    // still printed after the handler's own.
    std::fprintf(stderr, "Uncaught error: %s\n", event->describe().c_str());
}

} // namespace rt
