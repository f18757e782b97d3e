#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/loop/Loop.h"

#include <memory>

namespace rt {

// The original's Timer: after each `delay` ms dispatches "timer", and after `repeatCount` of
// them (0: never) stops and dispatches "timerComplete". A running timer is kept alive by its
// pending tick, as it was in the original; stop() (or the loop's end) lets it go.
class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
public:
    // Throws rt::RangeError for a negative or non-finite delay.
    static std::shared_ptr<Timer> create(double delay, int repeatCount = 0);

    double delay() const { return _delay; }
    // A running timer keeps its current interval; the new delay applies from the next one.
    void setDelay(double delay);
    int repeatCount() const { return _repeatCount; }
    // Takes effect at once: a running timer that already reached the new count stops at its next tick.
    void setRepeatCount(int count) { _repeatCount = count; }
    int currentCount() const { return _currentCount; }
    bool running() const { return _running; }

    void start();
    void stop();
    // Stops and sets currentCount back to 0.
    void reset();

    Timer(double delay, int repeatCount); // use create()

private:
    void schedule();
    void tick();

    double _delay {0};
    int _repeatCount {0};
    int _currentCount {0};
    bool _running {false};
    TimerId _pending {0};
    Loop* _loop {nullptr};
    std::weak_ptr<const void> _loopLifetime;
};

} // namespace rt
