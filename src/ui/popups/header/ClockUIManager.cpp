/*
 * Counts down to an end moment and shows the remaining units in the registered clips. initClock
 * stores the moment and calls sync, which starts the timer and splits the time left into _units.
 * From then on each tick takes one second off _units and redraws, without reading the device clock
 * until the next sync.
 */
#include "ui/popups/header/ClockUIManager.h"

#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/testing/ResetList.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/CountdownTimer.h"

#include <algorithm>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::ClockUIManager", &ClockUIManager::resetForTesting};

void ClockUIManager::initClock(std::int64_t timestamp)
{
    _targetTimestamp = timestamp;
    // Nothing is redrawn here, so clips show the new time from the next tick.
    sync();
}

void ClockUIManager::sync()
{
    CountdownTimer::ensureRunning(_timer, &ClockUIManager::onTick);
    _units = CountdownTimer::split(_targetTimestamp - CountdownTimer::nowSeconds(), true);
}

void ClockUIManager::onTick()
{
    // The end comes one tick after the units reach zero. The timer stops then, but the redraw
    // below still runs and leaves zeros on show.
    if (CountdownTimer::countDown(_units, true)) {
        Logger::info("stopping clock ui manager timer");
        CountdownTimer::stop(_timer);
    }
    updateCountdownUI();
}

void ClockUIManager::updateCountdownUI()
{
    if (!_countdowns)
        return;
    // Loops over a copy, so a clip added or removed during the drawing cannot invalidate the
    // iteration.
    for (const auto& clip : std::vector<std::shared_ptr<rt::MovieClip>>(*_countdowns))
        CountdownTimer::showDigits(clip,
            {{"days", _units.days}, {"hours", _units.hours}, {"minutes", _units.minutes}, {"seconds", _units.seconds}},
            19);
}

void ClockUIManager::registerCountdownUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!value)
        return;
    if (!_countdowns)
        _countdowns.emplace();
    _countdowns->push_back(value);
    const std::pair<const char*, const char*> labels[] = {{"tournamentTextfield", "TOURNAMENT_ENDS"},
        {"daysTextfield", "DAYS_LABEL"}, {"hoursTextfield", "HOURS_LABEL"}, {"minutesTextfield", "MINUTES_LABEL"},
        {"secondsTextfield", "SECONDS_LABEL"}};
    for (const auto& [name, key] : labels)
        if (auto field
            = Screen::part<rt::TextField>(value, name, "a clock from another screen's art may have fewer captions"))
            TranslationManager::setText(field, key);
    // A running clock fills the new clip at once, together with the others. Otherwise the digits
    // stay hidden until a tick's showDigits makes them visible.
    if (running()) {
        updateCountdownUI();
        return;
    }
    CountdownTimer::hideDigits(value, {"days", "hours", "minutes", "seconds"});
}

void ClockUIManager::unRegisterCountdownUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!_countdowns)
        _countdowns.emplace();
    auto it = std::find(_countdowns->begin(), _countdowns->end(), value);
    if (it != _countdowns->end())
        _countdowns->erase(it);
}

bool ClockUIManager::running()
{
    return CountdownTimer::running(_timer);
}

void ClockUIManager::resetForTesting()
{
    CountdownTimer::stop(_timer);
    // With the timer gone, the next sync creates a new one and attaches its listener again.
    _timer.reset();
    _targetTimestamp = 0;
    _units = {};
    _countdowns.reset();
}

} // namespace brimble
