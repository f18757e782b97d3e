#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace rt {

using TimerId = std::uint32_t;
using FrameHandlerId = std::uint64_t;

// Where a frame handler runs within one frame tick. Each slot runs its handlers in
// registration order, and the slots run in this order: the enterFrame broadcast to every
// listening display object, then timeline advance and frame scripts, then the exitFrame
// broadcast, then rendering.
enum class FramePhase : std::uint8_t { EnterFrame = 0, FrameScripts = 1, ExitFrame = 2, Render = 3 };

// The one script thread's event loop: clock, timers, next-turn tasks, frame ticks.
//
// Two drivers: the real one follows the system clocks and sleeps until the next deadline,
// frame or posted work; the manual one (for tests) only moves when told to (advance,
// stepFrames, runUntilIdle), so no test reads the wall clock.
//
// Anything that escapes a callback run by the loop (timer, task, frame handler) is caught
// here and reported as the application's "uncaughtError"; the loop goes on.
class Loop {
public:
    enum class Driver : std::uint8_t { Real, Manual };

    // The manual clock's wall-clock start unless a test sets another: 2014-06-01T12:00:00Z.
    static constexpr double DEFAULT_MANUAL_WALL_START = 1401624000000.0;
    static constexpr double DEFAULT_FRAME_RATE = 24;

    explicit Loop(Driver driver = Driver::Real);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop of the script thread. A real loop is created on first use when none is installed.
    static Loop& current();
    // Installs `loop` as the current one (null restores the default) and returns the previous.
    static Loop* install(Loop* loop);

    Driver driver() const { return _driver; }
    // Expires when this loop is destroyed; for objects that may outlive the loop they scheduled on.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

    // Milliseconds since this loop started, on a monotonic clock (fractions kept).
    double elapsed() const;
    // Wall-clock milliseconds since 1970-01-01 UTC.
    double now() const;

    TimerId setTimeout(std::function<void()> fn, double ms);
    TimerId setInterval(std::function<void()> fn, double ms);
    // Clears a timeout or an interval; unknown ids (and 0) are ignored.
    void clearTimer(TimerId id);
    bool hasTimer(TimerId id) const { return _timers.count(id) != 0; }
    // A timeout whose callback arms the next one itself, for good (a tick of a timer without an
    // end): it runs as a timeout does, but pendingTimeouts leaves it out, as it does intervals.
    TimerId setRecurringTimeout(std::function<void()> fn, double ms);
    // A timeout still to run: when it is due (on elapsed()'s clock), how long it was set for, and
    // the type of its callback (a lambda's names the function that armed it).
    struct PendingTimeout {
        double dueAt {0};
        double delay {0};
        const std::type_info* callback {nullptr};
    };
    // The timeouts still to run, intervals and recurring timeouts left out: what ends by itself.
    std::vector<PendingTimeout> pendingTimeouts() const;
    // Runs `fn` on a later turn of this loop, after the current callback returns.
    void postTask(std::function<void()> fn);
    // The only thread-safe entry: workers post their completions here. They run on a later turn
    // of the script thread, in the order posted, and wake the real driver. A worker is handed
    // the Loop& on the script thread when its work is submitted; it never calls current().
    void postFromThread(std::function<void()> fn);
    // Several completions at once, in order, with one wake-up.
    void postFromThread(std::vector<std::function<void()>> fns);

    // Frames per second; 0 stops frame ticks (timers and posted work still run). Negative or
    // non-finite rates count as 0. A change takes effect from now: the next tick comes one new
    // frame interval later.
    void setFrameRate(double fps);
    double frameRate() const { return _frameRate; }
    // Frame ticks run so far.
    std::uint64_t frameCount() const { return _frameCount; }
    FrameHandlerId addFrameHandler(FramePhase phase, std::function<void()> fn);
    // Safe inside a frame tick: a removed handler does not run later in that tick.
    void removeFrameHandler(FrameHandlerId id);

    // Reports an exception that escaped a top-level callback (see UncaughtErrorEvent.h).
    static void reportUncaught(std::exception_ptr error);

    // --- real driver ---
    // Runs until quit() is called.
    void run();
    void quit();
    // Runs for `ms` of wall time (or until quit()), then returns.
    void runFor(double ms);

