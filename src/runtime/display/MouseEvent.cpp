/*
 * Builds, copies and prints mouse events. The constructor takes everything but the stage
 * coordinates, which are set on the finished event, so clone has to carry them over separately.
 */
#include "runtime/display/MouseEvent.h"

#include "runtime/display/InteractiveObject.h"

namespace rt {

MouseEvent::MouseEvent(std::string_view type, bool bubbles, bool cancelable, double lx, double ly,
    std::shared_ptr<InteractiveObject> related, bool ctrl, bool alt, bool shift, bool down, int d)
    : Event(type, bubbles, cancelable)
    , localX(lx)
    , localY(ly)
    , relatedObject(std::move(related))
    , ctrlKey(ctrl)
    , altKey(alt)
    , shiftKey(shift)
    , buttonDown(down)
    , delta(d)
{
}

std::shared_ptr<Event> MouseEvent::clone() const
{
    auto e = std::make_shared<MouseEvent>(
        type(), bubbles(), cancelable(), localX, localY, relatedObject, ctrlKey, altKey, shiftKey, buttonDown, delta);
    // Left out, these would be 0 in the copy, whatever the original held. The related object is
    // shared with the copy, not duplicated.
    e->stageX = stageX;
    e->stageY = stageY;
    return e;
}

std::string MouseEvent::toString() const
{
    // The related object is printed merely as present or null, so printing never calls into it.
    return formatToString("MouseEvent",
        "localX=" + numberText(localX) + " localY=" + numberText(localY) + " stageX=" + numberText(stageX)
            + " stageY=" + numberText(stageY) + " relatedObject=" + (relatedObject ? "[object]" : "null")
            + " ctrlKey=" + (ctrlKey ? "true" : "false") + " altKey=" + (altKey ? "true" : "false")
            + " shiftKey=" + (shiftKey ? "true" : "false") + " buttonDown=" + (buttonDown ? "true" : "false")
            + " delta=" + std::to_string(delta));
}

} // namespace rt
