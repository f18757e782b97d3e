/*
 * Converts between doubles and script text following ECMAScript's number rules, and wraps doubles
 * to 32-bit integers. The parsers share one path: blanks and a sign are taken off, decimalPrefix
 * decides how much of the text is a literal, and readDecimal turns exactly that part into a value.
 * stringToNumber demands that the literal fill the text, while parseInt and parseFloat accept a
 * leading part. The formatters let std::to_chars produce the digits and then lay them out by hand.
 * Nothing here keeps state between calls.
 */
#include "runtime/values/Number.h"

#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTwoTo32 = 4294967296.0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Letters count on from 10 to 35 in either case. The 99 for other characters is above the largest
// radix, so a caller's comparison with the radix also rejects non-digits.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// Length of the longest prefix of s that is an unsigned StrDecimalLiteral without "Infinity":
// digits [. digits] [e [sign] digits], or . digits [e ...]. Zero when there is none.
std::size_t decimalPrefix(std::string_view s)
{
    std::size_t i = 0;
    std::size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (j < s.size() && isDigit(s[j])) {
            ++j;
            ++fracDigits;
        }
        // The point is consumed only with a digit on at least one side: "5." has length 2 and ".5"
        // has length 2, but "." gives 0.
        if (intDigits > 0 || fracDigits > 0)
            i = j;
    }
    if (intDigits == 0 && fracDigits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < s.size() && isDigit(s[j])) {
            ++j;
            ++expDigits;
        }
        // An exponent without digits is left out of the prefix, so "1e+" yields length 1.
        // parseFloat then reads 1, while stringToNumber sees unread text and returns NaN.
        if (expDigits > 0)
            i = j;
    }
    return i;
}

// Reads a literal already checked by decimalPrefix. from_chars leaves the value untouched when
// it is out of range; the magnitude then follows from where the first significant digit sits.
double readDecimal(std::string_view literal)
{
    double value = 0;
    // from_chars would also take "inf" and "nan" and refuses a leading '+', so callers must pass
    // only text measured by decimalPrefix, with the sign already removed.
    auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec == std::errc())
        return value;
    if (ec != std::errc::result_out_of_range)
        return kNaN;
    // Decimal exponent of the first non-zero digit, relative to the point, plus the written exponent.
    long long position = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    long long leading = 0;
    std::size_t i = 0;
    // Only the sign of the final sum matters, because a value out of range is either huge or tiny.
    // "1e400" gives leading 1 and a sum of 401, so infinity; "0.0000001e-400" gives leading -7 and
    // a sum of -407, so zero.
    for (; i < literal.size() && literal[i] != 'e' && literal[i] != 'E'; ++i) {
        char c = literal[i];
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenSignificant && c != '0') {
            seenSignificant = true;
            leading = seenPoint ? -position - 1 : 0;
        }
        if (seenPoint)
            ++position;
        else if (seenSignificant)
            ++leading;
    }
    if (!seenSignificant)
        return 0;
    long long exponent = 0;
    if (i < literal.size()) {
        ++i;
        bool negative = false;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-'))
            negative = literal[i++] == '-';
        for (; i < literal.size(); ++i) {
            // Digits stop being added once the exponent reaches a thousand million, so an exponent
            // of any length can't overflow the long long.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (literal[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    return leading + exponent > 0 ? kInfinity : 0.0;
}

} // namespace

