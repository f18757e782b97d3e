/*
 * Binds the badge's two children, starts it stopped and moves it to one of two labelled frames
 * whenever the range is set, keeping the flag for isHighRange.
 */
#include "MusicCompatibilityButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(MusicCompatibilityButton, "brimble::MusicCompatibilityButton")

MusicCompatibilityButton::MusicCompatibilityButton()
{
    bindChild("compatibility", compatibility);
    bindChild("textfield", textfield);
    stop();
}

void MusicCompatibilityButton::setIsHighRange(bool value)
{
    _isHighRange = value;
    gotoAndStop(value ? "highRange" : "normal");
}

} // namespace brimble
