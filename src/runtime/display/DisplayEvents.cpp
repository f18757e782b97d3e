/*
 * Wraps event construction and dispatch, so callers need only a target and the event's values.
 */
#include "runtime/display/DisplayEvents.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/TextEvent.h"

namespace rt {

void dispatchPlainEvent(DisplayObject& target, std::string_view type, bool bubbles)
{
    target.dispatchEvent(std::make_shared<Event>(type, bubbles, false));
}

bool dispatchTextEvent(
    DisplayObject& target, std::string_view type, std::string_view text, bool bubbles, bool cancelable)
{
    // The result is inverted: true means dispatchEvent returned false. The text is copied into the
    // event.
    return !target.dispatchEvent(std::make_shared<TextEvent>(type, bubbles, cancelable, std::string(text)));
}

} // namespace rt
