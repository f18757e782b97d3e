#pragma once

#include "music/json/JSONTokenType.h"
#include "runtime/values/Value.h"

namespace brimble {

// One token: its type code and its value (the character of a punctuation token, the literal's
// value, the decoded text of a string, the double of a number).
class JSONToken {
public:
    explicit JSONToken(int type = JSONTokenType::UNKNOWN, rt::Value value = rt::Value())
        : _type(type)
        , _value(std::move(value))
    {
    }

    int type() const { return _type; }
    void setType(int type) { _type = type; }
    const rt::Value& value() const { return _value; }
    rt::Value& value() { return _value; }
    void setValue(rt::Value value) { _value = std::move(value); }

private:
    int _type;
    rt::Value _value;
};

} // namespace brimble
