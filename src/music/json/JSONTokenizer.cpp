/*
 * Cuts JSON text into tokens, one for each readToken, written into a token that the caller reuses.
 * The state is the index of the current character, the position behind it and a count of attempts
 * to read past the end; nextChar and stepTo change them together, and loc turns them into the
 * position of an error. Once a token is read, the character behind it is the current one. A string
 * without escapes is handed out as a view into the input, any other as a view into one shared
 * buffer that the next such string overwrites.
 */
#include "music/json/JSONTokenizer.h"

#include "music/json/JSONParseError.h"
#include "runtime/values/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brimble {

namespace {

// The length of a character by its first byte: 0xC3, which starts "é", gives 2. A byte that cannot
// start a character counts as 1, so a scan moves on even through malformed text.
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

// The four must already be checked as hex digits, since another character has a negative value.
// "00e9" gives 14 * 16 + 9 = 233.
int hexUnit(std::string_view four)
{
    int unit = 0;
    for (char c : four)
        unit = unit * 16 + rt::hexDigitValue(static_cast<unsigned char>(c));
    return unit;
}

bool isHexQuad(std::string_view s)
{
    // Near the end of the input the caller's substr comes out shorter, and that is no quad.
    if (s.size() != 4)
        return false;
    for (char c : s)
        if (rt::hexDigitValue(static_cast<unsigned char>(c)) < 0)
            return false;
    return true;
}

// A byte of `word` is one of the bytes that end a plain run of string text: the quote, the
// backslash, or a control character. Eight bytes are tested at once; a hit is then found byte by
// byte, so it does not matter which byte the test points at.
bool mayEndPlainText(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // XOR turns each byte that equals the wanted one into zero. Subtracting 1 then borrows and
    // sets the top bit of such a byte, while the mask with the complement drops bytes that had it
    // set already.
    const std::uint64_t quote = word ^ (ones * '"');
    const std::uint64_t backslash = word ^ (ones * '\\');
    const std::uint64_t zeroByte = ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash);
    // The same trick for bytes below 0x20. The complement matters here too: the bytes of UTF-8
    // characters beyond ASCII have their top bit set and must not pass for control characters.
    const std::uint64_t control = (word - ones * 0x20) & ~word;
    return ((zeroByte | control) & highs) != 0;
}

} // namespace

// Keeps a view of the text, not a copy, so the text must outlive the tokenizer and the string
// tokens taken from it.
JSONTokenizer::JSONTokenizer(std::string_view s, bool strict)
    : _strict(strict)
    , _jsonString(s)
    , _current(s.size())
{
    // Makes the first character current. With empty input this is already one attempt past the
    // end, so the error that follows is located at 1.
    nextChar();
}

int JSONTokenizer::loc() const
{
    // A character cut off at the end of the input can put _pos beyond it, since its length comes
    // from its first byte.
    const std::size_t read = std::min(_pos, _jsonString.size());
    // After the input "]" has been read and stepped past, this is one unit plus one attempt, so 2.
    return static_cast<int>(rt::utf16Length(_jsonString.substr(0, read)) + _overrun);
}

char JSONTokenizer::nextChar()
{
    if (_pos >= _jsonString.size()) {
        _current = _jsonString.size();
        // Attempts are counted because they show in error positions: "tru" fails at 4, three
        // characters and one attempt.
        ++_overrun;
        return 0;
    }
    _current = _pos;
    _pos += utf8Length(static_cast<unsigned char>(_jsonString[_pos]));
    return _jsonString[_current];
}

// Jumps to a byte index, which must be the start of a character. Reaching the end counts as one
// attempt, just as it does in nextChar.
void JSONTokenizer::stepTo(std::size_t at)
{
    if (at >= _jsonString.size()) {
        _current = _jsonString.size();
        _pos = std::max(_pos, _jsonString.size());
        ++_overrun;
        return;
    }
    _current = at;
    _pos = at + utf8Length(static_cast<unsigned char>(_jsonString[at]));
}

// Takes the whole character and not one byte, so that a message does not split a UTF-8 sequence.
// Past the end it is empty.
std::string JSONTokenizer::charAt(std::size_t at) const
{
    if (at >= _jsonString.size())
        return {};
    return std::string(_jsonString.substr(at, utf8Length(static_cast<unsigned char>(_jsonString[at]))));
}

void JSONTokenizer::parseError(const std::string& message) const
{
    // The exception gets its own copy of the input, because the text behind the view may be gone
    // by the time it is caught.
    throw JSONParseError(message, loc(), std::string(_jsonString));
}

void JSONTokenizer::fail(const char* message) const
{
    parseError(message);
}

void JSONTokenizer::failAt(const char* prefix, std::size_t at, const char* suffix) const
{
    parseError(prefix + charAt(at) + suffix);
}