std::string numberToString(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (n == 0)
        return "0";
    if (std::isinf(n))
        return n < 0 ? "-Infinity" : "Infinity";

    // Integers below 2^53 (ids, scores, counts: most numbers the game prints) are their digits.
    if (std::fabs(n) < 9007199254740992.0 && n == std::trunc(n)) {
        std::array<char, 24> buf {};
        auto result = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::int64_t>(n));
        return std::string(buf.data(), result.ptr);
    }

    // Shortest round-tripping digits in scientific form: "-d.ddde-XX".
    std::array<char, 64> buf {};
    auto result = std::to_chars(buf.data(), buf.data() + buf.size(), n, std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(result.ptr - buf.data()));

    std::string out;
    std::size_t i = 0;
    if (sci[0] == '-') {
        out.push_back('-');
        i = 1;
    }
    // Shortest round-tripping form needs at most 17 significant digits for a double, so 24 places
    // are enough.
    std::array<char, 24> digitBuf {};
    std::size_t k = 0;
    std::size_t ePos = sci.find('e');
    for (; i < ePos; ++i) {
        if (sci[i] != '.')
            digitBuf[k++] = sci[i];
    }
    std::string_view digits(digitBuf.data(), k);
    int exponent = 0;
    // to_chars writes the exponent with a sign, but from_chars rejects '+', so that character is
    // stepped over. A '-' is left in place for it to read.
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

    // ECMAScript: k digits, the value is 0.digits × 10^point.
    int point = exponent + 1;
    int digitCount = static_cast<int>(k);
    // Whole numbers up to 21 digits are padded with zeros: 1e20 has the digit "1" and point 21, so
    // 20 zeros follow. 1e21 has point 22 and falls through to the exponent form.
    if (digitCount <= point && point <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(point - digitCount), '0');
    } else if (0 < point && point <= 21) {
        // The point falls inside the digits: 1234.5678 has point 4, giving "1234", "." and "5678".
        out += digits.substr(0, static_cast<std::size_t>(point));
        out.push_back('.');
        out += digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        // Small values keep plain notation down to 0.000001, whose point is -5: five zeros go
        // between "0." and "1". 1e-7 has point -6 and takes the exponent form.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out.push_back('e');
        out.push_back(point - 1 < 0 ? '-' : '+');
        out += std::to_string(std::abs(point - 1));
    }
    return out;
}

std::string numberToString(double n, int radix)
{
    if (radix < 2 || radix > 36)
        throw RangeError("The radix argument must be between 2 and 36; got " + std::to_string(radix) + ".", 1003);
    if (radix == 10 || std::isnan(n) || std::isinf(n))
        return numberToString(n);
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    bool negative = n < 0;
    double magnitude = std::fabs(n);
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;

    std::string intPart;
    if (whole == 0)
        intPart = "0";
    while (whole > 0) {
        // fmod is exact, and so is the division once the remainder is removed.
        double digit = std::fmod(whole, radix);
        // Digits come out lowest first, hence the reversed append below. For 255 in radix 16, the
        // remainder 15 gives 'f', whole becomes 15, and a second 'f' ends the loop.
        intPart.push_back(kDigits[static_cast<std::size_t>(digit)]);
        whole = (whole - digit) / radix;
    }
    std::string out = negative ? "-" : "";
    out.append(intPart.rbegin(), intPart.rend());
    if (fraction > 0) {
        out.push_back('.');
        // Enough digits to carry a double's 52 fraction bits in base 2; fewer in larger radices.
        for (int i = 0; i < 52 && fraction > 0; ++i) {
            // Each multiplication moves the next digit in front of the point: 0.5 in radix 2
            // becomes 1, which writes "1" and leaves 0, so the text is "0.1".
            fraction *= radix;
            double digit = std::floor(fraction);
            out.push_back(kDigits[static_cast<std::size_t>(digit)]);
            fraction -= digit;
        }
    }
    return out;
}

std::uint32_t toUint32(double n)
{
    if (!std::isfinite(n))
        return 0;
    double wrapped = std::fmod(std::trunc(n), kTwoTo32);
    // fmod keeps the sign of its first operand, so negative input needs one shift up: -1.5
    // truncates to -1 and becomes 4294967295.
    if (wrapped < 0)
        wrapped += kTwoTo32;
    // wrapped is an integer in [0, 2^32): the conversion is exact and defined.
    return static_cast<std::uint32_t>(wrapped);
}

std::int32_t toInt32(double n)
{
    // The same 32 bits read as signed: 2147483648 becomes -2147483648, and 4294967295 becomes -1.
    return static_cast<std::int32_t>(toUint32(n));
}

