#pragma once

#include "runtime/values/Value.h"

namespace rt {

// The local-time accessors of a Date, by the original's rules, in the time zone of the process
// (TZ): getHours, getDay (0 Sunday to 6 Saturday), setHours and setMinutes, which keep the other
// fields and return the new time. A NaN time reads as NaN and stays NaN.
double getHours(const Date& date);
double getDay(const Date& date);
double setHours(Date& date, double hours);
double setMinutes(Date& date, double minutes);

} // namespace rt
