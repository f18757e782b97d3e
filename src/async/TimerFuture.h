#pragma once

#include "async/FutureTimer.h"

#include <memory>

namespace brimble {

// The game's entry point to timed futures.
class TimerFuture {
public:
    TimerFuture() = delete;

    // A started FutureTimer of `time` milliseconds.
    static std::shared_ptr<FutureTimer> delay(double time) { return FutureTimer::delay(time); }
};

} // namespace brimble
