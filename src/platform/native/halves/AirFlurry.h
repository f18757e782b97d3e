#pragma once

#include "platform/native/common/TestSeams.h"
#include "runtime/values/Value.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt {
class Timer;
class URLLoader;
} // namespace rt

namespace brimble::native {

// The analytics extension's native half, over a simulated analytics SDK: the SDK hands what it is
// given, one record per call, to the recorder a test installed; with a collector set, it posts the records of
// a started session there every 5 seconds and when the session stops, and keeps the newest
// 1,000 of those whose post failed for the next one. Each event's name goes to the device log.
class AirFlurry {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirFlurry";

    struct Record {
        std::string kind; // "session", "event", "timedEvent", "endTimedEvent", "error", "userId", "age", "gender",
                          // "appVersion", "crashReporting", "sendOnPause"
        std::string name;
        std::map<std::string, std::string> parameters;
        bool hasParameters {false};
    };

    static AirFlurry& sharedInstance();
    static void registerHalf();

    static constexpr double POST_INTERVAL_MS = 5000;
    static constexpr std::size_t KEPT_RECORDS = 1000;

    // The collector's base URL (empty: records are not posted). Script thread.
    void setCollector(std::string baseUrl);
    // The records not yet posted, oldest first.
    std::size_t pendingCount() const;
    // Posts what is pending now (nothing while a post is under way or without a session key).
    void post();
    bool posting() const { return _loader != nullptr; }

    // Where a test's recorder of every call goes.
    RecorderSeam<Record>& recorderSeam() { return _recorder; }
    // The key the SDK's session was last started with.
    std::string sessionKey() const;
    void reset();

private:
    AirFlurry() = default;
    void add(Record record);
    void startPosting();
    void posted(bool delivered);

    mutable std::mutex _mutex;
    RecorderSeam<Record> _recorder;
    std::string _sessionKey;
    std::string _collector;
    std::deque<Record> _pending;
    std::vector<Record> _inFlight;
    std::shared_ptr<rt::Timer> _timer;
    std::shared_ptr<rt::URLLoader> _loader;
    std::shared_ptr<rt::URLLoader> _spentLoader;
};

} // namespace brimble::native
