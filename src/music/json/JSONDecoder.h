#pragma once

#include "music/json/JSONTokenizer.h"

#include <optional>
#include <string_view>

namespace brimble {

// Parses the whole input while it is constructed; getValue hands the value out.
class JSONDecoder {
public:
    // Nesting deeper than this fails instead of exhausting the stack.
    static constexpr int MAX_DEPTH = 512;

    JSONDecoder(std::string_view s, bool strict);
    virtual ~JSONDecoder() = default;

    const rt::Value& getValue() const { return _value; }

protected:
    virtual void nextToken();
    virtual rt::Value parseArray();
    virtual rt::Value parseObject();
    virtual rt::Value parseValue();

private:
    // The text form of the current token's value, as the messages show it.
    std::string tokenText() const;

    bool _strict;
    JSONTokenizer _tokenizer;
    // The current token, reused for each one read; `_atEnd` once the input has no more.
    JSONToken _token;
    bool _atEnd {false};
    rt::Value _value;
    int _depth {0};
};

} // namespace brimble
