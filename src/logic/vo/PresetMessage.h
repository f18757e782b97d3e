#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// A preset chat text (a nudge or a conversation starter) from the server's configuration.
class PresetMessage {
public:
    // Reads "id" and "text" when `data` is set.
    explicit PresetMessage(const rt::Value& data = rt::Value::null());

    const std::optional<std::string>& getId() const { return _id; }
    const std::string& getMessage() const { return _message; }
    const std::string& toString() const { return _message; }

private:
    std::optional<std::string> _id;
    std::string _message;
};

} // namespace brimble
