/*
 * Binds the three text fields of a section button and keeps it stopped on its frame.
 */
#include "ScrollingButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ScrollingButton, "brimble::ScrollingButton")

ScrollingButton::ScrollingButton()
{
    bindChild("amount", amount);
    bindChild("text", text);
    bindChild("textfield", textfield);
    stop();
}

} // namespace brimble
