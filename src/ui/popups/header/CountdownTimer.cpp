/*
 * Supplies the arithmetic, timer control and digit drawing for countdown clocks and keeps no state
 * of its own: the caller owns the timer and the Units. A clock starts with ensureRunning and
 * split, calls countDown and showDigits on each tick, and calls stop once countDown returns true.
 */
#include "ui/popups/header/CountdownTimer.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/HeaderTextFields.h"

#include <cmath>

namespace brimble {

namespace {

// The clocks come from the art of several screens, not every one with every unit.
constexpr std::string_view DIGIT_WHY = "a clock from another screen's art may show fewer units";

} // namespace

void CountdownTimer::ensureRunning(std::shared_ptr<rt::Timer>& timer, std::function<void()> onTick)
{
    // The listener is attached only when the timer is created, so a restart does not make onTick
    // run twice per tick. On a restart the onTick argument is ignored and the first one stays in
    // use.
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

CountdownTimer::Units CountdownTimer::split(std::int64_t remaining, bool withDays)
{
    Units u;
    // An end moment in the past counts as no time left; dividing a negative value would give
    // negative units.
    if (remaining < 1)
        remaining = 0;
    if (withDays) {
        // With days, 90061 gives 1 day and leaves 3661, then 1 hour, 1 minute and 1 second.
        // Without days it gives 25 hours, 1 minute and 1 second.
        u.days = remaining / 86400;
        remaining %= 86400;
    }
    u.hours = remaining / 3600;
    remaining %= 3600;
    u.minutes = remaining / 60;
    u.seconds = remaining % 60;
    return u;
}

bool CountdownTimer::countDown(Units& u, bool withDays)
{
    // Borrowing goes from the smallest unit up, because each borrow can push the next unit below
    // zero: 1 day exactly becomes 0 days 23:59:59.
    if (--u.seconds < 0) {
        u.seconds += 60;
        --u.minutes;
    }
    if (u.minutes < 0) {
        u.minutes += 60;
        --u.hours;
    }
    if (withDays && u.hours < 0) {
        u.hours += 24;
        --u.days;
    }
    // The largest unit has nothing to borrow from, so it goes negative only when every unit in use
    // was already 0. Going from 1 second to 0 therefore still returns false.
    if ((withDays ? u.days : u.hours) >= 0)
        return false;
    u = Units {};
    return true;
}

void CountdownTimer::showDigits(const std::shared_ptr<rt::MovieClip>& clip,
    std::initializer_list<std::pair<const char*, std::int64_t>> digits, double letterSpacing)
{
    // The first listed field supplies the format for all of them, so a clip without it is left
    // untouched even if it has the others. The list must not be empty.
    auto first = Screen::part<rt::TextField>(clip, digits.begin()->first, DIGIT_WHY);
    if (!first)
        return;
    rt::TextFormat format = first->defaultTextFormat();
    format.letterSpacing = letterSpacing;
    for (const auto& [name, unit] : digits) {
        if (auto digit = Screen::part<rt::TextField>(clip, name, DIGIT_WHY)) {
            digit->setVisible(true);
            digit->setDefaultTextFormat(format);
            digit->setText(HeaderTextFields::twoDigits(unit));
            // A count past two digits (a far end date) shrinks to its box rather than being cut.
            UIUtils::autosize(digit);
        }
    }
}

void CountdownTimer::hideDigits(const std::shared_ptr<rt::MovieClip>& clip, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (auto digit = Screen::part<rt::TextField>(clip, name, DIGIT_WHY))
            digit->setVisible(false);
}

} // namespace brimble
