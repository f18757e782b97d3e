#include "runtime/values/LocalDate.h"

#include <cmath>
#include <ctime>

namespace rt {

namespace {

constexpr double MS_PER_SECOND = 1000;
constexpr double MAX_TIME = 8.64e15;

bool broken(double ms, std::tm& out, double& milliseconds)
{
    if (!std::isfinite(ms) || std::fabs(ms) > MAX_TIME)
        return false;
    const double seconds = std::floor(ms / MS_PER_SECOND);
    milliseconds = ms - seconds * MS_PER_SECOND;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return ::localtime_r(&t, &out) != nullptr;
}

// The local fields back to a time; the zone's offset at that local time decides (mktime).
double rebuild(std::tm fields, double milliseconds)
{
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1))
        return std::nan("");
    const double ms = static_cast<double>(t) * MS_PER_SECOND + milliseconds;
    return std::fabs(ms) > MAX_TIME ? std::nan("") : ms;
}

double setField(Date& date, double value, int std::tm::*field)
{
    std::tm fields {};
    double milliseconds = 0;
    if (!std::isfinite(value) || !broken(date.time, fields, milliseconds)) {
        date.time = std::nan("");
        return date.time;
    }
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

} // namespace rt
