/*
 * Swaps looks under the pointer until a click locks the button on its feedback frame, and reset
 * makes it ready again.
 */
#include "ReportButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ReportButton, "brimble::ReportButton")

ReportButton::ReportButton()
{
    bindChild("checkMark", checkMark);
    bindChild("textfield", textfield);
    setButtonMode(true);
    setMouseChildren(false);
    listenToPointer();
    addEventListener(rt::MouseEvent::CLICK, [this] { onClick(); });
    stop();
}

void ReportButton::listenToPointer()
{
    _pointer[0] = addEventListener(rt::MouseEvent::MOUSE_OVER, [this] { gotoAndStop("clicked"); });
    _pointer[1] = addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { gotoAndStop("normal"); });
    _pointer[2] = addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { gotoAndStop("clicked"); });
}

void ReportButton::reset()
{
    // The old listeners go first, so a reset without a click before it does not double them. The
    // click listener is never removed and needs no renewal.
    for (auto id : _pointer)
        removeEventListener(id);
    listenToPointer();
    setMouseEnabled(true);
    gotoAndStop("normal");
}

void ReportButton::onClick()
{
    setMouseEnabled(false);
    // A pointer leaving the button would otherwise replace the feedback with the normal look.
    for (auto id : _pointer)
        removeEventListener(id);
    gotoAndStop("feedback");
}

} // namespace brimble
