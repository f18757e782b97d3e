/*
 * Reads a JSON text by recursive descent and throws JSONError at the first departure from the
 * grammar. The methods of one Reader share a moving pointer, _p: each starts with it on the first
 * character of its construct and leaves it just past the last. The text is checked as UTF-8 before
 * any value is read, then the first character of each value picks the method that reads it, and
 * arrays and objects call back for their contents with a growing depth. JSON::parse comes here
 * when its fast path gives no value, so the verdict and the wording of errors are decided here.
 */
#include "runtime/json/JSONReader.h"

#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace rt {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Four hex digits at p (the caller has checked that they are there); -1 when one is not a digit.
long hex4(const char* p)
{
    long v = 0;
    for (int i = 0; i < 4; ++i) {
        int h = hexDigitValue(p[i]);
        if (h < 0)
            return -1;
        // The digits "00e9" give 0, 0, 14 and then 14 * 16 + 9 = 233. Four digits reach at most
        // 65535, so no valid result can be mistaken for -1.
        v = v * 16 + h;
    }
    return v;
}

// Expects a code point up to 0x10FFFF that is not a surrogate, and checks neither; unicodeEscape
// sees to both. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Borrows the text without copying it, so the text must outlive the Reader. _p is never rewound to
// the start, so one Reader reads one document.
class Reader {
public:
    explicit Reader(std::string_view text)
        : _begin(text.data())
        , _p(text.data())
        , _end(text.data() + text.size())
    {
    }

    Value document()
    {
        skipSpace();
        if (_p == _end)
            fail(_begin == _end ? "the text is empty" : "the text holds only white space");
        // Checked before reading so that every later error can name a position in valid text.
        if (!simdjson::validate_utf8(_begin, static_cast<std::size_t>(_end - _begin)))
            fail("the text is not valid UTF-8");
        // The root stands at depth 0, and a container there counts as level 1.
        Value v = value(0);
        skipSpace();
        if (_p != _end)
            failHere("unexpected text after the value");
        return v;
    }

private:
    const char* _begin;
    // Stays between _begin and _end. The text need not end in a null, so _p is compared with _end
    // before it is read.
    const char* _p;
    const char* _end;

    [[noreturn]] void fail(const std::string& what) const { throw JSONError("Invalid JSON parse input: " + what); }

    // The position is a byte offset counted from 0: "[1,]" fails with "unexpected character at
    // position 3 (']')".
    [[noreturn]] void failHere(const std::string& what) const
    {
        std::string where = " at position " + std::to_string(_p - _begin);
        if (_p == _end)
            fail(what + where + " (end of text)");
        char c = *_p;
        // Only visible ASCII is quoted; one byte of a longer UTF-8 sequence would make the message
        // itself ill-formed.
        if (c > 0x20 && c < 0x7F)
            fail(what + where + " ('" + std::string(1, c) + "')");
        fail(what + where);
    }

    void skipSpace()
    {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }

