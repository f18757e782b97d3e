#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

#include <string>

namespace brim {

// A text chat message: its content is the text.
class BrimTextMessage : public BrimMessage {
    RT_CLASS(BrimTextMessage)
public:
    explicit BrimTextMessage(std::string identity = "");

    // The content as text; a missing content reads "null".
    std::string text() const { return _content.isNullish() ? std::string("null") : _content.toString(); }
    void setText(const std::string& value) { _content = rt::Value(value); }

    rt::Value _content {rt::Value::null()};
};

} // namespace brim
