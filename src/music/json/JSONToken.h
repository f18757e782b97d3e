#pragma once

#include "music/json/JSONTokenType.h"
#include "runtime/values/Value.h"

#include <cmath>
#include <string>
#include <string_view>

namespace brimble {

// One token: its type code and its value (the character of a punctuation token, the literal's
// value, the decoded text of a string, the double of a number). The reader keeps one token and
// refills it for each one read, so the value becomes an rt::Value only when asked for: the
// decoder builds its tree from the raw parts (a string's text, a number's double) directly.
class JSONToken {
public:
    JSONToken() = default;
    explicit JSONToken(int type, rt::Value value = rt::Value())
        : _type(type)
        , _value(std::move(value))
        , _hasValue(!_value.isUndefined())
    {
    }

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    const rt::Value& value() const
    {
        if (!_hasValue) {
            _value = valueOfParts();
            _hasValue = true;
        }
        return _value;
    }
    void setValue(rt::Value value)
    {
        _value = std::move(value);
        _hasValue = true;
    }

    // The reader's own setters. A string's text is a view into the input or into the
    // tokenizer's buffer, valid until the tokenizer reads its next string.
    void setPunctuation(int type, char c)
    {
        refill(type);
        _punctuation = c;
    }
    void setText(std::string_view text)
    {
        refill(JSONTokenType::STRING);
        _text = text;
    }
    void setNumber(double number)
    {
        refill(JSONTokenType::NUMBER);
        _number = number;
    }
    // true, false, null and NaN: the type says which.
    void setLiteral(int type) { refill(type); }

    std::string_view text() const { return _text; }
    double number() const { return _number; }

private:
    void refill(int type)
    {
        _type = type;
        _punctuation = 0;
        if (_hasValue)
            dropValue();
    }
    // Out of line: only a token whose value was asked for has one to drop, and the temporary
    // would otherwise sit in the frame of every caller that refills a token.
    [[gnu::noinline]] void dropValue()
    {
        _value = rt::Value();
        _hasValue = false;
    }

    rt::Value valueOfParts() const
    {
        switch (_type) {
        case JSONTokenType::STRING:
            return rt::Value(_text);
        case JSONTokenType::NUMBER:
            return rt::Value(_number);
        case JSONTokenType::TRUE:
            return rt::Value(true);
        case JSONTokenType::FALSE:
            return rt::Value(false);
        case JSONTokenType::NULL_:
            return rt::Value::null();
        case JSONTokenType::NAN_:
            return rt::Value(std::nan(""));
        default:
            return _punctuation ? rt::Value(std::string(1, _punctuation)) : rt::Value();
        }
    }

    int _type {JSONTokenType::UNKNOWN};
    char _punctuation {0};
    std::string_view _text;
    double _number {0};
    mutable rt::Value _value;
    mutable bool _hasValue {false};
};

} // namespace brimble
