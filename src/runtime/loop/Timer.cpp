#include "runtime/loop/Timer.h"

#include "runtime/loop/TimerEvent.h"

#include <cmath>

namespace rt {

namespace {

void checkDelay(double delay)
{
    if (!(delay >= 0) || !std::isfinite(delay))
        throw RangeError("Error #2066: The Timer delay specified is out of range.", 2066);
}

} // namespace

std::shared_ptr<Timer> Timer::create(double delay, int repeatCount)
{
    return std::make_shared<Timer>(delay, repeatCount);
}

Timer::Timer(double delay, int repeatCount)
    : _delay(delay)
    , _repeatCount(repeatCount)
{
    checkDelay(delay);
}

void Timer::setDelay(double delay)
{
    checkDelay(delay);
    _delay = delay;
}

void Timer::start()
{
    if (_running)
        return;
    _running = true;
    schedule();
}

void Timer::stop()
{
    if (!_running)
        return;
    _running = false;
    // Clearing the pending tick may drop the last reference to this timer.
    std::shared_ptr<Timer> keep = shared_from_this();
    if (_pending && !_loopLifetime.expired())
        _loop->clearTimer(_pending);
    _pending = 0;
}

void Timer::reset()
{
    stop();
    _currentCount = 0;
}

void Timer::schedule()
{
    _loop = &Loop::current();
    _loopLifetime = _loop->lifetime();
    // The pending tick holds the timer, so a running timer lives on without other owners; a
    // delay under a millisecond would never let the clock move on.
    // A timer without an end arms tick after tick for good: nothing that ends by itself.
    auto tick = [timer = shared_from_this()] { timer->tick(); };
    const double delay = std::max(_delay, 1.0);
    _pending = _repeatCount > 0 ? _loop->setTimeout(tick, delay) : _loop->setRecurringTimeout(tick, delay);
}

void Timer::tick()
{
    _pending = 0;
    if (!_running)
        return;
    ++_currentCount;
    bool complete = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (complete) {
        stop();
    } else {
        // Scheduled before the listeners run, so that their stop() or reset() cancels it.
        schedule();
    }
    dispatchEvent(std::make_shared<TimerEvent>(TimerEvent::TIMER));
    if (complete)
        dispatchEvent(std::make_shared<TimerEvent>(TimerEvent::TIMER_COMPLETE));
}

} // namespace rt
