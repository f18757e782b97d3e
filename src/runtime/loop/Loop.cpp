/*
 * Runs timers, queued tasks and frame handlers one at a time on a single script thread. A real
 * turn drains the tasks, runs the due timers with another drain after each, and then at most one
 * frame. With the manual driver the clock moves only when advanced or consumed; with the real one
 * it follows the steady clock and the loop sleeps between turns. Other threads enter by posting or
 * quitting, which store their change under the thread lock and then wake the sleeper. The free
 * timer and task functions at the end forward to the current loop.
 */
#include "runtime/loop/Loop.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/loop/WaitSource.h"

#include "runtime/values/Error.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rt {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

Loop* g_current = nullptr;
std::unique_ptr<Loop> g_default;

std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Non-finite, negative and NaN delays all mean "as soon as possible".
double sanitizeDelay(double ms)
{
    // Positive infinity becomes 1e15 ms, far off but finite. NaN fails the comparison with 0 and
    // ends as 0, as -5 does.
    return ms > 0 && std::isfinite(ms) ? ms : (ms > 0 ? 1e15 : 0);
}

std::atomic<const WaitSource*> gWaitSource {nullptr};

// One loop at a time waits on the wait source (the others wait as before); posts into it wake
// it through this eventfd. Both are read and written under that loop's own thread-post lock.
std::atomic<const Loop*> gFdWaiter {nullptr};
int fdWaiterWake()
{
    static const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

// With the loop's thread-post lock held: whether a post into it must wake it through the
// eventfd. Not when the script thread posts itself, while it drives the wait source.
bool waitsOnSource(const Loop* loop, std::thread::id scriptThread)
{
    return gFdWaiter.load() == loop && std::this_thread::get_id() != scriptThread;
}

void wakeFdWaiter(bool wake)
{
    if (!wake)
        return;
    std::uint64_t one = 1;
    // Writes add up in the counter, so several posts before the poll cost one wake-up. If the
    // counter is full the write fails, but the descriptor is readable already.
    [[maybe_unused]] auto written = ::write(fdWaiterWake(), &one, sizeof one);
}

// With `lock` (the loop's thread-post lock) held: waits up to `ms` (infinite: no limit) for
// `ready`, on the wait source too when it expects work and no other loop waits on it.
void waitForPosts(const Loop* loop, std::unique_lock<std::mutex>& lock, std::condition_variable& wake, double ms,
    const std::function<bool()>& ready)
{
    if (ready())
        return;
    const WaitSource* source = gWaitSource.load();
    const Loop* none = nullptr;
    int wakeFd = fdWaiterWake();
    // Claims the single waiter slot, which succeeds only if it was null. The claim is made before
    // the lock is released, so a later poster sees it and writes to the eventfd.
    bool onSource = source && wakeFd >= 0 && gFdWaiter.compare_exchange_strong(none, loop);
    if (onSource && !source->watch()) {
        gFdWaiter = nullptr;
        onSource = false;
    }
    if (!onSource) {
        if (std::isfinite(ms))
            wake.wait_for(lock, std::chrono::microseconds(static_cast<std::int64_t>(ms * 1000)), ready);
        else
            wake.wait(lock, ready);
        return;
    }
    // Posters need the lock while this thread polls. A write made before ppoll starts is not lost,
    // since the eventfd stays readable until it is read.
    lock.unlock();
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {source->fd, POLLIN, 0}};
    timespec limit {};
    if (std::isfinite(ms)) {
        auto ns = static_cast<std::int64_t>(std::max(ms, 0.0) * 1e6);
        limit.tv_sec = static_cast<std::time_t>(ns / 1000000000);
        limit.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    ::ppoll(fds, 2, std::isfinite(ms) ? &limit : nullptr, nullptr);
    if (fds[0].revents) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto read = ::read(wakeFd, &count, sizeof count);
    }
    // Has to run unlocked: work done here may post into this same loop, which takes the lock
    // again.
    source->drive();
    lock.lock();
    gFdWaiter = nullptr;
    // The caller checks `ready` again and waits on if it still does not hold.
}

} // namespace

