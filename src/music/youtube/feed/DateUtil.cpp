/*
 * Turns a feed's UTC stamp into milliseconds since 1970, in two moves: the matched digits are
 * first read as a local time, then shifted by the zone's offset. Text that doesn't match gives no
 * value rather than an error.
 */
#include "music/youtube/feed/DateUtil.h"

#include "runtime/values/LocalDate.h"
#include "runtime/values/RegExp.h"

#include <string>

namespace brimble {

std::optional<double> DateUtil::fromGoogleFormat(std::string_view date)
{
    // Group 2 is the separator, which \2 demands again between month and day. The "i" flag also
    // lets a lower-case "t" or "z" through.
    static const rt::RegExp pattern("(\\d\\d\\d\\d)([- \\/.])(0[1-9]|1[012])\\2(0[1-9]|[12][0-9]|3[01])T([0-2][0-9]):"
                                    "([0-5][0-9]):([0-5][0-9]).([0-9]{3})Z",
        "i");
    auto match = pattern.exec(date);
    if (!match)
        return std::nullopt;
    // Group 2 is skipped by the callers below, and the month counts from 0, so "05" becomes 4.
    auto part = [&](std::size_t i) { return std::stod(*(*match)[i]); };
    rt::Date local(rt::localTime(part(1), part(3) - 1, part(4), part(5), part(6), part(7), part(8)));
    // The stamp names UTC: the local components are moved by that date's own offset.
    const auto fields = rt::localFields(local);
    if (!fields)
        return std::nullopt;
    // In Tokyo the offset is -540: 12:30 read as local becomes minute 30 + 540 = 570 of hour 12,
    // which is 21:30 there and 12:30 UTC.
    rt::setMinutes(local, fields->minutes - rt::getTimezoneOffset(local));
    return local.time;
}

} // namespace brimble
