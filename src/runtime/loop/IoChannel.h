#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace rt {

class Loop;

// The way back from an I/O worker thread to the script thread. Each I/O object owns one and
// detaches it when it dies, so a worker that finishes late posts into nothing instead of into
// a loop or an object that is gone. Workers hold it by shared pointer.
class IoChannel {
public:
    static std::shared_ptr<IoChannel> create() { return std::make_shared<IoChannel>(); }

    // Script thread: the loop that later posts go to (the current one).
    void attachCurrentLoop();
    void detach();
    // Any thread: runs `fn` on a later turn of the attached loop, in posting order; dropped
    // when detached.
    void post(std::function<void()> fn);

private:
    std::mutex _mutex;
    Loop* _loop {nullptr};
};

} // namespace rt
