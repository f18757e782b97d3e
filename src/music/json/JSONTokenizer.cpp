#include "music/json/JSONTokenizer.h"

#include "music/json/JSONParseError.h"
#include "runtime/values/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brimble {

namespace {

std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

int hexUnit(std::string_view four)
{
    int unit = 0;
    for (char c : four)
        unit = unit * 16 + rt::hexDigitValue(static_cast<unsigned char>(c));
    return unit;
}

bool isHexQuad(std::string_view s)
{
    if (s.size() != 4)
        return false;
    for (char c : s)
        if (rt::hexDigitValue(static_cast<unsigned char>(c)) < 0)
            return false;
    return true;
}

} // namespace

JSONTokenizer::JSONTokenizer(std::string_view s, bool strict)
    : _strict(strict)
    , _jsonString(s)
    , _current(s.size())
{
    nextChar();
}

int JSONTokenizer::loc() const
{
    const std::size_t read = std::min(_pos, _jsonString.size());
    return static_cast<int>(rt::utf16Length(std::string_view(_jsonString).substr(0, read)) + _overrun);
}

char JSONTokenizer::nextChar()
{
    if (_pos >= _jsonString.size()) {
        _current = _jsonString.size();
        ++_overrun;
        return 0;
    }
    _current = _pos;
    _pos += utf8Length(static_cast<unsigned char>(_jsonString[_pos]));
    return _jsonString[_current];
}

std::string JSONTokenizer::charAt(std::size_t at) const
{
    if (at >= _jsonString.size())
        return {};
    return _jsonString.substr(at, utf8Length(static_cast<unsigned char>(_jsonString[at])));
}

void JSONTokenizer::parseError(const std::string& message) const
{
    throw JSONParseError(message, loc(), _jsonString);
}

void JSONTokenizer::skipWhite()
{
    while (!atEnd() && isWhiteSpace(_jsonString[_current]))
        nextChar();
}

void JSONTokenizer::skipComments()
{
    if (atEnd() || _jsonString[_current] != '/')
        return;
    nextChar();
    const char kind = atEnd() ? 0 : _jsonString[_current];
    if (kind == '/') {
        do
            nextChar();
        while (!atEnd() && _jsonString[_current] != '\n');
        if (!atEnd())
            nextChar();
    } else if (kind == '*') {
        nextChar();
        for (;;) {
            if (atEnd())
                parseError("Multi-line comment not closed");
            if (_jsonString[_current] == '*') {
                nextChar();
                if (!atEnd() && _jsonString[_current] == '/') {
                    nextChar();
                    break;
                }
            } else {
                nextChar();
            }
        }
    } else {
        parseError("Unexpected " + charAt(_current) + " encountered (expecting '/' or '*' )");
    }
}

void JSONTokenizer::skipIgnored()
{
    for (;;) {
        const std::size_t before = _pos + _overrun;
        skipWhite();
        skipComments();
        if (_pos + _overrun == before)
            return;
    }
}

void JSONTokenizer::literal(std::string_view word, int type, rt::Value value, JSONToken& token)
{
    std::string taken = charAt(_current);
    for (std::size_t i = 1; i < word.size(); ++i) {
        nextChar();
        taken += charAt(_current);
    }
    if (taken != word)
        parseError("Expecting '" + std::string(word) + "' but found " + taken);
    nextChar();
    token.setLiteral(type, std::move(value));
}

std::optional<JSONToken> JSONTokenizer::getNextToken()
{
    JSONToken token;
    if (!readToken(token))
        return std::nullopt;
    return token;
}

bool JSONTokenizer::readToken(JSONToken& token)
{
    skipIgnored();
    if (atEnd())
        return false;
    const char c = _jsonString[_current];
    switch (c) {
    case '{':
        token.setPunctuation(JSONTokenType::LEFT_BRACE, c);
        break;
    case '}':
        token.setPunctuation(JSONTokenType::RIGHT_BRACE, c);
        break;
    case '[':
        token.setPunctuation(JSONTokenType::LEFT_BRACKET, c);
        break;
    case ']':
        token.setPunctuation(JSONTokenType::RIGHT_BRACKET, c);
        break;
    case ',':
        token.setPunctuation(JSONTokenType::COMMA, c);
        break;
    case ':':
        token.setPunctuation(JSONTokenType::COLON, c);
        break;
    case 't':
        literal("true", JSONTokenType::TRUE, rt::Value(true), token);
        return true;
    case 'f':
        literal("false", JSONTokenType::FALSE, rt::Value(false), token);
        return true;
    case 'n':
        literal("null", JSONTokenType::NULL_, rt::Value::null(), token);
        return true;
    case 'N':
        literal("NaN", JSONTokenType::NAN_, rt::Value(std::nan("")), token);
        return true;
    case '"':
        token.setText(readString());
        return true;
    default:
        if (isDigit(c) || c == '-') {
            token.setLiteral(JSONTokenType::NUMBER, rt::Value(readNumber()));
            return true;
        }
        parseError("Unexpected " + charAt(_current) + " encountered");
    }
    nextChar();
    return true;
}

