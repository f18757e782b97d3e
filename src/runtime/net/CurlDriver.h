#pragma once

#include "runtime/loop/WaitSource.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

// The HTTP engine under URLStream and URLLoader: libcurl's multi interface, kept moving by one
// worker thread. It knows nothing of the loop or of script objects: each transfer reports
// through a sink with a batch of what happened since the last call, in order. The script side
// posts those batches into the loop.
//
// The worker waits on the transfers' sockets without holding the multi handle, so a caller can
// take it briefly: start() sends a request at once on the caller's thread (on a kept-alive
// connection that is the whole request) and cancel() removes a transfer at once. A script
// thread whose loop waits for posted work reads what arrives itself (it is the loop's wait
// source), which saves a thread wake-up per reply; otherwise the worker does, so transfers
// move on whether or not any loop runs.
namespace rt::net {

struct Header {
    std::string name;
    std::string value;
};

struct TransferSpec {
    std::string url;
    std::string method {"GET"};
    std::string body;
    bool hasBody {false};
    std::vector<Header> headers;
    // Redirects (301, 302, 303, 307, 308) to the origin of `url` are followed, at most
    // MAX_REDIRECTS of them; one to another origin ends the transfer (RedirectRefused) before
    // anything is sent there. Off: a redirect is delivered as the reply.
    bool followRedirects {true};
    std::uint64_t maxResponseBytes {0}; // 0: no limit
    std::string caFile; // trusted in addition to the system store
    std::string userAgent;
};

inline constexpr int MAX_REDIRECTS = 10;

struct StatusReport {
    int status {0};
    std::vector<Header> headers;
    std::string finalURL;
    std::int64_t contentLength {-1};
};
struct DataReport {
    std::string bytes;
};
// RedirectRefused: the reply sent the request to another scheme, host or port; the message names
// the status and that origin only, never the target's path, query or the body.
enum class Outcome { Ok, Failed, TooLarge, RedirectRefused };
struct DoneReport {
    Outcome outcome {Outcome::Ok};
    std::string message;
};
using Report = std::variant<StatusReport, DataReport, DoneReport>;
using Sink = std::function<void(std::vector<Report>&&)>;

class CurlDriver {
public:
    static CurlDriver& shared();
    ~CurlDriver();

    // Starts a transfer. The sink runs on the thread that moves the transfer (the worker, the
    // caller inside start(), or a waiting script thread), one call at a time; a batch may still be on its way when
    // cancel() is called, so the receiver keeps its own record of what it still wants.
    std::uint64_t start(TransferSpec transfer, Sink sink);
    void cancel(std::uint64_t id);

    struct Transfer;

private:
    using Clock = std::chrono::steady_clock;

    CurlDriver();
    void run();
    void ensureThread();
    void wakeWorker();
    // A script thread begins (true) or ends (false) waiting on the sockets.
    void loopWatches(bool on);
    bool loopWatching()
    {
        std::lock_guard lock(_watching);
        return _loopWatching > 0;
    }
    // With _drive held, after curl was called: wakes the worker when curl's timer is now due
    // before the worker would look at it.
    void wakeForTimer();
    // Whether a watched socket is ready now.
    bool socketsReady() const;
    // With _drive held: moves what curl says is due, then hands over what the transfers have.
    void act(int socket, int events);
    // With _drive held: acts on every watched socket that is ready, and on curl's timer if due.
    void actOnReady();
    // With _drive held, for the sockets of connections curl keeps between requests (resting):
    // one whose peer has closed is made to look closed to curl and leaves the set.
    void dropClosed(int socket);
    // A resting socket became ready: dropped when closed, else watched for its close only.
    void restingReady(int socket);
    // Drops every resting socket whose peer has closed by now.
    void dropClosedResting();
    void collectDone();
    // With _drive held, for a finished transfer whose reply is a redirect it acts on: sends the
    // request on to the target and returns true, or fills `done` with why not.
    bool redirect(Transfer* t, DoneReport& done);
    void flushAll();
    // Takes what it keeps of `transfer` (its URL).
    void begin(std::uint64_t id, TransferSpec& transfer, Sink sink);
    // Sets a new or reset handle up for `transfer`, all but its URL and the transfer's own
    // pointers.
    void setUpHandle(Transfer* t, const TransferSpec& transfer);
    void finish(Transfer* t);

    static int onSocket(void* easy, int socket, int what, void* driver, void* socketData);
    // curl's hooks for opening and closing its connections' sockets.
    struct SocketHooks;
    static int onTimer(void* multi, long timeoutMs, void* driver);

    // Held by whoever calls into the multi handle; never while waiting.
    std::mutex _drive;
    void* _multi {nullptr};
    void* _share {nullptr};
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> _live;
    std::unordered_map<void*, Transfer*> _byHandle;
    // A finished transfer's handle, for the next ones, with the header list it was last given
    // and what it was set up for (see begin).
    struct IdleHandle {
        void* easy {nullptr};
        void* headers {nullptr};
        std::string setup;
    };
    std::vector<IdleHandle> _idleHandles;
    // A socket in _socketsFd: the events it is watched for there, and whether it rests (a
    // connection's socket curl does not watch between its requests).
    struct InSet {
        std::uint32_t events {0};
        bool resting {false};
    };
    // The sockets curl watches and the resting ones, in _socketsFd: one entry each, which stays
    // as a socket rests and is asked for again.
    std::unordered_map<int, InSet> _inSet;
    std::size_t _restingCount {0};
    // Connections' sockets curl opened (through SocketHooks::open) and has not closed.
    std::unordered_set<int> _opened;
    bool _timerSet {false};
    Clock::time_point _timerAt {};
    bool _workerWaiting {false};
    Clock::time_point _workerWakeAt {};
    std::uint64_t _nextId {1};

    std::atomic<bool> _stopping {false};
    int _wakeFd {-1};
    int _socketsFd {-1}; // the sockets curl watches
    int _epollFd {-1}; // the worker's wait: the sockets and its wake-up
    std::atomic<std::size_t> _liveCount {0};
    // Script threads waiting on the sockets now (see WaitSource), under _watching.
    std::mutex _watching;
    int _loopWatching {0};
    WaitSource _waitSource;
    std::thread _thread;
};

} // namespace rt::net
