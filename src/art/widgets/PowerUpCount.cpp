/*
 * Writes the count, measures it and redraws the pill around it on every setCount.
 */
#include "PowerUpCount.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

#include <string>

namespace brimble {

RT_DISPLAY_CLASS_INFO(PowerUpCount, "brimble::PowerUpCount")

PowerUpCount::PowerUpCount()
{
    bindChild("background", background);
    bindChild("textfield", textfield);
}

void PowerUpCount::symbolConstructed()
{
    requireChild(background != nullptr, "background");
    requireChild(textfield != nullptr, "textfield");
    originalWidth = textfield->width();
}

void PowerUpCount::setCount(std::uint32_t count)
{
    // Off the stage this only traces; the badge is still updated and drawn.
    if (!stage())
        trace("Error: PowerUpCount needs to be on stage before setting the count.");
    textfield->setText(std::to_string(count));
    background->setVisible(false);
    // Measured after the text is set: a text 20 wide gives a field of 24 and a pill of 24 + 26 =
    // 50.
    textfield->setWidth(textfield->textWidth() + 4);
    // Without this, pills of earlier counts would stay under the new one.
    graphics().clear();
    graphics().lineStyle(4, lineStyle, 1, false, "normal", "", "", 3);
    graphics().beginFill(fillColor, 1);
    graphics().drawRoundRect(0, 0, textfield->width() + 26, 52, 52, 52);
    graphics().endFill();
}

} // namespace brimble
