#include "runtime/values/LocalDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace rt {
namespace {

// Runs in a fixed zone with summer time, and puts the previous one back.
class LocalDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        _had = tz != nullptr;
        if (tz)
            _previous = tz;
        ::setenv("TZ", "Europe/Paris", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (_had)
            ::setenv("TZ", _previous.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool _had {false};
    std::string _previous;
};

TEST_F(LocalDateTest, ReadsAndSetsLocalFields)
{
    // 2026-12-23T20:30:15.250Z is a Wednesday, 21:30 in Paris (UTC+1).
    Date date(1798057815250.0);
    EXPECT_EQ(getHours(date), 21);
    EXPECT_EQ(getDay(date), 3);
    setHours(date, 9);
    EXPECT_EQ(date.time, 1798057815250.0 - 12 * 3600000.0);
    setMinutes(date, 5);
    EXPECT_EQ(getHours(date), 9);
    EXPECT_EQ(std::fmod(date.time, 1000), 250);
    // Hours past the day roll over into the next one.
    setHours(date, 25);
    EXPECT_EQ(getHours(date), 1);
    EXPECT_EQ(getDay(date), 4);
}

TEST_F(LocalDateTest, AcrossADaylightSavingChange)
{
    // Saturday 2026-03-28 20:00 in Paris (UTC+1); a day later the clocks run at UTC+2.
    Date date(1774724400000.0);
    EXPECT_EQ(getHours(date), 20);
    date.time += 86400000;
    EXPECT_EQ(getHours(date), 21);
    setHours(date, 20);
    EXPECT_EQ(getHours(date), 20);
    EXPECT_EQ(date.time, 1774724400000.0 + 23 * 3600000.0);
}

TEST_F(LocalDateTest, InvalidTimesStayInvalid)
{
    Date date(std::nan(""));
    EXPECT_TRUE(std::isnan(getHours(date)));
    EXPECT_TRUE(std::isnan(setHours(date, 3)));
    Date valid(0);
    EXPECT_TRUE(std::isnan(setMinutes(valid, std::nan(""))));
}

} // namespace
} // namespace rt
