#include "render/Bands.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace brimble {

namespace {

// Set while a thread works on a band: work a band hands out again is done there and then, since
// every thread of the pool may be waiting on the band's own job.
thread_local bool inBand = false;

// The threads and the one job they share. Made on first use and never torn down: a thread
// joined while the process exits could wait on a job no one finishes. A child the game's
// programs fork (the benchmarks' areas, the census's) holds none of its parent's threads: it
// makes a pool of its own.
class Pool {
public:
    static Pool& forThisProcess()
    {
        static Pool* pool = nullptr;
        static pid_t owner = 0;
        if (!pool || owner != ::getpid()) {
            // The parent's pool is left as it lies: in a child its threads are gone and its
            // mutex may be held by one of them.
            pool = new Pool();
            owner = ::getpid();
        }
        return *pool;
    }

    int helpers() const { return _helpers; }

    void run(int bands, const std::function<void(int)>& band)
    {
        std::unique_lock lock(_mutex);
        _band = &band;
        _bands = bands;
        _next = 0;
        _busy = 0;
        _failure = nullptr;
        ++_generation;
        _wake.notify_all();
        // The calling thread takes bands too, until none is left to take.
        takeBands(lock);
        _done.wait(lock, [&] { return _next >= _bands && _busy == 0; });
        _band = nullptr;
        if (auto failure = std::exchange(_failure, nullptr))
            std::rethrow_exception(failure);
    }

private:
    Pool()
    {
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const int count = std::clamp(cores - 1, 0, Bands::MostThreads - 1);
        for (int i = 0; i < count; ++i)
            std::thread([this] { serve(); }).detach();
        _helpers = count;
    }

    void serve()
    {
        std::unique_lock lock(_mutex);
        std::uint64_t seen = _generation;
        for (;;) {
            _wake.wait(lock, [&] { return _generation != seen; });
            seen = _generation;
            takeBands(lock);
        }
    }

    // Holding the lock between bands, never during one.
    void takeBands(std::unique_lock<std::mutex>& lock)
    {
        while (_band && _next < _bands) {
            const int mine = _next++;
            ++_busy;
            const auto* band = _band;
            lock.unlock();
            std::exception_ptr failure;
            inBand = true;
            try {
                (*band)(mine);
            } catch (...) {
                failure = std::current_exception();
            }
            inBand = false;
            lock.lock();
            if (failure && !_failure)
                _failure = failure;
            if (--_busy == 0 && _next >= _bands)
                _done.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    int _helpers {0};
    const std::function<void(int)>* _band {nullptr};
    int _bands {0};
    int _next {0};
    int _busy {0};
    std::uint64_t _generation {0};
    std::exception_ptr _failure;
};

} // namespace

void Bands::run(int count, int least, const std::function<void(int first, int end)>& work)
{
    if (count <= 0)
        return;
    least = std::max(1, least);
    const int most = count / least;
    if (most < 2 || inBand) {
        work(0, count);
        return;
    }
    Pool& pool = Pool::forThisProcess();
    const int bands = std::min(most, pool.helpers() + 1);
    if (bands < 2) {
        work(0, count);
        return;
    }
    pool.run(bands, [&](int band) {
        // Bands of nearly equal size, in order.
        const int first = int(std::int64_t(count) * band / bands);
        const int end = int(std::int64_t(count) * (band + 1) / bands);
        work(first, end);
    });
}

} // namespace brimble
