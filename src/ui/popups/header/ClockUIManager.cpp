#include "ui/popups/header/ClockUIManager.h"

#include "app/log/Logger.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "ui/TranslationManager.h"
#include "ui/popups/header/CountdownTimer.h"
#include "ui/popups/header/HeaderTextFields.h"

#include <algorithm>

namespace brimble {

namespace {
constexpr const char* DIGITS[] = {"days", "hours", "minutes", "seconds"};
}

void ClockUIManager::initClock(std::int64_t timestamp)
{
    _targetTimestamp = timestamp;
    sync();
}

void ClockUIManager::sync()
{
    CountdownTimer::ensureRunning(_timer, &ClockUIManager::onTick);
    std::int64_t remaining = std::max<std::int64_t>(_targetTimestamp - CountdownTimer::nowSeconds(), 0);
    if (remaining < 1)
        remaining = 0;
    _days = remaining / 86400;
    std::int64_t rest = remaining % 86400;
    _hours = rest / 3600;
    rest %= 3600;
    _minutes = rest / 60;
    _seconds = rest % 60;
}

void ClockUIManager::onTick()
{
    if (--_seconds < 0) {
        _seconds += 60;
        --_minutes;
    }
    if (_minutes < 0) {
        _minutes += 60;
        --_hours;
    }
    if (_hours < 0) {
        _hours += 24;
        --_days;
    }
    if (_days < 0) {
        _days = _hours = _minutes = _seconds = 0;
        Logger::info("stopping clock ui manager timer");
        CountdownTimer::stop(_timer);
    }
    updateCountdownUI();
}

void ClockUIManager::updateCountdownUI()
{
    if (!_countdowns)
        return;
    const std::int64_t units[] = {_days, _hours, _minutes, _seconds};
    for (const auto& clip : std::vector<std::shared_ptr<rt::MovieClip>>(*_countdowns)) {
        auto first = CountdownTimer::field(clip, DIGITS[0]);
        if (!first)
            continue;
        rt::TextFormat format = first->defaultTextFormat();
        format.letterSpacing = 19;
        for (int i = 0; i < 4; ++i) {
            if (auto digit = CountdownTimer::field(clip, DIGITS[i])) {
                digit->setVisible(true);
                digit->setDefaultTextFormat(format);
                digit->setText(HeaderTextFields::twoDigits(units[i]));
            }
        }
    }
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
        if (auto field = CountdownTimer::field(value, name))
            TranslationManager::setText(field, key);
    if (running()) {
        updateCountdownUI();
        return;
    }
    for (const char* name : DIGITS)
        if (auto digit = CountdownTimer::field(value, name))
            digit->setVisible(false);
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
    _timer.reset();
    _targetTimestamp = _days = _hours = _minutes = _seconds = 0;
    _countdowns.reset();
}

} // namespace brimble
