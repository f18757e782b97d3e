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

// The best-matches clock: counts down, once a second, to the next refresh of the suggested
// opponents, keeps every registered timer clip showing hours, minutes and seconds, each under its
// unit's caption where the clip has one, and at the end has the best matches fetched again.
class BestMatchesClockUIManager {
public:
    BestMatchesClockUIManager() = delete;

    // The end moment in whole seconds since 1970; a negative one leaves the clock idle.
    static void initClock(std::int64_t timestamp);
    // Once an end moment is known: makes sure the timer runs and recomputes the remaining time.
    static void sync();
    static void updateBestMatchesClockUI();
    // Letter spacing of the digit fields.
    static inline int letterSpacing {10};
    static int getCount() { return _countdowns ? static_cast<int>(_countdowns->size()) : 0; }
    static void registerBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value);
    static void unRegisterBestMatchesClockUI(const std::shared_ptr<rt::MovieClip>& value);

    // Whether the one-second timer runs (the diagnostics and tests read it).
    static bool running();
    static void resetForTesting();

private:
    static void onTick();

    static inline std::shared_ptr<rt::Timer> _timer;
    static inline std::int64_t _targetTimestamp {-1};
    static inline CountdownTimer::Units _units;
    static inline std::optional<std::vector<std::shared_ptr<rt::MovieClip>>> _countdowns;
};

} // namespace brimble