    // Does not skip leading space, so callers do that first. depth is the number of containers
    // already open around this value.
    Value value(std::size_t depth)
    {
        if (_p == _end)
            failHere("a value is missing");
        switch (*_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"': {
            std::string s;
            string(s);
            return Value(std::move(s));
        }
        case 't':
            literal("true");
            return Value(true);
        case 'f':
            literal("false");
            return Value(false);
        case 'n':
            literal("null");
            return Value(nullptr);
        default:
            // A number starts with '-' or a digit, so "+1" and ".5" are refused here.
            if (*_p == '-' || isDigit(*_p))
                return number();
            failHere("unexpected character");
        }
    }

    void enter(std::size_t depth) const
    {
        // Exactly maxDepth levels pass and the next one fails, which bounds the recursion. The
        // check runs before the bracket is consumed, so the error points at it.
        if (depth > JSONReader::maxDepth)
            failHere("arrays and objects nested deeper than " + std::to_string(JSONReader::maxDepth) + " levels");
    }

    Value object(std::size_t depth)
    {
        enter(depth);
        ++_p;
        auto obj = Object::create();
        skipSpace();
        if (_p < _end && *_p == '}') {
            ++_p;
            return Value(std::move(obj));
        }
        std::string key;
        for (;;) {
            if (_p == _end || *_p != '"')
                failHere("a member name in double quotes was expected");
            // string() appends, so without this each name would carry the ones before it.
            key.clear();
            string(key);
            skipSpace();
            if (_p == _end || *_p != ':')
                failHere("':' was expected after a member name");
            ++_p;
            skipSpace();
            // A repeated name keeps its first place and takes the last value, as Object::set does.
            obj->set(key, value(depth));
            skipSpace();
            if (_p < _end && *_p == ',') {
                ++_p;
                skipSpace();
                // Back at the top a name is required, so a comma before '}' is an error.
                continue;
            }
            if (_p < _end && *_p == '}') {
                ++_p;
                return Value(std::move(obj));
            }
            failHere("',' or '}' was expected in an object");
        }
    }

    Value array(std::size_t depth)
    {
        enter(depth);
        ++_p;
        auto arr = Array::create();
        skipSpace();
        if (_p < _end && *_p == ']') {
            ++_p;
            return Value(std::move(arr));
        }
        for (;;) {
            arr->items.push_back(value(depth));
            skipSpace();
            if (_p < _end && *_p == ',') {
                ++_p;
                skipSpace();
                continue;
            }
            if (_p < _end && *_p == ']') {
                ++_p;
                return Value(std::move(arr));
            }
            failHere("',' or ']' was expected in an array");
        }
    }

    void literal(std::string_view word)
    {
        // The length is compared first so that the view never reaches past the end. What follows
        // the word is left to the caller: in "truex" the 'x' is refused as text after the value.
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            failHere("unexpected character");
        _p += word.size();
    }

    // Appends the unescaped text of the string at _p (on its opening quote) to out.
    void string(std::string& out)
    {
        // Kept so that an unterminated string is reported at its opening quote, not at the end of
        // the text.
        const char* open = _p;
        ++_p;
        for (;;) {
            const char* run = _p;
            // The cast matters where char is signed: bytes of 0x80 and up would be negative and
            // stop the run as if they were control characters.
            while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20)
                ++_p;
            out.append(run, _p);
            if (_p == _end) {
                _p = open;
                failHere("unterminated string");
            }
            if (*_p == '"') {
                ++_p;
                return;
            }
            if (*_p != '\\')
                failHere("control character in a string (it must be escaped)");
            escape(out);
        }
    }

    // _p stays on the backslash until the escape proves good, so errors point there.
    void escape(std::string& out)
    {
        if (_end - _p < 2)
            failHere("bad escape in a string");
        char c = _p[1];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u':
            unicodeEscape(out);
            // unicodeEscape has already moved _p past its digits; the step below would skip two
            // characters more.
            return;
        default:
            failHere("bad escape in a string");
        }
        _p += 2;
    }

    void unicodeEscape(std::string& out)
    {
        long cp = _end - _p >= 6 ? hex4(_p + 2) : -1;
        if (cp < 0)
            failHere("bad \\u escape in a string (four hex digits expected)");
        _p += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // Only looks ahead: _p moves once the second escape proves to be a low surrogate, and
            // -1 falls outside that range.
            long low = (_end - _p >= 6 && _p[0] == '\\' && _p[1] == 'u') ? hex4(_p + 2) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                _p += 6;
                appendUtf8(out,
                    0x10000 + ((static_cast<std::uint32_t>(cp) - 0xD800) << 10)
                        + (static_cast<std::uint32_t>(low) - 0xDC00));
                return;
            }
        }
        // The original's strings were UTF-16 and kept a lone surrogate; ours are UTF-8, which
        // cannot hold one. U+FFFD keeps the text valid, so it can be written, stored and sent
        // on, and leaves a visible mark where the unpaired half stood. Whatever follows a lone
        // high surrogate is read on its own.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        appendUtf8(out, static_cast<std::uint32_t>(cp));
    }

    // Walks the JSON grammar before converting, because from_chars alone would also take forms
    // such as "01" and "1.". The sign is part of the converted range, so "-0" yields negative
    // zero.
    Value number()
    {
        const char* start = _p;
        bool negative = *_p == '-';
        if (negative)
            ++_p;
        if (_p == _end || !isDigit(*_p))
            failHere("bad number (a digit was expected)");
        if (*_p == '0') {
            ++_p;
            if (_p < _end && isDigit(*_p))
                failHere("bad number (a leading zero)");
        } else {
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        if (_p < _end && *_p == '.') {
            ++_p;
            if (_p == _end || !isDigit(*_p))
                failHere("bad number (a digit was expected after '.')");
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-'))
                ++_p;
            if (_p == _end || !isDigit(*_p))
                failHere("bad number (a digit was expected in the exponent)");
            while (_p < _end && isDigit(*_p))
                ++_p;
        }
        double d = 0;
        // On a range error from_chars leaves d untouched and does not say which way the number
        // went, so outOfRange works that out.
        auto [ptr, ec] = std::from_chars(start, _p, d);
        if (ec == std::errc::result_out_of_range)
            d = outOfRange(start, _p, negative);
        else if (ec != std::errc() || ptr != _p)
            failHere("bad number");
        return Value(d);
    }

    // A number too large or too small for a double becomes ±Infinity or ±0, as in ECMAScript.
    static double outOfRange(const char* p, const char* end, bool negative)
    {
        if (negative)
            ++p;
        // The decimal exponent of the first significant digit tells overflow from underflow.
        long long position = 0;
        bool significant = false;
        const char* integer = p;
        while (p < end && isDigit(*p))
            ++p;
        const char* first = integer;
        while (first < p && *first == '0')
            ++first;
        if (first < p) {
            // "123" gives 2, as in 1.23e2.
            position = p - first - 1;
            significant = true;
        }
        if (p < end && *p == '.') {
            const char* fraction = ++p;
            while (p < end && isDigit(*p))
                ++p;
            if (!significant) {
                first = fraction;
                while (first < p && *first == '0')
                    ++first;
                // For "0.00123" two zeros are skipped, giving -3, as in 1.23e-3.
                position = -(first - fraction) - 1;
                significant = first < p;
            }
        }
        if (!significant)
            return negative ? -0.0 : 0.0;
        long long exponent = 0;
        if (p < end) {
            ++p;
            bool negativeExponent = *p == '-';
            if (*p == '+' || *p == '-')
                ++p;
            for (; p < end; ++p)
                exponent = std::min<long long>(exponent * 10 + (*p - '0'), 1'000'000'000);
            if (negativeExponent)
                exponent = -exponent;
        }
        // The number is already known not to fit a double, so the sign of the sum is enough:
        // "1e400" gives 0 + 400 and infinity, "0.001e-400" gives -3 - 400 and zero.
        double magnitude = position + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
};

} // namespace

Value JSONReader::parse(std::string_view text)
{
    return Reader(text).document();
}

} // namespace rt
