#pragma once

#include "music/json/JSONTokenType.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

// One token: its type code and its value (the character of a punctuation token, the literal's
// value, the decoded text of a string, the double of a number). A string's text and a
// punctuation token's character become a Value only when asked for, since the reader moves
// member names and texts straight into the tree.
class JSONToken {
public:
    explicit JSONToken(int type = JSONTokenType::UNKNOWN, rt::Value value = rt::Value())
        : _type(type)
        , _value(std::move(value))
    {
    }

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    const rt::Value& value() const
    {
        if (_value.isUndefined()) {
            if (_type == JSONTokenType::STRING)
                _value = rt::Value(_text);
            else if (_punctuation)
                _value = rt::Value(std::string(1, _punctuation));
        }
        return _value;
    }
    void setValue(rt::Value value) { _value = std::move(value); }

    // The reader's own setters and the string's text, taken out.
    void setPunctuation(int type, char c)
    {
        _type = type;
        _punctuation = c;
        _value = rt::Value();
    }
    void setText(std::string text)
    {
        _type = JSONTokenType::STRING;
        _punctuation = 0;
        _text = std::move(text);
        _value = rt::Value();
    }
    void setLiteral(int type, rt::Value value)
    {
        _type = type;
        _punctuation = 0;
        _value = std::move(value);
    }
    std::string takeText() { return std::move(_text); }

private:
    int _type;
    char _punctuation {0};
    std::string _text;
    mutable rt::Value _value;
};

} // namespace brimble
