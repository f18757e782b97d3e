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
// a loop or an object that is gone. Workers hold it by shared pointer. A loop that ends while
// channels are still attached to it (an I/O object kept past the program's loop) detaches them.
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
    IoChannel() = default;
    ~IoChannel();
    IoChannel(const IoChannel&) = delete;
    IoChannel& operator=(const IoChannel&) = delete;

    // Script thread: the loop that later posts go to (the current one).
    void attachCurrentLoop();
    void detach();
    // Any thread: runs `fn` on a later turn of the attached loop, in posting order; dropped
    // when detached.
    void post(std::function<void()> fn);
    // Called by a loop as it ends: every channel still attached to it is detached.
    static void detachAll(const Loop* loop);

private:
    std::mutex _mutex;
    Loop* _loop {nullptr};
};

} // namespace rt
