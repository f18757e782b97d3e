#pragma once

#include <functional>
#include <thread>

namespace brimble {

// Turns SIGINT and SIGTERM into calls of `onSignal` on a thread of its own: the handler only
// writes the signal's number to a pipe (async-signal-safe), and the thread reads it. The owner
// forwards the call to the script thread (Loop::postFromThread). One watch at a time; the
// previous handlers are put back when it is destroyed.
class SignalWatch {
public:
    explicit SignalWatch(std::function<void(int signal)> onSignal);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    void watch();

    std::function<void(int)> _onSignal;
    int _pipe[2] {-1, -1};
    std::thread _thread;
};

} // namespace brimble
