#include "ui/MusicCompatibilityManager.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

#include <algorithm>
#include <string>

namespace brimble {

bool MusicCompatibilityManager::isHighRange(int number)
{
    return number >= COMPATIBILITY_HIGH_RANGE_THRESHOLD;
}

bool MusicCompatibilityManager::isHighestRange(int number)
{
    return number >= COMPATIBILITY_HIGHEST_RANGE_THRESHOLD;
}

void MusicCompatibilityManager::setCompatibilityNumber(int number, const std::shared_ptr<rt::MovieClip>& movieClip,
    const std::shared_ptr<rt::TextField>& textfield, const std::shared_ptr<rt::TextField>& percentTextfield,
    int paddingInt)
{
    // A percentage from outside is kept to the gauge's 0..100.
    number = std::clamp(number, 0, 100);
    int pad = number == 100 ? paddingInt - 50 : paddingInt;
    std::uint32_t colour = isHighestRange(number) ? HIGHEST_RANGE_COLOR
        : isHighRange(number)                     ? HIGH_RANGE_COLOR
                                                  : NORMAL_RANGE_COLOR;
    if (textfield)
        textfield->setTextColor(colour);
    setCompatibility(number, movieClip, textfield, percentTextfield, pad);
}

void MusicCompatibilityManager::setCompatibilityNumberForDarkBackground(int number,
    const std::shared_ptr<rt::MovieClip>& movieClip, const std::shared_ptr<rt::TextField>& textfield,
    const std::shared_ptr<rt::TextField>& percentTextfield)
{
    number = std::clamp(number, 0, 100);
    if (textfield)
        textfield->setTextColor(isHighestRange(number) ? DARK_HIGH_RANGE_COLOR : DARK_NORMAL_RANGE_COLOR);
    setCompatibility(number, movieClip, textfield, percentTextfield, 0);
}

void MusicCompatibilityManager::setCompatibility(int number, const std::shared_ptr<rt::MovieClip>& movieClip,
    const std::shared_ptr<rt::TextField>& textfield, const std::shared_ptr<rt::TextField>& percentTextfield,
    int paddingInt)
{
    if (movieClip) {
        movieClip->setMouseChildren(false);
        // The gauge has one frame per percent; 0 shows its first.
        movieClip->gotoAndStop(std::max(1, number));
    }
    if (!textfield)
        return;
    textfield->setText(std::to_string(number));
    textfield->setWidth(textfield->textWidth() + 4);
    if (percentTextfield) {
        // The number's left edge is placed for a two-digit figure: a one-digit figure, a digit
        // narrower, starts half a digit further right, so that "5%" stands centred where "50%"
        // does (digits are one width).
        const double shortBy = number < 10 ? textfield->textWidth() * 0.5 : 0;
        textfield->setX(textfield->x() + paddingInt + shortBy);
        percentTextfield->setTextColor(textfield->textColor());
        percentTextfield->setX(textfield->x() + textfield->width() + 1);
    } else {
        textfield->setX(textfield->width() * -0.5 - 6);
    }
}

} // namespace brimble
