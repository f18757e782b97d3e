#pragma once

#include "runtime/values/Value.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace brimble::native {

// The analytics extension's native half, over a simulated analytics SDK: the SDK keeps what it is
// given, one record per call, for the program to hand on (or a test to read).
class AirFlurry {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirFlurry";

    struct Record {
        std::string kind; // "session", "event", "timedEvent", "endTimedEvent", "error", "userId", "age", "gender", "appVersion", "crashReporting", "sendOnPause"
        std::string name;
        std::map<std::string, std::string> parameters;
        bool hasParameters {false};
    };

    static AirFlurry& sharedInstance();
    static void registerHalf();

    std::vector<Record> records() const;
    // The key the SDK's session was last started with.
    std::string sessionKey() const;
    void reset();

private:
    AirFlurry() = default;
    void add(Record record);

    mutable std::mutex _mutex;
    std::vector<Record> _records;
    std::string _sessionKey;
};

} // namespace brimble::native
