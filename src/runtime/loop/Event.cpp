/*
 * Holds the parts of an event that need the full dispatcher type or build text. EventDispatcher
 * writes the target, phase and flags directly as a friend; the code here only reads them.
 */
#include "runtime/loop/Event.h"

#include "runtime/loop/EventDispatcher.h"

#include <charconv>
#include <cmath>

namespace rt {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : _type(type)
    , _bubbles(bubbles)
    , _cancelable(cancelable)
{
}

EventDispatcher* Event::target() const
{
    // The locked pointer is gone when this returns, so the result does not keep the dispatcher
    // alive.
    return _target.lock().get();
}

EventDispatcher* Event::currentTarget() const
{
    return _currentTarget.lock().get();
}

std::shared_ptr<Event> Event::clone() const
{
    return std::make_shared<Event>(_type, _bubbles, _cancelable);
}

std::string Event::formatToString(std::string_view className, std::string_view extra) const
{
    std::string text = "[";
    text += className;
    text += " type=\"" + _type + "\" bubbles=" + (_bubbles ? "true" : "false")
        + " cancelable=" + (_cancelable ? "true" : "false") + " eventPhase=" + std::to_string(static_cast<int>(_phase));
    if (!extra.empty()) {
        text += ' ';
        text += extra;
    }
    text += ']';
    return text;
}

std::string Event::numberText(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n > 0 ? "Infinity" : "-Infinity";
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so 32 suffice. Comparing with 0 also turns -0.0 into "0".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n == 0 ? 0.0 : n);
    return std::string(buffer, result.ptr);
}

std::string Event::toString() const
{
    return formatToString("Event");
}

} // namespace rt
