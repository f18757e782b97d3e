#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace devserver {

class Database;

struct SdkAnalyticsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the simulated analytics SDK of the client posted: one row per record (a session started
// with its key, an event with its parameters, a timed event and its end, an error, user data).
class SdkAnalytics {
public:
    explicit SdkAnalytics(Database& database);

    // A batch {"key": text, "records": [{"kind", "name", "parameters"?}]}: all its records or,
    // with a missing key or a malformed record, none (SdkAnalyticsError). The count stored.
    int64_t store(const nlohmann::json& batch);
    // {"records": [{"key", "kind", "name", "parameters"}]}, oldest first; `kind` filters when
    // not empty.
    nlohmann::ordered_json list(const std::string& kind);

private:
    Database& _db;
};

} // namespace devserver
