#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// What a test asked a service to do on its next request(s) to a path, in place of (or on top of)
// the service's own reply.
struct Script {
    int64_t id {0};
    std::string service;
    std::string path; // exact, or a prefix when it ends in "*"
    std::string method; // empty: any
    std::optional<int> status; // absent: the service's own reply, with the effects below
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int delayMs {0}; // before anything is sent
    bool drop {false}; // close the connection without a reply
    // The service's own handler runs, and its writes are kept, before the delay or the drop: a
    // reply held back or lost after the work was done (a purchase charged, its answer lost).
    bool afterHandling {false};
    std::vector<size_t> chunks; // byte sizes of the first pieces of the body; the rest is one more piece
    int chunkDelayMs {0}; // pause between pieces
    bool chunkedEncoding {false}; // Transfer-Encoding: chunked instead of Content-Length
    int times {1}; // uses left; 0 means until cleared

    bool matches(const std::string& service, const std::string& method, const std::string& path) const;
    nlohmann::ordered_json toJson() const;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a script from its control form (see README.md); throws ScriptError on a bad one.
Script scriptFromJson(const nlohmann::json& json);

// Scripts wait in the order they were queued; a request uses the first that matches.
class ScriptBook {
public:
    int64_t add(Script script);
    // The script for this request, its use counted.
    std::optional<Script> take(const std::string& service, const std::string& method, const std::string& path);
    // Removes the scripts of a service (and path), or all; returns how many.
    size_t clear(const std::string& service = {}, const std::string& path = {});
    nlohmann::ordered_json list() const;

private:
    mutable std::mutex _mutex;
    std::vector<Script> _scripts;
    int64_t _lastId {0};
};

std::optional<std::string> decodeBase64(std::string_view text);

} // namespace devserver
