#pragma once

#include "runtime/values/Value.h"

#include <optional>

namespace rt {

// The local-time accessors of a Date, by the original's rules, in the time zone of the process
// (TZ): getHours, getDay (0 Sunday to 6 Saturday), setHours and setMinutes, which keep the other
// fields and return the new time. A NaN time reads as NaN and stays NaN.
double getHours(const Date& date);
double getDay(const Date& date);
double setHours(Date& date, double hours);
double setMinutes(Date& date, double minutes);

// new Date(year, month, day, hours, minutes, seconds, ms): the time of those local components,
// month 0 to 11; components out of range roll over into the next ones (a minute of 60 is the next
// hour). NaN when a component is not finite or the date is out of range.
double localTime(double year, double month, double day = 1, double hours = 0, double minutes = 0, double seconds = 0,
    double milliseconds = 0);
// Date.getTimezoneOffset: UTC minus local time at that date, in minutes (NaN for a NaN time).
double getTimezoneOffset(const Date& date);

// The local components of a date; none for a NaN time.
struct LocalFields {
    int year {1970};
    int month {0}; // 0 January to 11
    int day {1};
    int hours {0};
    int minutes {0};
    int seconds {0};
    int milliseconds {0};
    int weekday {4}; // 0 Sunday to 6
};
std::optional<LocalFields> localFields(const Date& date);

} // namespace rt
