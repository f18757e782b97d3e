#pragma once

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/UncaughtErrorEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace rt::testing {

// A test's own loop: installs a fresh manual loop (clock at 0, wall clock at `wallStart`, 24 fps)
// and a clean application object and desktop device profile; puts the previous loop back and
// cleans up again when it goes out of scope.
class ManualLoop {
public:
    explicit ManualLoop(double wallStart = Loop::DEFAULT_MANUAL_WALL_START)
        : _loop(std::make_unique<Loop>(Loop::Driver::Manual))
    {
        _loop->setWallClockStart(wallStart);
        _previous = Loop::install(_loop.get());
        NativeApplication::resetForTesting();
        Capabilities::resetForTesting();
    }
    ~ManualLoop()
    {
        NativeApplication::resetForTesting();
        Capabilities::resetForTesting();
        _loop.reset(); // while still installed, so what its callbacks release finds it
        Loop::install(_previous);
    }
    ManualLoop(const ManualLoop&) = delete;
    ManualLoop& operator=(const ManualLoop&) = delete;

    Loop& loop() { return *_loop; }
    Loop* operator->() { return _loop.get(); }

    void advance(double ms) { _loop->advance(ms); }
    void stepFrames(int n) { _loop->stepFrames(n); }
    void runUntilIdle() { _loop->runUntilIdle(); }

    // From now on, uncaught errors are recorded here (as "Name: message") instead of printed.
    const std::vector<std::string>& recordUncaughtErrors()
    {
        if (!_recording) {
            _recording = true;
            NativeApplication::instance().uncaughtErrorEvents().addEventListener(
                UncaughtErrorEvent::UNCAUGHT_ERROR, [this](UncaughtErrorEvent& e) {
                    _uncaught.push_back(e.describe());
                    e.preventDefault();
                });
        }
        return _uncaught;
    }

private:
    std::unique_ptr<Loop> _loop;
    Loop* _previous {nullptr};
    bool _recording {false};
    std::vector<std::string> _uncaught;
};

} // namespace rt::testing
