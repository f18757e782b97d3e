#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
class TextField;
class Timer;
}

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
    // A named text field of a registered clip.
    static std::shared_ptr<rt::TextField> field(const std::shared_ptr<rt::MovieClip>& clip, std::string_view name);
};

} // namespace brimble