Loop::Loop(Driver driver)
    : _driver(driver)
    , _steadyStartNs(steadyNs())
{
}

void setWaitSource(const WaitSource* source)
{
    gWaitSource = source;
}

Loop::~Loop()
{
    // First of all, so that a worker posting right now finishes into a loop still whole.
    IoChannel::detachAll(this);
    // Callbacks own things (running timers own themselves through theirs) whose destructors may
    // call back into this loop, e.g. to clear their own timer: let them find it empty and whole.
    for (int round = 0; round < 8 && (!_timers.empty() || !_tasks.empty() || !_frameHandlers.empty()); ++round) {
        // Moved into locals, the callbacks are destroyed at the end of the round while the members
        // are already empty. Their destructors may add new entries, hence further rounds, with 8
        // as the limit.
        auto timers = std::move(_timers);
        _timers.clear();
        auto tasks = std::move(_tasks);
        _tasks.clear();
        auto handlers = std::move(_frameHandlers);
        _frameHandlers.clear();
        _due = {};
    }
    {
        std::lock_guard lock(_threadMutex);
        _threadPosts.clear();
    }
    if (g_current == this)
        g_current = nullptr;
}

Loop& Loop::current()
{
    if (g_current)
        return *g_current;
    if (!g_default)
        g_default = std::make_unique<Loop>(Driver::Real);
    return *g_default;
}

Loop* Loop::install(Loop* loop)
{
    Loop* previous = g_current;
    g_current = loop;
    return previous;
}

double Loop::elapsed() const
{
    if (_driver == Driver::Manual)
        return _manualNow;
    return static_cast<double>(steadyNs() - _steadyStartNs) / 1e6;
}

double Loop::now() const
{
    if (_driver == Driver::Manual)
        return _wallStart + _manualNow;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
                                   .count())
        / 1000.0;
}

void Loop::checkThread() const
{
    assert(std::this_thread::get_id() == _scriptThread && "rt::Loop used off its script thread");
}

// _timers holds the truth and _due only a queue of deadlines. Each scheduling gets a fresh seq in
// both, and a queue entry whose id or seq no longer matches is stale.
TimerId Loop::addTimer(std::function<void()> fn, double ms, bool repeat, bool recurring)
{
    checkThread();
    ms = sanitizeDelay(ms);
    // After the counter wraps, this skips 0 and ids still in use, so 0 is never a valid timer.
    do {
        ++_lastTimerId;
    } while (_lastTimerId == 0 || _timers.count(_lastTimerId));
    TimerId id = _lastTimerId;
    TimerEntry entry;
    // Shared so that runTimer can hold the function while the callback clears its own timer.
    entry.fn = std::make_shared<std::function<void()>>(std::move(fn));
    // A repeating timer of 0 ms would never let the clock move on.
    entry.interval = repeat ? std::max(ms, 1.0) : ms;
    entry.repeat = repeat;
    entry.recurring = repeat || recurring;
    // Uses the delay, not the interval: setInterval with 0 ms is first due at once and then every
    // 1 ms.
    entry.dueAt = elapsed() + ms;
    entry.delay = ms;
    entry.seq = ++_seq;
    _due.push({entry.dueAt, entry.seq, id});
    _timers.emplace(id, std::move(entry));
    return id;
}

TimerId Loop::setTimeout(std::function<void()> fn, double ms)
{
    return addTimer(std::move(fn), ms, false);
}

TimerId Loop::setInterval(std::function<void()> fn, double ms)
{
    return addTimer(std::move(fn), ms, true);
}

TimerId Loop::setRecurringTimeout(std::function<void()> fn, double ms)
{
    return addTimer(std::move(fn), ms, false, true);
}

std::vector<Loop::PendingTimeout> Loop::pendingTimeouts() const
{
    std::vector<PendingTimeout> out;
    for (const auto& [id, entry] : _timers) {
        if (!entry.recurring)
            out.push_back({entry.dueAt, entry.delay, &entry.fn->target_type()});
    }
    return out;
}

