/*
 * Converts between a Date's time in milliseconds and local calendar fields, using the C library's
 * time zone rules. Readers split the time with broken(); setters split it, change one field and
 * join it again with rebuild(), while localTime() only joins. Milliseconds travel beside std::tm,
 * which has no place for them. Failures come out as NaN, or as an empty optional from
 * localFields().
 */
#include "runtime/values/LocalDate.h"

#include <cmath>
#include <ctime>

namespace rt {

namespace {

constexpr double MS_PER_SECOND = 1000;
// The largest distance from time zero, in milliseconds, accepted in either direction; it is
// checked both when splitting and after joining.
constexpr double MAX_TIME = 8.64e15;

// Returns true when the fields were filled in, false for a time that is not finite or is out of
// range.
bool broken(double ms, std::tm& out, double& milliseconds)
{
    if (!std::isfinite(ms) || std::fabs(ms) > MAX_TIME)
        return false;
    // Rounds down, not toward zero, so the milliseconds are never negative: -250 becomes second -1
    // plus 750 ms.
    const double seconds = std::floor(ms / MS_PER_SECOND);
    milliseconds = ms - seconds * MS_PER_SECOND;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return ::localtime_r(&t, &out) != nullptr;
}

// The local fields back to a time; the zone's offset at that local time decides (mktime).
double rebuild(std::tm fields, double milliseconds)
{
    // The fields may carry the summer-time flag of the old time. With -1, mktime works out the
    // flag for the new local time, so setting an hour across a clock change gives that hour.
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1))
        return std::nan("");
    const double ms = static_cast<double>(t) * MS_PER_SECOND + milliseconds;
    return std::fabs(ms) > MAX_TIME ? std::nan("") : ms;
}

// Changes the one field that the member pointer names and stores the result in date as well as
// returning it. An invalid value or date makes the date NaN.
double setField(Date& date, double value, int std::tm::*field)
{
    std::tm fields {};
    double milliseconds = 0;
    if (!std::isfinite(value) || !broken(date.time, fields, milliseconds)) {
        date.time = std::nan("");
        return date.time;
    }
    // Fractions are dropped toward zero. Values outside the field's usual range are left for
    // mktime to carry over: hour 25 becomes 1 o'clock on the next day.
    fields.*field = static_cast<int>(std::trunc(value));
    date.time = rebuild(fields, milliseconds);
    return date.time;
}

} // namespace

double getHours(const Date& date)
{
    std::tm fields {};
    double milliseconds = 0;
    return broken(date.time, fields, milliseconds) ? fields.tm_hour : std::nan("");
}

double getDay(const Date& date)
{
    std::tm fields {};
    double milliseconds = 0;
    return broken(date.time, fields, milliseconds) ? fields.tm_wday : std::nan("");
}

double setHours(Date& date, double hours)
{
    return setField(date, hours, &std::tm::tm_hour);
}

double setMinutes(Date& date, double minutes)
{
    return setField(date, minutes, &std::tm::tm_min);
}

double localTime(
    double year, double month, double day, double hours, double minutes, double seconds, double milliseconds)
{
    // The bound also keeps the casts to int below within range.
    for (double v : {year, month, day, hours, minutes, seconds, milliseconds})
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            return std::nan("");
    // Whole months roll into years here so that mktime never sees a month beyond its int range.
    double wholeMonth = std::trunc(month);
    double years = std::trunc(year) + std::floor(wholeMonth / 12);
    std::tm fields {};
    fields.tm_year = static_cast<int>(years - 1900);
    // The floor keeps the month within 0 to 11 for negative input too: month -1 of 2026 becomes
    // month 11 of 2025, and month 14 becomes month 2 of 2027.
    fields.tm_mon = static_cast<int>(wholeMonth - std::floor(wholeMonth / 12) * 12);
    fields.tm_mday = static_cast<int>(std::trunc(day));
    fields.tm_hour = static_cast<int>(std::trunc(hours));
    fields.tm_min = static_cast<int>(std::trunc(minutes));
    fields.tm_sec = static_cast<int>(std::trunc(seconds));
    return rebuild(fields, std::trunc(milliseconds));
}

double getTimezoneOffset(const Date& date)
{
    std::tm fields {};
    double milliseconds = 0;
    if (!broken(date.time, fields, milliseconds))
        return std::nan("");
    // tm_gmtoff counts seconds east of UTC, hence the sign change: a zone at UTC+1 has 3600 and
    // gives -60. The value is that of the given date, so it follows summer time.
    return -static_cast<double>(fields.tm_gmtoff) / 60;
}

std::optional<LocalFields> localFields(const Date& date)
{
    std::tm fields {};
    double milliseconds = 0;
    if (!broken(date.time, fields, milliseconds))
        return std::nullopt;
    LocalFields out;
    // std::tm counts years from 1900; its month already starts at 0 and is passed on as it is.
    out.year = fields.tm_year + 1900;
    out.month = fields.tm_mon;
    out.day = fields.tm_mday;
    out.hours = fields.tm_hour;
    out.minutes = fields.tm_min;
    out.seconds = fields.tm_sec;
    out.milliseconds = static_cast<int>(milliseconds);
    out.weekday = fields.tm_wday;
    return out;
}

} // namespace rt