std::string JSONTokenizer::readString()
{
    // The closing quote is the first one after an even number of backslashes.
    std::size_t quote = _pos;
    for (;;) {
        quote = _jsonString.find('"', quote);
        if (quote == std::string::npos)
            parseError("Unterminated string literal");
        std::size_t backslashes = 0;
        while (quote - backslashes > _pos && _jsonString[quote - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            break;
        ++quote;
    }
    std::string value = unescapeString(std::string_view(_jsonString).substr(_pos, quote - _pos));
    _pos = quote + 1;
    nextChar();
    return value;
}

std::string JSONTokenizer::unescapeString(std::string_view input)
{
    if (_strict) {
        for (char c : input)
            if (static_cast<unsigned char>(c) < 0x20)
                parseError("String contains unescaped control character (0x00-0x1F)");
    }
    std::string result;
    result.reserve(input.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t backslash = input.find('\\', start);
        if (backslash == std::string_view::npos)
            break;
        result.append(input, start, backslash - start);
        start = backslash + 2;
        const char escaped = backslash + 1 < input.size() ? input[backslash + 1] : 0;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            result += escaped;
            break;
        case 'b':
            result += '\b';
            break;
        case 'f':
            result += '\f';
            break;
        case 'n':
            result += '\n';
            break;
        case 'r':
            result += '\r';
            break;
        case 't':
            result += '\t';
            break;
        case 'u': {
            if (start + 4 > input.size())
                parseError("Unexpected end of input.  Expecting 4 hex digits after \\u.");
            for (std::size_t i = start; i < start + 4; ++i)
                if (!isHexDigit(input[i]))
                    parseError("Excepted a hex digit, but found: " + charAt(static_cast<std::size_t>(input.data() - _jsonString.data()) + i));
            std::uint32_t unit = static_cast<std::uint32_t>(hexUnit(input.substr(start, 4)));
            start += 4;
            // Two escapes of a surrogate pair are one character.
            if (unit >= 0xD800 && unit <= 0xDBFF && input.substr(start, 2) == "\\u" && isHexQuad(input.substr(start + 2, 4))) {
                const auto low = static_cast<std::uint32_t>(hexUnit(input.substr(start + 2, 4)));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    const char16_t pair[] = {static_cast<char16_t>(unit), static_cast<char16_t>(low)};
                    result += rt::fromUtf16(std::u16string_view(pair, 2));
                    start += 6;
                    break;
                }
            }
            result += rt::fromCharCode(unit);
            break;
        }
        default:
            // Escapes outside the standard stay as written.
            result += '\\';
            if (backslash + 1 < input.size()) {
                const std::size_t length = utf8Length(static_cast<unsigned char>(escaped));
                result.append(input, backslash + 1, length);
                start = backslash + 1 + length;
            }
            break;
        }
    }
    if (start < input.size())
        result.append(input, start, std::string_view::npos);
    return result;
}

double JSONTokenizer::readNumber()
{
    const std::size_t start = _current;
    auto ch = [this] { return atEnd() ? '\0' : _jsonString[_current]; };
    if (ch() == '-')
        nextChar();
    if (!isDigit(ch()))
        parseError("Expecting a digit");
    if (ch() == '0') {
        nextChar();
        if (isDigit(ch()))
            parseError("A digit cannot immediately follow 0");
    } else {
        while (isDigit(ch()))
            nextChar();
    }
    if (ch() == '.') {
        nextChar();
        if (!isDigit(ch()))
            parseError("Expecting a digit");
        while (isDigit(ch()))
            nextChar();
    }
    if (ch() == 'e' || ch() == 'E') {
        nextChar();
        if (ch() == '+' || ch() == '-')
            nextChar();
        if (!isDigit(ch()))
            parseError("Scientific notation number needs exponent value");
        while (isDigit(ch()))
            nextChar();
    }
    const char* first = _jsonString.data() + start;
    const char* last = _jsonString.data() + _current;
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Too large is an infinity, too small a zero of the number's sign.
        value = std::strtod(std::string(first, last).c_str(), nullptr);
    }
    (void)end;
    if (!std::isfinite(value))
        parseError(std::string("Number ") + (value < 0 ? "-Infinity" : "Infinity") + " is not valid!");
    return value;
}

} // namespace brimble
