/*
 * Fetches a member of a record as text and reformats date texts. formatted relies on toDate to
 * read the date and gives the raw text back when there is no pattern or no readable date.
 */
#include "logic/vo/BandsInTownAbstractData.h"

#include "runtime/text/DateTimeFormatter.h"
#include "runtime/values/LocalDate.h"
#include "runtime/values/RegExp.h"

namespace brimble {

std::string BandsInTownAbstractData::fromObj(const rt::Value& data, std::string_view index)
{
    const rt::Value value = data.isObject() ? data.get(index) : rt::Value();
    if (value.isNullish())
        return {};
    if (value.isString())
        return value.asString();
    // A nested object carries its text under "$t"; without one the result is empty.
    if (value.isObject()) {
        const rt::Value text = value.get("$t");
        return text.isNullish() ? std::string() : text.toString();
    }
    return value.toString();
}

std::optional<double> BandsInTownAbstractData::toDate(const std::string& dateStr)
{
    static const rt::RegExp pattern("(\\d{4})-(\\d{2})-(\\d{2})(?:T)(\\d{2}):(\\d{2}):(\\d{2})");
    auto match = pattern.exec(dateStr);
    if (!match)
        return std::nullopt;
    // All six groups are mandatory in the pattern, so a match fills each of them.
    auto number = [&](std::size_t i) { return std::stod(*(*match)[i]); };
    // An hour of 24 becomes 23 and a second of 60 becomes 59, so "T24:10:60" is read as 23:10:59;
    // the month is passed counting from 0, May as 4.
    const double hours = *(*match)[4] == "24" ? 23 : number(4);
    const double seconds = *(*match)[6] == "60" ? 59 : number(6);
    return rt::localTime(number(1), number(2) - 1, number(3), hours, number(5), seconds);
}

std::string BandsInTownAbstractData::formatted(const std::string& raw, const std::optional<std::string>& format)
{
    if (!format || format->empty())
        return raw;
    auto time = toDate(raw);
    if (!time)
        return raw;
    rt::DateTimeFormatter formatter("en-US", rt::DateTimeFormatter::LONG, rt::DateTimeFormatter::LONG);
    formatter.setDateTimePattern(*format);
    return formatter.format(rt::Date(*time));
}

} // namespace brimble