void JSONTokenizer::skipWhite()
{
    std::size_t at = _current;
    while (at < _jsonString.size() && isWhiteSpace(_jsonString[at]))
        ++at;
    // Without a move there must be no step: at the end of the input each one would count another
    // attempt and shift the position of a later error.
    if (at != _current)
        stepTo(at);
}

// Skips one comment at most and does nothing unless a slash is current; skipIgnored does the
// repeating.
void JSONTokenizer::skipComments()
{
    if (current() != '/')
        return;
    nextChar();
    const char kind = current();
    if (kind == '/') {
        // The first step leaves the second slash, and the loop then stops on the newline, which is
        // stepped over below. A comment may also end with the input.
        do
            nextChar();
        while (!atEnd() && _jsonString[_current] != '\n');
        if (!atEnd())
            nextChar();
    } else if (kind == '*') {
        nextChar();
        for (;;) {
            if (atEnd())
                fail("Multi-line comment not closed");
            if (_jsonString[_current] == '*') {
                nextChar();
                if (current() == '/') {
                    nextChar();
                    break;
                }
            } else {
                nextChar();
            }
        }
    } else {
        failAt("Unexpected ", _current, " encountered (expecting '/' or '*' )");
    }
}

void JSONTokenizer::skipIgnored()
{
    for (;;) {
        // The sum grows with each step, even one that runs into the end, so an unchanged sum means
        // that neither whitespace nor a comment was found.
        const std::size_t before = _pos + _overrun;
        skipWhite();
        skipComments();
        if (_pos + _overrun == before)
            return;
    }
}

void JSONTokenizer::literal(std::string_view word, int type, JSONToken& token)
{
    // Compares just as many bytes as the word has. What comes directly after it is left to the
    // next token, so "truex" gives true and then fails on the x.
    if (_jsonString.substr(_current, word.size()) == word) {
        stepTo(_current + word.size());
        token.setLiteral(type);
        return;
    }
    failLiteral(word);
}

void JSONTokenizer::failLiteral(std::string_view word)
{
    // The message shows as many whole characters as the word has, or what is left of the input.
    std::string taken = charAt(_current);
    for (std::size_t i = 1; i < word.size(); ++i) {
        // The steps also move the error's position to the last character shown: "Nab" is reported
        // at 3.
        nextChar();
        taken += charAt(_current);
    }
    parseError("Expecting '" + std::string(word) + "' but found " + taken);
}

std::optional<JSONToken> JSONTokenizer::getNextToken()
{
    JSONToken token;
    if (!readToken(token))
        return std::nullopt;
    // The text view may point into the buffer that the next string reuses; the value owns its copy.
    token.value();
    return token;
}

bool JSONTokenizer::readToken(JSONToken& token)
{
    // Whitespace alone is the common case; the full pass is needed only where a comment starts.
    skipWhite();
    if (current() == '/')
        skipIgnored();
    // The token is left untouched here, so after false it still holds the one read before.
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
        literal("true", JSONTokenType::TRUE, token);
        return true;
    case 'f':
        literal("false", JSONTokenType::FALSE, token);
        return true;
    case 'n':
        literal("null", JSONTokenType::NULL_, token);
        return true;
    case 'N':
        literal("NaN", JSONTokenType::NAN_, token);
        return true;
    case '"':
        token.setText(readString());
        return true;
    default:
        if (isDigit(c) || c == '-') {
            token.setNumber(readNumber());
            return true;
        }
        failAt("Unexpected ", _current, " encountered");
    }
    // Just the punctuation cases arrive here, each one byte long; the others have stepped past
    // their token and returned.
    stepTo(_current + 1);
    return true;
}

std::string_view JSONTokenizer::readString()
{
    const char* const begin = _jsonString.data();
    const char* const end = begin + _jsonString.size();
    // The opening quote is current, so _pos is the first byte of the text. Neither index moves
    // until the closing quote is found, which is why errors in a string are reported at its
    // opening quote.
    const char* const first = begin + _pos;
    const char* p = first;
    // Most strings hold no escape and no control character: their text is the input itself.
    for (;;) {
        // Words are tested only while eight bytes are left, so nothing is read past the end. The
        // copy is needed because p may be unaligned.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // A hit says that one of these eight bytes matters, not which one. The code below then
            // steps over plain bytes one at a time.
            if (mayEndPlainText(word))
                break;
            p += 8;
        }
        if (p == end)
            fail("Unterminated string literal");
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            const std::string_view text(first, static_cast<std::size_t>(p - first));
            _pos = static_cast<std::size_t>(p - begin) + 1;
            nextChar();
            return text;
        }
        // A raw control character leaves the quick path only in strict mode, where unescapeString
        // refuses it; otherwise it is ordinary text.
        if (c == '\\' || (c < 0x20 && _strict))
            break;
        ++p;
    }
    // The closing quote is the first one after an even number of backslashes: each backslash
    // takes the byte after it along.
    for (;;) {
        if (p >= end)
            fail("Unterminated string literal");
        if (*p == '"')
            break;
        if (*p == '\\') {
            // The backslash is the last byte, so taking another along would move p past the end.
            if (end - p < 2)
                fail("Unterminated string literal");
            p += 2;
        } else {
            ++p;
        }
    }
    // Unescaping comes before _pos is moved, so that its errors too are located at the opening
    // quote.
    const std::string_view text = unescapeString(std::string_view(first, static_cast<std::size_t>(p - first)));
    _pos = static_cast<std::size_t>(p - begin) + 1;
    nextChar();
    return text;
}

