#pragma once

#include "music/json/JSONToken.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Cuts the input into tokens: whitespace and comments are skipped, strings unescaped, numbers
// read as doubles. Works on the UTF-8 bytes; positions in errors are counted in UTF-16 units.
class JSONTokenizer {
public:
    JSONTokenizer(std::string_view s, bool strict);
    virtual ~JSONTokenizer() = default;

    // The next token, or none at the end of the input.
    virtual std::optional<JSONToken> getNextToken();
    // The same into a token the caller keeps (the reader reuses one); false at the end of the input.
    bool readToken(JSONToken& token);
    // Raises the reader's error at the current position.
    [[noreturn]] virtual void parseError(const std::string& message) const;

    bool strict() const { return _strict; }
    const std::string& jsonString() const { return _jsonString; }
    // The index of the next character to read, in UTF-16 units.
    int loc() const;

protected:
    virtual std::string readString();
    virtual std::string unescapeString(std::string_view input);
    virtual double readNumber();
    // The current character: its first byte, 0 past the end.
    char nextChar();
    virtual void skipIgnored();
    virtual void skipComments();
    virtual void skipWhite();
    static bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char c)
    {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

private:
    bool atEnd() const { return _current >= _jsonString.size(); }
    // The whole character at byte `at`, as text (empty past the end).
    std::string charAt(std::size_t at) const;
    void literal(std::string_view word, int type, rt::Value value, JSONToken& token);

    bool _strict;
    std::string _jsonString;
    // The byte of the current character (the input's size past the end) and of the next one;
    // reads past the end still count towards `loc`, as the original's index did.
    std::size_t _current;
    std::size_t _pos {0};
    std::size_t _overrun {0};
};

} // namespace brimble
