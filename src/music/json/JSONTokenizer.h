#pragma once

#include "music/json/JSONToken.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Cuts the input into tokens: whitespace and comments are skipped, strings unescaped, numbers
// read as doubles. Works on the UTF-8 bytes of the caller's text, which must outlive the
// tokenizer; positions in errors are counted in UTF-16 units, and only when an error is raised.
class JSONTokenizer final {
public:
    JSONTokenizer(std::string_view s, bool strict);

    // The next token, or none at the end of the input.
    std::optional<JSONToken> getNextToken();
    // The same into a token the caller keeps (the reader reuses one); false at the end of the input.
    bool readToken(JSONToken& token);
    // Raises the reader's error at the current position.
    [[noreturn]] void parseError(const std::string& message) const;

    bool strict() const { return _strict; }
    std::string_view jsonString() const { return _jsonString; }
    // The index of the next character to read, in UTF-16 units.
    int loc() const;

private:
    // The text of the string token starting at the current quote: a view into the input when
    // it holds no escape, else into a buffer that the next string reuses.
    std::string_view readString();
    std::string_view unescapeString(std::string_view input);
    double readNumber();
    // Steps to the next character and returns its first byte, 0 past the end.
    char nextChar();
    void skipIgnored();
    void skipComments();
    void skipWhite();
    static bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    bool atEnd() const { return _current >= _jsonString.size(); }
    // The current byte, 0 past the end.
    char current() const { return atEnd() ? '\0' : _jsonString[_current]; }
    // Makes the character at byte `at` the current one, as the nextChar calls that walk there
    // one ASCII character at a time would: `at` is past the current byte, and the input's
    // size stands for the one step past the end.
    void stepTo(std::size_t at);
    // The whole character at byte `at`, as text (empty past the end).
    std::string charAt(std::size_t at) const;
    void literal(std::string_view word, int type, JSONToken& token);
    // The error paths, out of line so that the scanning functions keep small stack frames.
    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* message) const;
    // The message with the whole character at byte `at` between prefix and suffix.
    [[noreturn, gnu::cold, gnu::noinline]] void failAt(const char* prefix, std::size_t at, const char* suffix) const;
    [[noreturn, gnu::cold, gnu::noinline]] void failLiteral(std::string_view word);

    bool _strict;
    std::string_view _jsonString;
    // The byte of the current character (the input's size past the end) and of the next one;
    // reads past the end still count towards `loc`, as the original's index did.
    std::size_t _current;
    std::size_t _pos {0};
    std::size_t _overrun {0};
    // The decoded text of the last string that held escapes.
    std::string _unescaped;
};

} // namespace brimble