void Loop::clearTimer(TimerId id)
{
    checkThread();
    _timers.erase(id);
}

void Loop::postTask(std::function<void()> fn)
{
    checkThread();
    _tasks.push_back(std::move(fn));
}

void Loop::postFromThread(std::function<void()> fn)
{
    bool wake;
    {
        std::lock_guard lock(_threadMutex);
        _threadPosts.push_back(std::move(fn));
        // Decided under the lock, where the waiter also claims its slot; the wake itself follows
        // after unlocking.
        wake = waitsOnSource(this, _scriptThread);
    }
    wakeFdWaiter(wake);
    _wake.notify_all();
}

void Loop::postFromThread(std::vector<std::function<void()>> fns)
{
    if (fns.empty())
        return;
    bool wake;
    {
        std::lock_guard lock(_threadMutex);
        for (auto& fn : fns)
            _threadPosts.push_back(std::move(fn));
        wake = waitsOnSource(this, _scriptThread);
    }
    wakeFdWaiter(wake);
    _wake.notify_all();
}

void Loop::setFrameRate(double fps)
{
    checkThread();
    // A rate that is zero, negative or not finite turns frames off. Otherwise the schedule
    // restarts here, so at 50 fps the next frame is due in 20 ms.
    _frameRate = fps > 0 && std::isfinite(fps) ? fps : 0;
    _frameBase = elapsed();
    _framesSinceBase = 0;
}

FrameHandlerId Loop::addFrameHandler(FramePhase phase, std::function<void()> fn)
{
    checkThread();
    auto handler = std::make_shared<FrameHandler>();
    handler->id = ++_lastFrameHandlerId;
    handler->phase = phase;
    handler->fn = std::move(fn);
    // upper_bound lands after handlers of the same phase, which keeps phases ascending and
    // registration order within each.
    auto at = std::upper_bound(_frameHandlers.begin(), _frameHandlers.end(), phase,
        [](FramePhase p, const std::shared_ptr<FrameHandler>& h) { return p < h->phase; });
    _frameHandlers.insert(at, handler);
    return handler->id;
}

// A running frame may still hold the handler in its snapshot, so it is also marked inactive to be
// skipped there.
void Loop::removeFrameHandler(FrameHandlerId id)
{
    auto it = std::find_if(_frameHandlers.begin(), _frameHandlers.end(), [id](const auto& h) { return h->id == id; });
    if (it == _frameHandlers.end())
        return;
    (*it)->active = false;
    _frameHandlers.erase(it);
}

