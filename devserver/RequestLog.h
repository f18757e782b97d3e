#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// Every request a service answered, one JSON object per line in a file of the data directory
// and in memory for the control interface. An entry is on disk, flushed, before the reply
// leaves, so a test that has its reply can read the entry.
class RequestLog {
public:
    // Starts a new file (a log covers one run).
    explicit RequestLog(std::filesystem::path file);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    const std::filesystem::path& file() const { return _file; }

    // Numbers the entry ("seq", from 1, never reused in a run) and writes it.
    int64_t append(nlohmann::ordered_json entry);

    // Entries with seq above `since`, optionally of one service and one path.
    std::vector<nlohmann::ordered_json> entries(
        int64_t since = 0, const std::string& service = {}, const std::string& path = {}) const;
    int64_t lastSeq() const;

    // Forgets the entries so far and empties the file; numbering goes on.
    size_t clear();

    void close();

private:
    void open();

    std::filesystem::path _file;
    mutable std::mutex _mutex;
    int _out {-1};
    std::vector<nlohmann::ordered_json> _entries;
    int64_t _lastSeq {0};
};

// Credentials never reach the log in clear: a query or form field whose name says it holds one
// (it contains "token", "password", "passwd", "secret" or "hash", or is "pw", "pwd" or "pass",
// in any case) is logged as its fingerprint, "masked:" and the first 12 hexadecimal digits of
// its SHA-256, which tells two values apart without giving either away.
bool isSecretFieldName(std::string_view name);
std::string secretFingerprint(std::string_view value);
// The fields (as the log writes them: name to text, or to a list of texts) with secrets masked.
nlohmann::ordered_json maskSecretFields(nlohmann::ordered_json fields);

// Time as "2026-01-31T12:34:56.789Z".
std::string isoTimeNow();

} // namespace devserver
