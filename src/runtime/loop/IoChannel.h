#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

class Loop;

// The way back from an I/O worker thread to the script thread. Each I/O object owns one and
// detaches it when it dies, so a worker that finishes late posts into nothing instead of into
// a loop or an object that is gone. Workers hold it by shared pointer.
class IoChannel : public std::enable_shared_from_this<IoChannel> {
public:
    // Worker thread: while one lives on the thread, its posts (through any channel) are held and
    // handed to their loops together when it ends, each loop woken once, in posting order. A
    // channel detached meanwhile drops what it posted. Batches do not nest.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        friend class IoChannel;
        std::vector<std::pair<std::shared_ptr<IoChannel>, std::function<void()>>> _posts;
    };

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
