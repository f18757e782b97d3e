#include "ui/popups/header/BestMatchesClockUIManager.h"

#include "app/log/Logger.h"
#include "logic/controller/PvPController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "ui/TranslationManager.h"
#include "ui/popups/header/CountdownTimer.h"
#include "ui/popups/header/HeaderTextFields.h"

#include <algorithm>

namespace brimble {

namespace {
constexpr const char* DIGITS[] = {"hours", "minutes", "seconds"};
}

void BestMatchesClockUIManager::initClock(std::int64_t timestamp)
{
    _targetTimestamp = timestamp;
    sync();
}

void BestMatchesClockUIManager::sync()
{
    if (_targetTimestamp < 0)
        return;
    CountdownTimer::ensureRunning(_timer, &BestMatchesClockUIManager::onTick);
    std::int64_t remaining = std::max<std::int64_t>(_targetTimestamp - CountdownTimer::nowSeconds(), 0);
    _hours = remaining / 3600;
    std::int64_t rest = remaining % 3600;
    _minutes = rest / 60;
    _seconds = rest % 60;
}

void BestMatchesClockUIManager::onTick()
{
    if (--_seconds < 0) {
        _seconds += 60;
        --_minutes;
    }
    if (_minutes < 0) {
        _minutes += 60;
        --_hours;
    }
    bool ended = _hours < 0;
    if (ended) {
        _hours = _minutes = _seconds = 0;
        Logger::info("stopping best match list ui manager timer");
        CountdownTimer::stop(_timer);
        if (PvPController* pvp = PvPController::instance())
            pvp->bestMatchExpired();
    }
    updateBestMatchesClockUI();
}

void BestMatchesClockUIManager::updateBestMatchesClockUI()
{
    if (!_countdowns)
        return;
    const std::int64_t units[] = {_hours, _minutes, _seconds};
    for (const auto& clip : std::vector<std::shared_ptr<rt::MovieClip>>(*_countdowns)) {
        auto first = CountdownTimer::field(clip, DIGITS[0]);
        if (!first)
            continue;
        rt::TextFormat format = first->defaultTextFormat();
        format.letterSpacing = letterSpacing;
        for (int i = 0; i < 3; ++i) {
            if (auto digit = CountdownTimer::field(clip, DIGITS[i])) {
                digit->setVisible(true);
                digit->setDefaultTextFormat(format);
                digit->setText(HeaderTextFields::twoDigits(units[i]));
            }
        }
    }
}

void BestMatchesClockUIManager::registerBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!value)
        return;
    if (!_countdowns)
        _countdowns.emplace();
    _countdowns->push_back(value);
    if (auto field = CountdownTimer::field(value, "description"))
        TranslationManager::setText(field, "LIST_BESTMATCH_REFRESHED");
    if (running()) {
        updateBestMatchesClockUI();
        return;
    }
    for (const char* name : DIGITS)
        if (auto digit = CountdownTimer::field(value, name))
            digit->setVisible(false);
}

void BestMatchesClockUIManager::unRegisterBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!_countdowns)
        _countdowns.emplace();
    auto it = std::find(_countdowns->begin(), _countdowns->end(), value);
    if (it != _countdowns->end())
        _countdowns->erase(it);
}

bool BestMatchesClockUIManager::running()
{
    return CountdownTimer::running(_timer);
}

void BestMatchesClockUIManager::resetForTesting()
{
    CountdownTimer::stop(_timer);
    _timer.reset();
    _targetTimestamp = -1;
    _hours = _minutes = _seconds = 0;
    letterSpacing = 10;
    _countdowns.reset();
}

} // namespace brimble
