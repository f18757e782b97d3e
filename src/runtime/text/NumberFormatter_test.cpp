/*
 * Checks whole-number formatting for known locales, a known language with an odd region, and an
 * unknown language.
 */
#include "runtime/text/NumberFormatter.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(NumberFormatter, GroupsByLocaleWithoutFractionDigits)
{
    struct Case {
        const char* locale;
        double value;
        const char* text;
    };
    // 999.5 lies halfway between two integers; half-even rounding picks the even 1000, which then
    // needs a separator.
    for (const Case& c : {Case {"en-US", 1234567, "1,234,567"}, Case {"de-DE", 1234567, "1.234.567"},
             Case {"ja-JA", 1234567, "1,234,567"}, Case {"en-US", 999.5, "1,000"}, Case {"en-US", -42, "-42"},
             Case {"xx-YY", 1234, "1,234"}}) {
        NumberFormatter formatter(c.locale);
        formatter.setFractionalDigits(0);
        EXPECT_EQ(formatter.formatNumber(c.value), c.text) << c.locale << " " << c.value;
    }
}

} // namespace
} // namespace rt
