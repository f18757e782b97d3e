#include "ui/popups/header/CountdownTimer.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

#include <cmath>

namespace brimble {

void CountdownTimer::ensureRunning(std::shared_ptr<rt::Timer>& timer, std::function<void()> onTick)
{
    if (!timer) {
        timer = rt::Timer::create(1000);
        timer->start();
        timer->addEventListener(rt::TimerEvent::TIMER, [onTick = std::move(onTick)] { onTick(); });
    }
    if (!timer->running())
        timer->start();
}

bool CountdownTimer::running(const std::shared_ptr<rt::Timer>& timer)
{
    return timer && timer->running();
}

void CountdownTimer::stop(std::shared_ptr<rt::Timer>& timer)
{
    if (timer)
        timer->stop();
}

std::int64_t CountdownTimer::nowSeconds()
{
    return static_cast<std::int64_t>(std::floor(rt::now() / 1000));
}

std::shared_ptr<rt::TextField> CountdownTimer::field(const std::shared_ptr<rt::MovieClip>& clip, std::string_view name)
{
    return std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName(name));
}

} // namespace brimble
