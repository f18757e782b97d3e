#include "live/controller/LiveEventTimeWatcher.h"

#include "live/controller/LiveEventViewController.h"
#include "live/logic/model/LiveEvent.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

#include <cmath>

namespace brimble {

LiveEventTimeWatcher::~LiveEventTimeWatcher()
{
    if (_changeTimer) {
        _changeTimer->removeEventListener(rt::TimerEvent::TIMER, this, &LiveEventTimeWatcher::update);
        _changeTimer->stop();
    }
}

void LiveEventTimeWatcher::setEvent(const std::shared_ptr<LiveEvent>& value)
{
    if (value == _event)
        return;
    _event = value;
    if (_event)
        update();
    else
        dispose();
}

void LiveEventTimeWatcher::dispose()
{
    if (_changeTimer) {
        _changeTimer->removeEventListener(rt::TimerEvent::TIMER, this, &LiveEventTimeWatcher::update);
        _changeTimer->stop();
        _changeTimer.reset();
    }
    _event.reset();
}

double LiveEventTimeWatcher::timerDelay() const
{
    return _changeTimer ? _changeTimer->delay() : NAN;
}

void LiveEventTimeWatcher::update()
{
    if (!_event)
        return;
    // Listeners may drop the event (or this watcher's owner may dispose it) while they run.
    auto event = _event;
    const std::string state = event->getState();
    if (state != _lastState) {
        _lastState = state;
        if (hasEventListener(UPDATE_STATE))
            dispatchEvent(UPDATE_STATE);
        onUpdateState();
    }
    if (hasEventListener(UPDATE_TIME))
        dispatchEvent(UPDATE_TIME);
    onUpdateTime();
    if (_event)
        setTimerDelay(LiveEventViewController::getDisplayUpdateInterval(*event));
}

std::shared_ptr<rt::Timer> LiveEventTimeWatcher::setTimerDelay(double ms)
{
    // A period that is not a positive finite number (an event without times) is read again each second.
    if (!(ms > 0) || !std::isfinite(ms))
        ms = 1000;
    if (_changeTimer) {
        // The new period counts from now, not from the interval that was running.
        _changeTimer->stop();
        _changeTimer->setDelay(ms);
        _changeTimer->start();
    } else {
        _changeTimer = rt::Timer::create(ms, 0);
        _changeTimer->addEventListener(rt::TimerEvent::TIMER, this, &LiveEventTimeWatcher::update);
        _changeTimer->start();
    }
    return _changeTimer;
}

} // namespace brimble
