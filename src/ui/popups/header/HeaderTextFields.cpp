/*
 * Turns numbers into display text and places text in a field at a given home position.
 */
#include "ui/popups/header/HeaderTextFields.h"

#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"

namespace brimble {

std::string HeaderTextFields::formatted(int value)
{
    return UIUtils::getFormattedNumber(value);
}

void HeaderTextFields::showCentred(const std::shared_ptr<rt::TextField>& field, const std::string& text, double homeY)
{
    field->setText(text);
    field->setY(homeY);
    UIUtils::autosizeAndCenter(field);
    if (field->y() == homeY)
        UIUtils::verticalCenterTextfield(field);
}

std::string HeaderTextFields::twoDigits(long long unit)
{
    // Adding 100 keeps the leading zero: 7 becomes "107" and then "07", and 42 becomes "142" and
    // then "42".
    return std::to_string(unit + 100).substr(1);
}

} // namespace brimble
