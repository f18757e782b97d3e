#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The HTTP engine under URLStream and URLLoader: libcurl's multi interface on one worker thread.
// It knows nothing of the loop or of script objects: each transfer reports through a sink that
// the driver calls on its own thread with a batch of what happened since the last call, in
// order. The script side posts those batches into the loop.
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

class CurlDriver {
public:
    static CurlDriver& shared();
    ~CurlDriver();

    // Starts a transfer. The sink runs on the driver thread; a batch may still be on its way
    // when cancel() is called, so the receiver keeps its own record of what it still wants.
    std::uint64_t start(TransferSpec transfer, Sink sink);
    void cancel(std::uint64_t id);

    struct Transfer;

private:
    CurlDriver();
    void run();
    void ensureThread();

    std::mutex _mutex;
    std::deque<std::pair<std::uint64_t, std::unique_ptr<TransferSpec>>> _toStart;
    std::unordered_map<std::uint64_t, Sink> _pendingSinks;
    std::vector<std::uint64_t> _toCancel;
    std::atomic<bool> _stopping {false};
    std::uint64_t _nextId {1};
    void* _multi {nullptr};
    void* _share {nullptr};
    std::thread _thread;
};

} // namespace rt::net
