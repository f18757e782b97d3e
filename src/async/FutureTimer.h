#pragma once

#include "async/Future.h"
#include "runtime/loop/Loop.h"

#include <cstdint>
#include <memory>

namespace brimble {

// A future that succeeds with null once `time` milliseconds of the loop's clock have passed while
// it runs. It can be paused (a later start waits for the rest only) and finished early with stop.
// It never fails: callers turn a time-out into a failure with the combinators.
class FutureTimer : public Future<rt::Value> {
public:
    explicit FutureTimer(double time);

    static std::shared_ptr<FutureTimer> create(double time) { return std::make_shared<FutureTimer>(time); }
    // A new timer, started.
    static std::shared_ptr<FutureTimer> delay(double time);

    // Starts waiting for the remaining time. Ignored while the timer runs: restarting would leave
    // the first interval ticking untracked.
    virtual void start();
    // Remembers how much time is left and stops the interval; completes the timer if its time is
    // already up. Only on a running timer.
    virtual void pause();
    // Completes the timer now (early finish, also the tick). Only on a running timer.
    virtual void stop();

    double time() const { return _time; }
    double last_start_time() const { return _lastStartTime; }
    std::uint32_t pid() const { return _pid; }
    bool isRunning() const;

private:
    double _time;
    double _lastStartTime;
    std::uint32_t _pid {0};
};

} // namespace brimble
