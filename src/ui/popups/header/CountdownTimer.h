#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace rt {
class MovieClip;
class TextField;
class Timer;
} // namespace rt

namespace brimble {

// What the countdown clocks share: their one-second timer and the device clock in seconds.
class CountdownTimer {
public:
    CountdownTimer() = delete;

    // Creates and starts the timer on first use (its tick calls onTick), or restarts a stopped one.
    static void ensureRunning(std::shared_ptr<rt::Timer>& timer, std::function<void()> onTick);
    static bool running(const std::shared_ptr<rt::Timer>& timer);
    static void stop(std::shared_ptr<rt::Timer>& timer);
    // The device clock in whole seconds since 1970.
    static std::int64_t nowSeconds();

    // The remaining time broken down; without a days unit the hours are not limited to a day.
    struct Units {
        std::int64_t days {0};
        std::int64_t hours {0};
        std::int64_t minutes {0};
        std::int64_t seconds {0};
    };
    static Units split(std::int64_t remaining, bool withDays);
    // One second less, borrowing from the larger units; true when the countdown is over, which
    // leaves every unit at 0.
    static bool countDown(Units& units, bool withDays);
    // Shows the clip's digit fields with the units in two-digit form, in the first field's format
    // with the given letter spacing.
    static void showDigits(const std::shared_ptr<rt::MovieClip>& clip,
        std::initializer_list<std::pair<const char*, std::int64_t>> digits, double letterSpacing);
    static void hideDigits(const std::shared_ptr<rt::MovieClip>& clip, std::initializer_list<const char*> names);
};

} // namespace brimble
