/*
 * Keeps the selected state in _state and treats the frame as a view of it. Only select() and
 * unselect() change both; hover and press move the frame alone. A mouse out can therefore restore
 * the look from _state.
 */
#include "ToggleButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ToggleButton, "brimble::ToggleButton")

ToggleButton::ToggleButton()
{
    addEventListener(rt::MouseEvent::MOUSE_OVER, [this] { onMouseOver(); });
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { onMouseOut(); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { onMouseDown(); });
    addEventListener(rt::MouseEvent::CLICK, [this] { onClick(); });
    stop();
    _state = UNSELECTED;
    bindChild("textfield", textfield);
}

void ToggleButton::select()
{
    _state = SELECTED;
    gotoAndStop("selected");
}

void ToggleButton::unselect()
{
    _state = UNSELECTED;
    gotoAndStop("normal");
}

void ToggleButton::onClick()
{
    // A press has already shown "clicked" by now, so the choice rests on _state and not on the
    // frame.
    if (_state == SELECTED)
        unselect();
    else
        select();
}

void ToggleButton::onMouseDown()
{
    // _state stays as it was: a press that is dragged off brings back the old look.
    gotoAndStop("clicked");
}

void ToggleButton::onMouseOut()
{
    gotoAndStop(_state == SELECTED ? "selected" : "normal");
}

void ToggleButton::onMouseOver()
{
    if (_state != SELECTED) {
        gotoAndStop("clicked");
        return;
    }
    // Only the missing "selectedClicked" label falls back to "clicked": any other failure (of a
    // frame script, say) reaches the caller.
    bool hasLabel = false;
    for (auto& label : currentLabels())
        hasLabel |= label.name == "selectedClicked";
    gotoAndStop(hasLabel ? "selectedClicked" : "clicked");
}

} // namespace brimble
