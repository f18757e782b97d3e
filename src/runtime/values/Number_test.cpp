/*
 * Checks the number conversions with tables of inputs and expected results, one test per function
 * or rule. Formatting results are compared as text, and parsing results go through
 * expectSameNumber, which treats NaN and signed zero specially. Each table row is passed as
 * failure text or identified by its value, so a failing row can be found in the output.
 */
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Same number, NaN equal to NaN and -0 told from +0.
void expectSameNumber(double expected, double actual, const char* what)
{
    // NaN compares unequal to itself, so it needs its own check and an early return before the
    // equality test.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
        return;
    }
    EXPECT_EQ(expected, actual) << what;
    // -0 == 0 holds for doubles, so only the sign bit shows whether "-0" kept its sign.
    EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what << " sign";
}

TEST(NumberToString, FollowsEcmaScriptFormatting)
{
    // The rows sit on the borders between layouts: 1e20 against 1e21, and 0.000001 against 1e-7.
    // 9007199254740993 isn't representable and the literal already rounds to 2^53, which is just
    // past the integer shortcut and so exercises the digit layout with no zeros to add.
    struct Case {
        double n;
        const char* text;
    } cases[] = {
        {5, "5"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {0.000001, "0.000001"},
        {0.00001234, "0.00001234"},
        {-0.0, "0"},
        {0.0, "0"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {1.2345e25, "1.2345e+25"},
        {-1e-7, "-1e-7"},
        {4294967295.0, "4294967295"},
        {9007199254740993.0, "9007199254740992"},
        {1234.5678, "1234.5678"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::numberToString(c.n), c.text) << c.text;
}

TEST(NumberToString, Radix)
{
    // Covers a repeated digit, a sign, the highest digit of the largest radix, and zero, for which
    // the digit loop never runs.
    EXPECT_EQ(rt::numberToString(255, 16), "ff");
    EXPECT_EQ(rt::numberToString(-255, 2), "-11111111");
    EXPECT_EQ(rt::numberToString(35, 36), "z");
    EXPECT_EQ(rt::numberToString(0, 2), "0");
    EXPECT_EQ(rt::numberToString(0.5, 2), "0.1");
    // Radix 10 and NaN are handed to the plain overload, so the exponent form appears here as
    // well.
    EXPECT_EQ(rt::numberToString(1e21, 10), "1e+21");
    EXPECT_EQ(rt::numberToString(kNaN, 16), "NaN");
    EXPECT_EQ(rt::numberToString(9007199254740992.0, 16), "20000000000000");
    // 1 and 37 are the nearest values outside the accepted range of 2 to 36.
    EXPECT_THROW(rt::numberToString(1, 1), rt::RangeError);
    EXPECT_THROW(rt::numberToString(1, 37), rt::RangeError);
}

TEST(ToInt32, WrapsAndTruncates)
{
    // Each input is checked against both views of the same 32 bits. 4294967296.5 truncates to
    // exactly 2^32 and wraps to 0, and the largest double is a multiple of 2^32, so it gives 0
    // too.
    struct Case {
        double n;
        std::int32_t i;
        std::uint32_t u;
    } cases[] = {
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {2147483648.0, -2147483647 - 1, 2147483648u},
        {-2147483649.0, 2147483647, 2147483647u},
        {1e20, 1661992960, 1661992960u},
        {-0.5, 0, 0},
        {-1.5, -1, 4294967295u},
        {4294967296.5, 0, 0},
        {4294967295.0, -1, 4294967295u},
        {3.99, 3, 3},
        {-3.99, -3, 4294967293u},
        {1.7976931348623157e308, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::toInt32(c.n), c.i) << c.n;
        EXPECT_EQ(rt::toUint32(c.n), c.u) << c.n;
    }
}

TEST(StringToNumber, NumberOfText)
{
    // The rows around 1e400 and 1e-400 reach the branch of readDecimal that decides between
    // infinity and zero. Those with many zeros show that the position of the first significant
    // digit counts together with the written exponent.
    struct Case {
        const char* text;
        double n;
    } cases[] = {
        {"", 0}, {"   ", 0}, {" 12 ", 12}, {"\t\n12.5e1\r", 125}, {"0x10", 16}, {"0XfF", 255}, {"0x", kNaN},
        {"-0x10", kNaN}, {"12px", kNaN}, {"Infinity", kInf}, {"-Infinity", -kInf}, {"+Infinity", kInf},
        {"infinity", kNaN}, {"inf", kNaN}, {"nan", kNaN}, {"NaN", kNaN}, {".5", 0.5}, {"5.", 5}, {".", kNaN},
        {"-", kNaN}, {"+3", 3}, {"-0", -0.0}, {"1e", kNaN}, {"1e+", kNaN}, {"1e400", kInf}, {"-1e400", -kInf},
        {"1e-400", 0}, {"0.0000001e-400", 0}, {"100000000000000000000000000000e-400", 0},
        {"0.00000000000001e310", 1e296}, {"1 2", kNaN},
        {"\xC2\xA0"
         "7\xE2\x80\x83",
            7}, // no-break space, em space
    };
    for (const auto& c : cases)
        expectSameNumber(c.n, rt::stringToNumber(c.text), c.text);
}

TEST(ParseInt, PartialParses)
{
    // "08" is 8 because there is no octal rule, and "1e3" is 1 because parsing stops at the 'e'.
    // The 30-digit row needs correct rounding, which adding digit by digit in a double may miss.
    struct Case {
        const char* text;
        int radix;
        double n;
    } cases[] = {
        {"  42px", 0, 42},
        {"0x1A", 0, 26},
        {"-0x10", 0, -16},
        {"0x1A", 16, 26},
        {"0x1A", 10, 0},
        {"", 0, kNaN},
        {"abc", 0, kNaN},
        {"abc", 16, 2748},
        {"08", 0, 8},
        {"1e3", 0, 1},
        {"101", 2, 5},
        {"102", 2, 2},
        {"zz", 36, 1295},
        {"ZZ", 36, 1295},
        {"12", 1, kNaN},
        {"12", 37, kNaN},
        {"-", 0, kNaN},
        {"0x", 0, kNaN},
        {"-0", 0, -0.0},
        {"3.9", 0, 3},
        {"123456789012345678901234567890", 0, 123456789012345678901234567890.0},
    };
    for (const auto& c : cases)
        expectSameNumber(c.n, rt::parseInt(c.text, c.radix), c.text);
}

TEST(ParseFloat, LongestDecimalPrefix)
{
    // "0x10" gives 0 because hex isn't recognized and the prefix ends after the zero. "-.e1" has
    // no digit before or after the point, so the exponent can't rescue it.
    struct Case {
        const char* text;
        double n;
    } cases[] = {
        {"3.14abc", 3.14},
        {".5", 0.5},
        {"-.5e2", -50},
        {"Infinityx", kInf},
        {"-Infinity", -kInf},
        {"  1e", 1},
        {"1e+x", 1},
        {"0x10", 0},
        {"", kNaN},
        {"abc", kNaN},
        {".", kNaN},
        {"-.e1", kNaN},
        {"1.2.3", 1.2},
    };
    for (const auto& c : cases)
        expectSameNumber(c.n, rt::parseFloat(c.text), c.text);
}

TEST(ToFixed, RoundsTheExactValueHalfUp)
{
    // 2.5 and 0.5 are exact halves and round away from zero, while 1.45 and 9.995 are stored
    // slightly below the written value and round down. 9.9999 and 99.5 carry into a new leading
    // digit.
    struct Case {
        double n;
        int digits;
        const char* text;
    } cases[] = {
        {1.005, 2, "1.00"}, // 1.005 is slightly below 1.005
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {-2.5, 0, "-3"},
        {1.45, 1, "1.4"},
        {9.995, 2, "9.99"},
        {9.9999, 2, "10.00"},
        {99.5, 0, "100"},
        {0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.0001, 2, "-0.00"},
        {123.456, 0, "123"},
        {1e21, 2, "1e+21"},
        {kNaN, 2, "NaN"},
        {0.1, 20, "0.10000000000000000555"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::toFixed(c.n, c.digits), c.text) << c.text;
    // The nearest values outside the accepted range of 0 to 20.
    EXPECT_THROW(rt::toFixed(1, 21), rt::RangeError);
    EXPECT_THROW(rt::toFixed(1, -1), rt::RangeError);
}

} // namespace
