/*
 * Drives a three-look button off a single flag: setDisable turns the pointer off, and the
 * mouse-out listener reads that same flag back through disable() to choose the resting look.
 */
#include "SendButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(SendButton, "brimble::SendButton")

SendButton::SendButton()
{
    bindChild("textfield", textfield);
    addEventListener(rt::MouseEvent::MOUSE_OVER, [this] { gotoAndStop("clicked"); });
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { gotoAndStop(disable() ? "disabled" : "normal"); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { gotoAndStop("clicked"); });
    stop();
    // With its children out of the pointer's way, the caption cannot be the target in place of the
    // button.
    setMouseChildren(false);
}

void SendButton::setDisable(bool value)
{
    setMouseEnabled(!value);
    gotoAndStop(value ? "disabled" : "normal");
}

} // namespace brimble
