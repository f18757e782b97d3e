#pragma once

#include "runtime/values/Value.h"

#include <string>
#include <string_view>

namespace rt {

// The runtime's date formatter. Only "en-US" is carried: the song pages ask for English month and
// day names whatever the device's language. A pattern set with setDateTimePattern overrides the
// styles; its letters are the Unicode date-pattern fields (y M d E h H k K m s S a), a run of one
// letter giving the field's width, text between single quotes taken literally ('' is a quote).
class DateTimeFormatter {
public:
    static constexpr std::string_view LONG = "long";
    static constexpr std::string_view MEDIUM = "medium";
    static constexpr std::string_view SHORT = "short";
    static constexpr std::string_view NONE = "none";

    explicit DateTimeFormatter(
        std::string_view requestedLocaleIDName, std::string_view dateStyle = LONG, std::string_view timeStyle = LONG);

    void setDateTimePattern(std::string_view pattern) { _pattern = pattern; }
    const std::string& getDateTimePattern() const { return _pattern; }
    // The actual locale: always "en-US".
    std::string actualLocaleIDName() const { return "en-US"; }

    // The date's local time through the pattern; the empty text for an invalid date.
    std::string format(const Date& date) const;

private:
    std::string _pattern;
};

} // namespace rt
