#pragma once

#include "runtime/loop/Loop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The HTTP engine under URLStream and URLLoader: libcurl's multi interface, worked by the loop on
// the script thread itself (as its I/O poller), so that a request and its reply cost no thread
// hand-off. It knows nothing of script objects: each transfer reports through a sink that the
// driver calls with a batch of what happened since the last call, in order; the script side
// posts those batches into the loop, so that they are delivered on a later turn.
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
    bool followRedirects {true};
    std::uint64_t maxResponseBytes {0}; // 0: no limit
    std::string caFile; // trusted in addition to the system store
    std::string userAgent;
};

struct StatusReport {
    int status {0};
    std::vector<Header> headers;
    std::string finalURL;
    std::int64_t contentLength {-1};
};
struct DataReport {
    std::string bytes;
};
enum class Outcome { Ok, Failed, TooLarge };
struct DoneReport {
    Outcome outcome {Outcome::Ok};
    std::string message;
};
using Report = std::variant<StatusReport, DataReport, DoneReport>;
using Sink = std::function<void(std::vector<Report>&&)>;

class CurlDriver final : public Loop::IoPoller {
public:
    static CurlDriver& shared();
    ~CurlDriver() override;

    // Starts a transfer on a later turn. The sink runs on the thread that works the loop (the
    // script thread) and only posts; it never calls back into the driver. A batch may already be
    // posted when cancel() is called, so the receiver keeps its own record of what it still wants.
    std::uint64_t start(TransferSpec transfer, Sink sink);
    void cancel(std::uint64_t id);

    bool busy() const override { return _inProgress.load(std::memory_order_acquire) > 0; }
    void work() override;
    void wait(double ms) override;
    void wake() override;

    struct Transfer;

private:
    struct Queued {
        std::uint64_t id;
        TransferSpec spec;
        Sink sink;
    };

    CurlDriver();
    // Both with _driveMutex held.
    void applyQueued();
    void begin(Queued& queued);
    void finish(Transfer* t);

    // start() and cancel() may come from any thread: they only queue.
    std::mutex _queueMutex;
    std::vector<Queued> _toStart;
    std::vector<std::uint64_t> _toCancel;
    std::uint64_t _nextId {1};
    bool _waiting {false}; // a thread is in wait(), with the multi handle
    // Queued starts plus live transfers.
    std::atomic<std::size_t> _inProgress {0};

    // The multi handle and the live transfers: one thread works them at a time.
    std::mutex _driveMutex;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> _live;
    void* _multi {nullptr};
    void* _share {nullptr};
};

} // namespace rt::net
