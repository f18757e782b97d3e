/*
 * Wires the tile's named art children to its fields and drives its look from the mouse alone: over
 * and down both show "clicked", out brings back "normal".
 */
#include "BaseGenreButton.h"

#include "MasteryMeter.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(BaseGenreButton, "brimble::BaseGenreButton")

BaseGenreButton::BaseGenreButton()
{
    bindChild("freeText", freeText);
    bindChild("pic", pic);
    bindChild("sponsorLogo", sponsorLogo);
    bindChild("sponsoredText", sponsoredText);
    bindChild("stars", stars);
    bindChild("text", text);
    // There is no release handler, so a tile released under the pointer stays "clicked" until the
    // pointer leaves it.
    addEventListener(rt::MouseEvent::MOUSE_OVER, [this] { gotoAndStop("clicked"); });
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { gotoAndStop("normal"); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { gotoAndStop("clicked"); });
    stop();
}

} // namespace brimble
