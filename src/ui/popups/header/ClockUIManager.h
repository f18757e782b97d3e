#pragma once

#include "ui/popups/header/CountdownTimer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

// The weekly tournament clock: counts down, once a second, to the moment the weekly scores are
// reset, and keeps every registered countdown clip showing days, hours, minutes and seconds.
class ClockUIManager {
public:
    ClockUIManager() = delete;

    // The end moment in whole seconds since 1970.
    static void initClock(std::int64_t timestamp);
    // Makes sure the timer runs and recomputes the remaining time from the device clock.
    static void sync();
    static void updateCountdownUI();
    static int getCount() { return _countdowns ? static_cast<int>(_countdowns->size()) : 0; }
    static void registerCountdownUI(const std::shared_ptr<rt::MovieClip>& value);
    static void unRegisterCountdownUI(const std::shared_ptr<rt::MovieClip>& value);

    // Whether the one-second timer runs (the diagnostics and tests read it).
    static bool running();
    // The end moment the clock counts down to.
    static std::int64_t targetTimestamp() { return _targetTimestamp; }
    static void resetForTesting();

private:
    static void onTick();

    static inline std::shared_ptr<rt::Timer> _timer;
    static inline std::int64_t _targetTimestamp {0};
    static inline CountdownTimer::Units _units;
    static inline std::optional<std::vector<std::shared_ptr<rt::MovieClip>>> _countdowns;
};

} // namespace brimble