std::string_view JSONTokenizer::unescapeString(std::string_view input)
{
    // This pass runs before any escape is looked at, so a string with both a raw control character
    // and a bad escape fails for the control character.
    if (_strict) {
        for (char c : input)
            if (static_cast<unsigned char>(c) < 0x20)
                fail("String contains unescaped control character (0x00-0x1F)");
    }
    std::string& result = _unescaped;
    result.clear();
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
                fail("Unexpected end of input.  Expecting 4 hex digits after \\u.");
            // The input is a part of _jsonString, so the pointer difference turns an index in it
            // into one in the whole text, as failAt needs.
            for (std::size_t i = start; i < start + 4; ++i)
                if (!isHexDigit(input[i]))
                    failAt("Excepted a hex digit, but found: ",
                        static_cast<std::size_t>(input.data() - _jsonString.data()) + i, "");
            std::uint32_t unit = static_cast<std::uint32_t>(hexUnit(input.substr(start, 4)));
            start += 4;
            // Two escapes of a surrogate pair are one character.
            if (unit >= 0xD800 && unit <= 0xDBFF && input.substr(start, 2) == "\\u"
                && isHexQuad(input.substr(start + 2, 4))) {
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
                // The escaped character may be longer than one byte, so it is copied whole and
                // start is set behind it.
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
    // Every character of a number is one byte, so the scan walks bytes and steps the current
    // character once, to where the number ends (or to where it fails).
    const std::string_view input = _jsonString;
    const std::size_t start = _current;
    std::size_t at = start;
    // Gives NUL past the end, which is no digit, point, sign or exponent letter, so the checks
    // below need no test for the end.
    auto ch = [&] { return at < input.size() ? input[at] : '\0'; };
    // Moves to the offending character before failing, so that the error has its position: "01" is
    // reported at 2.
    auto failHere = [&](const char* message) {
        if (at > _current)
            stepTo(at);
        fail(message);
    };
    const bool negative = ch() == '-';
    if (negative)
        ++at;
    if (!isDigit(ch()))
        failHere("Expecting a digit");
    const std::size_t digitsStart = at;
    // A leading zero stands alone: a point, an exponent or the end of the number may follow, but
    // no further digit.
    if (ch() == '0') {
        ++at;
        if (isDigit(ch()))
            failHere("A digit cannot immediately follow 0");
    } else {
        while (isDigit(ch()))
            ++at;
    }
    const std::size_t digitsEnd = at;
    bool integral = true;
    if (ch() == '.') {
        integral = false;
        ++at;
        if (!isDigit(ch()))
            failHere("Expecting a digit");
        while (isDigit(ch()))
            ++at;
    }
    if (ch() == 'e' || ch() == 'E') {
        // Even 1e2 is not treated as an integer, since the short conversion below reads digits and
        // would ignore the exponent.
        integral = false;
        ++at;
        if (ch() == '+' || ch() == '-')
            ++at;
        if (!isDigit(ch()))
            failHere("Scientific notation number needs exponent value");
        while (isDigit(ch()))
            ++at;
    }
    // Steps before converting, so that a number too large is reported behind its last character:
    // "1e400" at 6.
    stepTo(at);

    // Up to 15 digits an integer is exact in a double, so it needs no general conversion.
    if (integral && digitsEnd - digitsStart <= 15) {
        std::uint64_t magnitude = 0;
        for (std::size_t i = digitsStart; i < digitsEnd; ++i)
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(input[i] - '0');
        const auto value = static_cast<double>(magnitude);
        // The double is negated, not the integer, so "-0" keeps its sign.
        return negative ? -value : value;
    }
    const char* first = input.data() + start;
    const char* last = input.data() + at;
    double value = 0;
    // Leaves value unchanged when the number is out of range, so the zero it started with could
    // not tell too large from too small. strtod can, but it needs the terminated copy, as the view
    // has no NUL at its end.
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Too large is an infinity, too small a zero of the number's sign.
        value = std::strtod(std::string(first, last).c_str(), nullptr);
    }
    (void)end;
    // JSON has no infinity, so 1e400 is refused, while a number too small is kept as what strtod
    // returned.
    if (!std::isfinite(value))
        fail(value < 0 ? "Number -Infinity is not valid!" : "Number Infinity is not valid!");
    return value;
}

} // namespace brimble