void Loop::guarded(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

double Loop::nextTimerAt()
{
    while (!_due.empty()) {
        const Due& top = _due.top();
        auto it = _timers.find(top.id);
        // A mismatch means the timer was cleared or scheduled anew. When a finite time is
        // returned, the top entry is live, as runTimer expects.
        if (it != _timers.end() && it->second.seq == top.seq)
            return top.at;
        _due.pop();
    }
    return INF;
}

double Loop::nextFrameAt() const
{
    if (_frameRate <= 0)
        return INF;
    // Computed from the base rather than summed up, so rounding does not build up: at 30 fps the
    // third frame is due 100 ms after the base.
    return _frameBase + static_cast<double>(_framesSinceBase + 1) * 1000.0 / _frameRate;
}

void Loop::runTimer()
{
    Due due = _due.top();
    _due.pop();
    auto it = _timers.find(due.id);
    if (it == _timers.end() || it->second.seq != due.seq)
        return;
    std::shared_ptr<std::function<void()>> fn = it->second.fn;
    // Rescheduling comes before the call, so the callback can clear its own repeating timer.
    if (it->second.repeat) {
        // The next tick counts from this one's deadline, so a late tick does not shift the rest;
        // a real loop that fell far behind restarts the count from now rather than bursting.
        double next = due.at + it->second.interval;
        // With a 10 ms interval, a tick due at 100 but run at 137 is next due at 137; the manual
        // driver would give 110.
        if (_driver == Driver::Real)
            next = std::max(next, elapsed());
        it->second.seq = ++_seq;
        it->second.dueAt = next;
        _due.push({next, it->second.seq, due.id});
    } else {
        _timers.erase(it);
    }
    guarded(*fn);
}

void Loop::runFrame()
{
    ++_frameCount;
    ++_framesSinceBase;
    // At 50 fps with a base of 0, the frame due at 20 but run at 45 has already missed 40, so the
    // base becomes 45 and the next is due at 65.
    if (_driver == Driver::Real && nextFrameAt() < elapsed()) {
        // Frames that could not be run in time are skipped, not queued up.
        _frameBase = elapsed();
        _framesSinceBase = 0;
    }
    // Handlers added during the tick wait for the next one; removed ones are skipped.
    std::vector<std::shared_ptr<FrameHandler>> snapshot = _frameHandlers;
    for (const auto& handler : snapshot) {
        if (handler->active)
            guarded(handler->fn);
    }
}

void Loop::takeThreadPosts()
{
    std::vector<std::function<void()>> posts;
    {
        std::lock_guard lock(_threadMutex);
        posts.swap(_threadPosts);
    }
    for (auto& post : posts)
        _tasks.push_back(std::move(post));
}

bool Loop::drainTasks()
{
    bool ran = false;
    for (;;) {
        // Checked before each task, so posts arriving during the drain run in it as well, and a
        // task that keeps posting keeps it going.
        takeThreadPosts();
        if (_tasks.empty())
            return ran;
        std::function<void()> task = std::move(_tasks.front());
        _tasks.pop_front();
        ran = true;
        guarded(task);
    }
}

bool Loop::runDueTimers(double upTo)
{
    bool ran = false;
    // With a repeating timer of 10 ms first due at 10 and upTo 35, the manual driver runs it for
    // 10, 20 and 30 and stops with 40 pending.
    while (nextTimerAt() <= upTo) {
        ran = true;
        runTimer();
        drainTasks();
    }
    return ran;
}

void Loop::requireManual(const char* what) const
{
    if (_driver != Driver::Manual)
        throw IllegalOperationError(std::string("Loop::") + what + " needs the manual driver");
}

void Loop::advanceTo(double target)
{
    checkThread();
    for (;;) {
        drainTasks();
        double timerAt = nextTimerAt();
        double frameAt = nextFrameAt();
        double at = std::min(timerAt, frameAt);
        if (!(at <= target))
            break;
        // Never moves the clock back: after consume() a deadline may already lie in the past.
        _manualNow = std::max(_manualNow, at);
        if (timerAt <= frameAt)
            runTimer();
        else
            runFrame();
    }
    _manualNow = std::max(_manualNow, target);
    drainTasks();
}

void Loop::advance(double ms)
{
    requireManual("advance");
    advanceTo(_manualNow + (ms > 0 && std::isfinite(ms) ? ms : 0));
}

void Loop::stepFrames(int n)
{
    requireManual("stepFrames");
    for (int i = 0; i < n && _frameRate > 0; ++i) {
        std::uint64_t before = _frameCount;
        // A handler may change the rate (and with it the next deadline) while we get there.
        while (_frameCount == before && _frameRate > 0)
            advanceTo(nextFrameAt());
    }
}

void Loop::runUntilIdle()
{
    for (;;) {
        bool ran = drainTasks();
        // The call stands left of the || so that timers run even when tasks already did. Frames
        // are left out here.
        ran = runDueTimers(elapsed()) || ran;
        if (!ran)
            return;
    }
}

// Moves the clock without running anything, as if a callback had taken this long; what fell due
// waits for the next run.
void Loop::consume(double ms)
{
    requireManual("consume");
    if (ms > 0 && std::isfinite(ms))
        _manualNow += ms;
}

void Loop::realTurn(double maxWaitMs)
{
    drainTasks();
    runDueTimers(elapsed());
    if (nextFrameAt() <= elapsed()) {
        runFrame();
        drainTasks();
    }
    if (_quit || !_tasks.empty())
        return;
    double wait = std::min({nextTimerAt(), nextFrameAt()}) - elapsed();
    wait = std::min(wait, maxWaitMs);
    if (wait <= 0)
        return;
    std::unique_lock lock(_threadMutex);
    waitForPosts(this, lock, _wake, wait, [this] { return !_threadPosts.empty() || _quit; });
}

void Loop::run()
{
    _quit = false;
    while (!_quit)
        realTurn(INF);
}

void Loop::quit()
{
    bool wake;
    {
        std::lock_guard lock(_threadMutex);
        // Set under the lock so that it cannot fall between the waiter's check and its sleep.
        _quit = true;
        wake = waitsOnSource(this, _scriptThread);
    }
    wakeFdWaiter(wake);
    _wake.notify_all();
}

void Loop::runFor(double ms)
{
    _quit = false;
    auto end = std::chrono::steady_clock::now()
        + std::chrono::microseconds(static_cast<std::int64_t>(std::clamp(ms, 0.0, 1e13) * 1000));
    while (!_quit) {
        double left = std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        realTurn(left);
    }
}

// Checks done at least once, even with a timeout of 0. With the manual driver the clock stands
// still here, and the wait is for posts from other threads, limited in real time.
bool Loop::runUntil(const std::function<bool()>& done, double wallTimeoutMs)
{
    auto end = std::chrono::steady_clock::now()
        + std::chrono::microseconds(static_cast<std::int64_t>(std::clamp(wallTimeoutMs, 0.0, 1e13) * 1000));
    for (;;) {
        if (_driver == Driver::Manual)
            runUntilIdle();
        if (done())
            return true;
        double left = std::chrono::duration<double, std::milli>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        if (_driver == Driver::Real) {
            realTurn(left);
        } else {
            std::unique_lock lock(_threadMutex);
            waitForPosts(this, lock, _wake, left, [this] { return !_threadPosts.empty(); });
        }
    }
}

int getTimer()
{
    double e = std::floor(Loop::current().elapsed());
    if (!(e >= 0))
        return 0;
    return e >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : static_cast<int>(e);
}

double now()
{
    return Loop::current().now();
}

int timezoneOffset()
{
    return timezoneOffset(now());
}

int timezoneOffset(double msSince1970)
{
    // time_t covers every instant a Date can hold; anything else has no local time.
    if (!std::isfinite(msSince1970) || std::fabs(msSince1970) > 8.64e15)
        return 0;
    // Rounds down, so -1 ms belongs to second -1 and not to second 0.
    std::time_t t = static_cast<std::time_t>(std::floor(msSince1970 / 1000.0));
    std::tm local {};
    if (!localtime_r(&t, &local))
        return 0;
    // tm_gmtoff counts seconds east of UTC, so the sign flips: UTC+2 gives 7200 and returns -120.
    return static_cast<int>(-local.tm_gmtoff / 60);
}

std::optional<LocalDate> localDateFromSeconds(double secondsSince1970)
{
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 8.64e12)
        return std::nullopt;
    std::time_t t = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local {};
    if (!localtime_r(&t, &local))
        return std::nullopt;
    // tm_year counts from 1900 and is corrected; the month stays 0 to 11, with January as 0.
    return LocalDate {local.tm_year + 1900, local.tm_mon, local.tm_mday};
}

TimerId setTimeout(std::function<void()> fn, double ms)
{
    return Loop::current().setTimeout(std::move(fn), ms);
}

TimerId setInterval(std::function<void()> fn, double ms)
{
    return Loop::current().setInterval(std::move(fn), ms);
}

// Both clear functions erase from the same table, so either one works on either kind of timer.
void clearTimeout(TimerId id)
{
    Loop::current().clearTimer(id);
}

void clearInterval(TimerId id)
{
    Loop::current().clearTimer(id);
}

void postTask(std::function<void()> fn)
{
    Loop::current().postTask(std::move(fn));
}

} // namespace rt
