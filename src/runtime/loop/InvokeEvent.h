#pragma once

#include "runtime/loop/Event.h"

#include <vector>

namespace rt {

// The application was launched or invoked again; the arguments are the launch texts (a URL the
// application was opened with, command-line arguments).
class InvokeEvent : public Event {
public:
    static constexpr std::string_view INVOKE = "invoke";

    explicit InvokeEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
        std::string currentDirectory = {}, std::vector<std::string> arguments = {}, std::string reason = "standard")
        : Event(type, bubbles, cancelable)
        , _currentDirectory(std::move(currentDirectory))
        , _arguments(std::move(arguments))
        , _reason(std::move(reason))
    {
    }

    const std::vector<std::string>& arguments() const { return _arguments; }
    const std::string& currentDirectory() const { return _currentDirectory; }
    // "standard" or "login".
    const std::string& reason() const { return _reason; }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<InvokeEvent>(type(), bubbles(), cancelable(), _currentDirectory, _arguments, _reason);
    }
    std::string toString() const override { return formatToString("InvokeEvent"); }

private:
    std::string _currentDirectory;
    std::vector<std::string> _arguments;
    std::string _reason;
};

} // namespace rt
