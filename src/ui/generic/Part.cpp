#include "ui/generic/Part.h"

#include "runtime/loop/Event.h"

namespace brimble {

Part::Part()
{
    // The part hears its own moves only, so the listeners die with it and need no watching.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &Part::stageReached);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Part::stageLeft);
}

Part::~Part() = default;

void Part::stageReached(rt::Event&)
{
    if (_arrived)
        return;
    _arrived = true;
    if (!_hasArrived) {
        _hasArrived = true;
        onFirstArrival();
    }
    onArrive();
}

void Part::stageLeft(rt::Event&)
{
    if (!_arrived)
        return;
    onLeave();
    _subscriptions.release();
    _arrived = false;
}

} // namespace brimble
