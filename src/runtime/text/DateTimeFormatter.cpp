/*
 * Formats a date as English text by way of a pattern. The constructor picks the pattern from a
 * date style and a time style; format() then walks it, copying quoted text and punctuation and
 * handing each run of one repeated letter to field(), where the length of the run selects the
 * form. A date for which localFields gives no fields becomes an empty string.
 */
#include "runtime/text/DateTimeFormatter.h"

#include "runtime/values/LocalDate.h"

#include <array>

namespace rt {

namespace {

constexpr std::array<std::string_view, 12> MONTHS {"January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> DAYS {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width is a minimum and leaves out the sign: 7 at width 2 is "07", 2024 at width 1 stays
// "2024", and -5 at width 3 is "-005".
std::string padded(int value, std::size_t width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// A style that matches none of the names contributes nothing, and the space is added only between
// two parts that are both present. LONG with SHORT gives "MMMM d, yyyy h:mm a".
std::string pattern(std::string_view dateStyle, std::string_view timeStyle)
{
    std::string date;
    if (dateStyle == DateTimeFormatter::LONG)
        date = "MMMM d, yyyy";
    else if (dateStyle == DateTimeFormatter::MEDIUM)
        date = "MMM d, yyyy";
    else if (dateStyle == DateTimeFormatter::SHORT)
        date = "M/d/yyyy";
    std::string time;
    if (timeStyle == DateTimeFormatter::LONG || timeStyle == DateTimeFormatter::MEDIUM)
        time = "h:mm:ss a";
    else if (timeStyle == DateTimeFormatter::SHORT)
        time = "h:mm a";
    if (!date.empty() && !time.empty())
        return date + " " + time;
    return date + time;
}

std::string field(char letter, std::size_t width, const LocalFields& f)
{
    // On the 12-hour clock both 0 and 12 read as 12, while 13 reads as 1.
    const int hour12 = f.hours % 12 == 0 ? 12 : f.hours % 12;
    switch (letter) {
    case 'y':
        return width == 2 ? padded(f.year % 100, 2) : padded(f.year, width);
    case 'M':
    case 'L':
        if (width >= 4)
            return std::string(MONTHS[static_cast<std::size_t>(f.month)]);
        if (width == 3)
            return std::string(MONTHS[static_cast<std::size_t>(f.month)].substr(0, 3));
        // Months count from zero in the fields, which suits the index into MONTHS, but a printed
        // number needs the 1 added.
        return padded(f.month + 1, width);
    case 'd':
        return padded(f.day, width);
    case 'E':
        if (width >= 4)
            return std::string(DAYS[static_cast<std::size_t>(f.weekday)]);
        return std::string(DAYS[static_cast<std::size_t>(f.weekday)].substr(0, 3));
    case 'h':
        return padded(hour12, width);
    case 'H':
        return padded(f.hours, width);
    case 'k':
        // 'k' counts hours from 1 to 24, so midnight is 24; 'K' below counts from 0 to 11.
        return padded(f.hours == 0 ? 24 : f.hours, width);
    case 'K':
        return padded(f.hours % 12, width);
    case 'm':
        return padded(f.minutes, width);
    case 's':
        return padded(f.seconds, width);
    case 'S':
        // These are the leading digits of the fraction, cut and not rounded: 450 ms at width 1 is
        // "4", and 7 ms at width 2 is "00".
        return padded(f.milliseconds, 3).substr(0, width);
    case 'a':
        return f.hours < 12 ? "AM" : "PM";
    default:
        return std::string(width, letter);
    }
}

bool isPatternLetter(char c)
{
    // Compares ASCII ranges only, so the bytes of a multi-byte UTF-8 character are copied through
    // unchanged.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

DateTimeFormatter::DateTimeFormatter(std::string_view, std::string_view dateStyle, std::string_view timeStyle)
    : _pattern(pattern(dateStyle, timeStyle))
{
}

std::string DateTimeFormatter::format(const Date& date) const
{
    auto fields = localFields(date);
    if (!fields)
        return {};
    std::string out;
    for (std::size_t i = 0; i < _pattern.size();) {
        const char c = _pattern[i];
        if (c == '\'') {
            if (i + 1 < _pattern.size() && _pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; a doubled quote inside is one quote.
            for (++i; i < _pattern.size(); ++i) {
                // The pattern h 'o''clock' at three o'clock gives "3 o'clock": the doubled quote
                // adds one quote and the text goes on.
                if (_pattern[i] != '\'') {
                    out += _pattern[i];
                } else if (i + 1 < _pattern.size() && _pattern[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            // Steps over the closing quote. If there was none, i is already at the end and the
            // outer loop stops.
            ++i;
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // With "M/d/yyyy" and 5 March 2024 the runs are 1, 1 and 4 long, giving "3", "5" and
        // "2024" around the copied slashes: "3/5/2024".
        std::size_t run = i;
        while (run < _pattern.size() && _pattern[run] == c)
            ++run;
        out += field(c, run - i, *fields);
        i = run;
    }
    return out;
}

} // namespace rt
