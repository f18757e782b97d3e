/*
 * Drives one shared countdown and draws it on every registered clip. initClock() stores the end
 * moment and sync() derives the remaining units and ensures the timer runs; each onTick() then
 * counts the units down and redraws. All state is static, so every clip shows the same time. Clips
 * may register before or after the clock starts, and are held by shared pointer until
 * unregistered.
 */
#include "ui/popups/header/BestMatchesClockUIManager.h"

#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/testing/ResetList.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/CountdownTimer.h"

#include <algorithm>
#include <utility>

namespace brimble {

namespace {
// Each digit field's unit caption and its text: the digits alone do not say which is which.
constexpr std::pair<const char*, const char*> UNIT_CAPTIONS[] {
    {"hoursTextfield", "HOURS_LABEL"}, {"minutesTextfield", "MINUTES_LABEL"}, {"secondsTextfield", "SECONDS_LABEL"}};
// Given to part() as the reason why a missing caption field is acceptable.
constexpr const char* CAPTION_WHY = "a clock from another screen's art may have no unit captions";

void showCaptions(const std::shared_ptr<rt::MovieClip>& clip, bool visible)
{
    for (const auto& [name, key] : UNIT_CAPTIONS)
        if (auto field = Screen::part<rt::TextField>(clip, name, CAPTION_WHY))
            field->setVisible(visible);
}
} // namespace

// Statics outlive a single test, so their reset is registered here under the class's name.
const rt::testing::ResetOnce resetRegistration {
    "brimble::BestMatchesClockUIManager", &BestMatchesClockUIManager::resetForTesting};

void BestMatchesClockUIManager::initClock(std::int64_t timestamp)
{
    _targetTimestamp = timestamp;
    sync();
}

void BestMatchesClockUIManager::sync()
{
    // Negative means that no end moment is known yet; the timer is then neither started nor
    // stopped.
    if (_targetTimestamp < 0)
        return;
    CountdownTimer::ensureRunning(_timer, &BestMatchesClockUIManager::onTick);
    // Ticks only decrement the units, so calling sync() again corrects any drift against the real
    // time. With an end at 1000 and the present at 940, 60 seconds are split.
    _units = CountdownTimer::split(_targetTimestamp - CountdownTimer::nowSeconds(), false);
}

void BestMatchesClockUIManager::onTick()
{
    // True marks the end of the countdown. The timer stops before the controller is told, so a new
    // countdown begun from that call would not be stopped here.
    if (CountdownTimer::countDown(_units, false)) {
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
    // Iterates over a copy, so a clip registered or unregistered during the redraw cannot
    // invalidate the loop.
    for (const auto& clip : std::vector<std::shared_ptr<rt::MovieClip>>(*_countdowns)) {
        CountdownTimer::showDigits(
            clip, {{"hours", _units.hours}, {"minutes", _units.minutes}, {"seconds", _units.seconds}}, letterSpacing);
        showCaptions(clip, true);
    }
}

void BestMatchesClockUIManager::registerBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!value)
        return;
    if (!_countdowns)
        _countdowns.emplace();
    // Duplicates are not filtered: a clip registered twice counts twice in getCount() and needs
    // two unregister calls.
    _countdowns->push_back(value);
    if (auto field
        = Screen::part<rt::TextField>(value, "description", "a clock from another screen's art may have no caption"))
        TranslationManager::setText(field, "LIST_BESTMATCH_REFRESHED");
    for (const auto& [name, key] : UNIT_CAPTIONS)
        if (auto field = Screen::part<rt::TextField>(value, name, CAPTION_WHY))
            TranslationManager::setText(field, key);
    // A running clock fills the new clip at once instead of leaving it blank until the next tick;
    // the other clips are redrawn with it.
    if (running()) {
        updateBestMatchesClockUI();
        return;
    }
    // The units' captions come with their digits.
    CountdownTimer::hideDigits(value, {"hours", "minutes", "seconds"});
    // The first redraw after the clock starts makes the captions visible again through
    // updateBestMatchesClockUI().
    showCaptions(value, false);
}

void BestMatchesClockUIManager::unRegisterBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value)
{
    if (!_countdowns)
        _countdowns.emplace();
    // Removes the first matching entry only; a clip that was never registered, or null, is
    // ignored.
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
    // These values repeat the initializers in the header and must change along with them.
    _targetTimestamp = -1;
    _units = {};
    letterSpacing = 10;
    _countdowns.reset();
}

} // namespace brimble