double stringToNumber(std::string_view text)
{
    std::string_view s = trimmedView(text);
    if (s.empty())
        return 0;
    // Tested before the sign is removed, so a signed hex text such as "-0x10" reaches the decimal
    // branch and gives NaN. A bare "0x" is too short for this test and ends the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            int d = digitValue(s[i]);
            if (d >= 16)
                return kNaN;
            value = value * 16 + d;
        }
        return value;
    }
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double value;
    if (s == "Infinity") {
        value = kInfinity;
    } else {
        std::size_t length = decimalPrefix(s);
        // The literal must reach the end of the trimmed text: "12px" has a prefix of 2 out of 4
        // characters and is NaN.
        if (length == 0 || length != s.size())
            return kNaN;
        value = readDecimal(s);
    }
    // Negating the double, not an integer, is what makes "-0" yield -0.
    return negative ? -value : value;
}

double parseInt(std::string_view text, int radix)
{
    std::string_view s = trimStartView(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    bool stripPrefix = true;
    if (radix != 0) {
        if (radix < 2 || radix > 36)
            return kNaN;
        // An explicit radix other than 16 keeps "0x" as text, so "0x1A" in radix 10 stops at the
        // 'x' and gives 0.
        stripPrefix = radix == 16;
    } else {
        radix = 10;
    }
    if (stripPrefix && s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        radix = 16;
    }
    std::size_t end = 0;
    while (end < s.size() && digitValue(s[end]) < radix)
        ++end;
    // Covers empty text, a lone sign and a bare "0x", whose prefix has been removed by now.
    if (end == 0)
        return kNaN;
    double value = 0;
    if (radix == 10) {
        // Correctly rounded, however many digits there are.
        value = readDecimal(s.substr(0, end));
    } else {
        // Accumulates in a double, so long input loses precision instead of overflowing. "zz" in
        // radix 36 is 35 * 36 + 35 = 1295.
        for (std::size_t i = 0; i < end; ++i)
            value = value * radix + digitValue(s[i]);
    }
    return negative ? -value : value;
}

double parseFloat(std::string_view text)
{
    std::string_view s = trimStartView(text);
    bool negative = false;
    std::string_view rest = s;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    double value;
    if (rest.starts_with("Infinity")) {
        value = kInfinity;
    } else {
        // Trailing text is ignored: "1.2.3" has a prefix of 3 characters and gives 1.2.
        std::size_t length = decimalPrefix(rest);
        if (length == 0)
            return kNaN;
        value = readDecimal(rest.substr(0, length));
    }
    return negative ? -value : value;
}

std::string toFixed(double n, int digits)
{
    if (digits < 0 || digits > 20)
        throw RangeError("The precision argument must be between 0 and 20; got " + std::to_string(digits) + ".", 1002);
    if (std::isnan(n))
        return "NaN";
    // Infinities also leave here, which bounds the integer part below at 21 digits.
    if (std::fabs(n) >= 1e21)
        return numberToString(n);

    std::string out;
    if (n < 0)
        out.push_back('-');
    double x = std::fabs(n); // -0 has no sign here
    // The exact decimal expansion of x (a double below 1e21 has at most 1074 fraction digits), then
    // rounding half up by hand: printf would round an exact half to even.
    static constexpr int kExact = 1100;
    // Room for 21 integer digits, the point and 1100 fraction digits: 1122 characters out of 1132.
    std::array<char, kExact + 32> buf {};
    auto result = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, kExact);
    std::string exact(buf.data(), result.ptr);
    std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + static_cast<std::size_t>(digits));
    // The first dropped digit decides alone, since the expansion is exact. It always exists,
    // because digits is at most 20 and 1100 were written.
    bool roundUp = exact[point + 1 + static_cast<std::size_t>(digits)] >= '5';
    if (roundUp) {
        bool carry = true;
        // Adds one at the last kept digit and moves left through nines, passing over the point.
        // For 9.9999 with 2 digits, "9.99" becomes "0.00" with a carry left over, and the inserted
        // '1' makes "10.00".
        for (std::size_t i = kept.size(); carry && i > 0; --i) {
            char& c = kept[i - 1];
            if (c == '.')
                continue;
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                carry = false;
            }
        }
        if (carry)
            kept.insert(kept.begin(), '1');
    }
    if (digits == 0)
        kept.pop_back(); // the point
    out += kept;
    return out;
}

} // namespace rt
