#include "async/FutureTimer.h"

#include <cmath>
#include <limits>

namespace brimble {

FutureTimer::FutureTimer(double time)
    : _time(time)
    , _lastStartTime(std::numeric_limits<double>::quiet_NaN())
{
}

std::shared_ptr<FutureTimer> FutureTimer::delay(double time)
{
    auto t = create(time);
    t->start();
    return t;
}

bool FutureTimer::isRunning() const
{
    return !std::isnan(_lastStartTime) && _pid != 0;
}

void FutureTimer::start()
{
    if (isRunning())
        return;
    _lastStartTime = rt::getTimer();
    // The interval holds the timer, so a timer nobody else keeps still completes.
    auto self = std::static_pointer_cast<FutureTimer>(shared_from_this());
    _pid = rt::setInterval([self] { self->stop(); }, _time);
}

void FutureTimer::stop()
{
    if (!isRunning())
        return;
    auto pid = _pid;
    _lastStartTime = 0;
    _pid = 0;
    // Clearing the interval drops the reference it holds; this call keeps the timer alive.
    auto keepAlive = shared_from_this();
    rt::clearInterval(pid);
    _complete(rt::Value::null());
}

void FutureTimer::pause()
{
    if (!isRunning())
        return;
    double elapsed = rt::getTimer() - _lastStartTime;
    if (elapsed < 0)
        return;
    auto keepAlive = shared_from_this();
    if (elapsed >= _time)
        stop();
    _time -= elapsed;
    if (_pid != 0)
        rt::clearInterval(_pid);
    _lastStartTime = 0;
    _pid = 0;
}

} // namespace brimble
