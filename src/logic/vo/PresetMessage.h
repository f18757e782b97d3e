#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A preset chat text (a nudge or a conversation starter) from the server's configuration.
class PresetMessage {
public:
    // Reads "id" and "text" when `data` is set.
    explicit PresetMessage(const rt::Value& data = rt::Value::null());

    const std::optional<std::string>& getId() const { return _id; }
    const std::string& getMessage() const { return _message; }
    const std::string& toString() const { return _message; }

    // The messages of a list the nudge popup is handed: a record is read as it comes, a text is a
    // message of its own; anything else is left out, with a warning under `logTitle`.
    static std::vector<std::shared_ptr<PresetMessage>> listFromValue(const rt::Value& list, std::string_view logTitle);

private:
    std::optional<std::string> _id;
    std::string _message;
};

} // namespace brimble
