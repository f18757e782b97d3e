#pragma once

#include "runtime/values/Error.h"

#include <string>

namespace brimble {

// Malformed input to the music services' JSON reader: the fixed message, where reading stopped
// (in UTF-16 units from the start) and the whole input.
class JSONParseError : public rt::Error {
public:
    explicit JSONParseError(const std::string& message = "", int location = 0, std::string text = "")
        : rt::Error(message, 0, "JSONParseError")
        , _location(location)
        , _text(std::move(text))
    {
    }

    int location() const { return _location; }
    const std::string& text() const { return _text; }

private:
    int _location;
    std::string _text;
};

} // namespace brimble