    // --- both drivers ---
    // Runs posted work (and, with the real driver, due timers and frames) until `done` holds or
    // `wallTimeoutMs` of real time passed. With the manual driver the clock does not move: it
    // waits only for work posted from other threads (completions of network, file and SQL
    // workers). Returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, double wallTimeoutMs = 10000);

    // --- manual driver ---
    // Moves the clock forward by `ms`, running every timer and frame due up to then in time
    // order (timers before a frame due at the same instant), with posted tasks after each.
    void advance(double ms);
    // Advances to each of the next `n` frame ticks (nothing happens at frame rate 0).
    void stepFrames(int n);
    // Runs posted tasks, thread posts and timers already due, until none remain. The clock
    // does not move.
    void runUntilIdle();
    // Moves the manual clock forward without running anything, as if the current callback had
    // spent `ms` working (for code that measures its own time).
    void consume(double ms);
    // Sets the wall-clock time that corresponds to the manual clock's start.
    void setWallClockStart(double msSince1970) { _wallStart = msSince1970; }

private:
    struct TimerEntry {
        std::shared_ptr<std::function<void()>> fn;
        double interval {0};
        bool repeat {false};
        bool recurring {false}; // a timeout that a repeating timer arms again
        double dueAt {0};
        double delay {0};
        std::uint64_t seq {0}; // of the queue entry that is current; older ones are stale
    };
    struct Due {
        double at;
        std::uint64_t seq;
        TimerId id;
        bool operator>(const Due& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct FrameHandler {
        FrameHandlerId id {0};
        FramePhase phase {FramePhase::EnterFrame};
        std::function<void()> fn;
        bool active {true};
    };

    TimerId addTimer(std::function<void()> fn, double ms, bool repeat, bool recurring = false);
    double nextTimerAt();
    double nextFrameAt() const;
    void runTimer();
    void runFrame();
    bool drainTasks();
    void takeThreadPosts();
    bool runDueTimers(double upTo);
    void advanceTo(double target);
    void realTurn(double maxWaitMs);
    void requireManual(const char* what) const;
    static void guarded(const std::function<void()>& fn);
    // Everything but postFromThread belongs to the thread that made the loop; debug builds check.
    void checkThread() const;

    Driver _driver;
    std::thread::id _scriptThread {std::this_thread::get_id()};
    double _manualNow {0};
    double _wallStart {DEFAULT_MANUAL_WALL_START};
    std::int64_t _steadyStartNs {0};

    std::unordered_map<TimerId, TimerEntry> _timers;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> _due;
    TimerId _lastTimerId {0};
    std::uint64_t _seq {0};

    std::deque<std::function<void()>> _tasks;

    std::mutex _threadMutex;
    std::condition_variable _wake;
    std::vector<std::function<void()>> _threadPosts;

    double _frameRate {DEFAULT_FRAME_RATE};
    double _frameBase {0};
    std::uint64_t _framesSinceBase {0};
    std::uint64_t _frameCount {0};
    std::vector<std::shared_ptr<FrameHandler>> _frameHandlers; // sorted by phase, then registration
    FrameHandlerId _lastFrameHandlerId {0};

    std::atomic<bool> _quit {false};
    std::shared_ptr<const int> _lifetime {std::make_shared<const int>(0)};
};

// Free functions on the current loop, named as the original's globals.
int getTimer(); // whole milliseconds since the loop started
double now(); // Date.now(): wall-clock ms since 1970
// UTC minus local time, in minutes, for the given instant (now by default).
int timezoneOffset();
int timezoneOffset(double msSince1970);
// A calendar date in local time: month 0 (January) to 11, day of the month 1 to 31.
struct LocalDate {
    int year {1970};
    int month {0};
    int day {1};
};
// The local date of an instant in seconds since 1970; none for NaN, infinities and instants
// beyond what a Date can hold.
std::optional<LocalDate> localDateFromSeconds(double secondsSince1970);
TimerId setTimeout(std::function<void()> fn, double ms);
TimerId setInterval(std::function<void()> fn, double ms);
void clearTimeout(TimerId id);
void clearInterval(TimerId id);
void postTask(std::function<void()> fn);

} // namespace rt
