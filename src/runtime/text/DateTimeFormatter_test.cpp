/*
 * Checks that dates built from local components come out of a pattern as the expected English
 * text, and that the offset helper follows the zone's summer and winter time. The fixture holds
 * one zone for the length of a test, so building a date and formatting it use the same clock.
 */
#include "runtime/text/DateTimeFormatter.h"

#include "runtime/values/LocalDate.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rt {
namespace {

// Local components are read in a fixed zone west of UTC.
class DateTimeFormatterTest : public ::testing::Test {
protected:
    brimble::testing::ScopedTimeZone zone {"America/New_York"};
};

TEST_F(DateTimeFormatterTest, PatternsSpellEnglishFields)
{
    // Months count from zero, so 6 is July. Hour 20 tells h from H, and the one-digit second shows
    // the zero padding.
    Date date(localTime(2014, 6, 4, 20, 0, 5));
    struct Case {
        const char* pattern;
        const char* expected;
    };
    for (const auto& c : {
             Case {"MMMM dd, h:mm a", "July 04, 8:00 PM"},
             Case {"MMMM dd yyyy", "July 04 2014"},
             Case {"hh:mm:ss", "08:00:05"},
             Case {"H:mm", "20:00"},
             Case {"EEEE d MMM yy", "Friday 4 Jul 14"},
             Case {"'at' h 'o''clock'", "at 8 o'clock"},
         }) {
        DateTimeFormatter formatter("en-US", DateTimeFormatter::LONG, DateTimeFormatter::LONG);
        formatter.setDateTimePattern(c.pattern);
        EXPECT_EQ(formatter.format(date), c.expected) << c.pattern;
    }
    DateTimeFormatter noon("fr-FR");
    noon.setDateTimePattern("h a");
    // On the 12-hour clock both hour 12 and hour 0 print as 12; just the AM or PM part tells them
    // apart.
    EXPECT_EQ(noon.format(Date(localTime(2014, 0, 1, 12))), "12 PM");
    EXPECT_EQ(noon.format(Date(localTime(2014, 0, 1, 0))), "12 AM");
    EXPECT_EQ(noon.format(Date(std::nan(""))), "");
}

TEST_F(DateTimeFormatterTest, LocalComponentsRollOverAndCarryTheirOwnOffset)
{
    DateTimeFormatter formatter("en-US");
    formatter.setDateTimePattern("yyyy-MM-dd HH:mm:ss");
    // Minute 60 carries into the hour, and hour 24 into the next day.
    EXPECT_EQ(formatter.format(Date(localTime(2014, 6, 4, 23, 60, 59))), "2014-07-05 00:00:59");
    EXPECT_EQ(formatter.format(Date(localTime(2014, 12, 1))), "2015-01-01 00:00:00");
    EXPECT_EQ(formatter.format(Date(localTime(2014, -1, 1))), "2013-12-01 00:00:00");
    EXPECT_TRUE(std::isnan(localTime(2014, std::nan(""), 1)));
    // Summer and winter time of one zone.
    EXPECT_EQ(getTimezoneOffset(Date(localTime(2014, 6, 4))), 240);
    EXPECT_EQ(getTimezoneOffset(Date(localTime(2014, 0, 4))), 300);
    Date date(localTime(2013, 4, 1, 12, 30));
    // In May the offset is 240, so the minutes become 30 - 240 = -210. Counted from 12:00 that is
    // 08:30 local time, which is 12:30 UTC.
    setMinutes(date, 30 - getTimezoneOffset(date));
    EXPECT_EQ(date.time, 1367411400000.0); // 2013-05-01T12:30:00Z
}

} // namespace
} // namespace rt
