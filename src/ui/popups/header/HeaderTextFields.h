#pragma once

#include <memory>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

// What the counters share to put a number into a registered field.
class HeaderTextFields {
public:
    HeaderTextFields() = delete;

    // The locale's grouped form, no fractional digits.
    static std::string formatted(int value);
    // Puts the text in, back at the field's registered y first so that centrings never add up,
    // then fits the field and centres it vertically when fitting did not move it.
    static void showCentred(const std::shared_ptr<rt::TextField>& field, const std::string& text, double homeY);
    // Two digits for 0 to 99: the unit plus 100 without its first character.
    static std::string twoDigits(long long unit);
};

} // namespace brimble
