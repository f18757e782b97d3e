#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace brimble::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A reply a test queues for the next request(s) to one path of one service. Left at their
// defaults, the members change nothing: with no `status` and no `body` the service answers as
// it would, and the other members (delay, drop, chunks, extra headers) apply to that answer.
//   server.script(ScriptedReply("game", "/echo").withStatus(500).withBody("{}"));
struct ScriptedReply {
    ScriptedReply() = default;
    ScriptedReply(std::string service_, std::string path_)
        : service(std::move(service_))
        , path(std::move(path_))
    {
    }

    std::string service; // "game", "platform", "realtime", "music", "storage", "sdk", "web"
    std::string path; // exact ("/echo"), or a prefix ending in "*" ("/samples/*")
    std::string method; // empty: any method
    std::optional<int> status; // a body without a status replies 200
    Fields headers; // "Content-Type" here sets the reply's type (default application/json)
    std::optional<std::string> body; // bytes, any content
    int delayMs {0}; // wait before replying (or dropping)
    bool drop {false}; // close the connection without any reply
    bool afterHandling {false}; // the service's own work is done (and logged) before the delay or drop
    std::vector<size_t> chunks; // byte sizes of the first pieces the body is sent in
    int chunkDelayMs {0}; // pause between pieces
    bool chunkedEncoding {false}; // Transfer-Encoding: chunked instead of Content-Length
    int times {1}; // how many requests it serves; 0: until cleared

    ScriptedReply& forMethod(std::string value) { return method = std::move(value), *this; }
    ScriptedReply& withStatus(int value) { return status = value, *this; }
    ScriptedReply& withHeader(std::string name, std::string value)
    {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ScriptedReply& withBody(std::string value) { return body = std::move(value), *this; }
    ScriptedReply& withDelay(int ms) { return delayMs = ms, *this; }
    ScriptedReply& dropped() { return drop = true, *this; }
    // The service does the work (a purchase charged) and then holds back or drops its answer.
    ScriptedReply& handledFirst() { return afterHandling = true, *this; }
    ScriptedReply& inChunks(std::vector<size_t> sizes, int pauseMs)
    {
        chunks = std::move(sizes);
        chunkDelayMs = pauseMs;
        return *this;
    }
    ScriptedReply& withChunkedEncoding() { return chunkedEncoding = true, *this; }
    ScriptedReply& usedTimes(int value) { return times = value, *this; }
    ScriptedReply& untilCleared() { return times = 0, *this; }
};

// A reply whose body `body` comes a byte every 25 ms: never silent for long, slow in all.
inline ScriptedReply trickling(std::string service, std::string path, const std::string& body)
{
    return ScriptedReply(std::move(service), std::move(path))
        .withBody(body)
        .inChunks(std::vector<size_t>(body.size(), 1), 25);
}

// Runs a test's manual loop until `done` while a reply trickles in, its clock moving 5 s for each
// tenth of a second of real time (in which about four bytes come); the loop time waited, at most
// `mostMs`.
template<typename ManualLoop, typename Done>
double waitWhileTrickling(ManualLoop& loop, Done done, double mostMs = 300000)
{
    double waited = 0;
    while (!done() && waited < mostMs) {
        loop->runUntil(done, 100);
        loop->advance(5000);
        waited += 5000;
    }
    return waited;
}

// One entry of the request log: what a service received and answered.
struct LoggedRequest {
    int64_t seq {0};
    std::string service;
    std::string method;
    std::string path;
    Fields query;
    Fields form; // decoded application/x-www-form-urlencoded body
    int status {0}; // 0 when the connection was dropped
    bool dropped {false};
    int64_t script {0}; // id of the script that served it, 0 if none
    std::string error; // why the request was refused (a malformed form, ...)
    std::string contentType; // of a body that was not a form
    size_t bodyBytes {0};
    std::string json; // the entry as logged

    // The first value of a form field, or else of a query field.
    std::optional<std::string> field(std::string_view name) const;
};

// The devserver program, started as a child process on a fresh temporary data directory and
// stopped (and its directory removed) by the destructor. Construction returns once every
// service listens; it throws std::runtime_error if the program cannot start.
class DevServer {
public:
    explicit DevServer(std::vector<std::string> extraArguments = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // One instance for the whole test executable, started on first use, stopped at exit.
    // Tests that share it clear scripts they may leave behind and read the log from a mark.
    static DevServer& shared();

    // Base URL of a service, "https://127.0.0.1:PORT" (no trailing slash); throws for an unknown name.
    std::string url(std::string_view service) const;
    const std::string& caFile() const { return _caFile; }
    const std::string& controlUrl() const { return _controlUrl; }
    const std::filesystem::path& dataDir() const { return _dataDir; }
    const std::filesystem::path& logFile() const { return _logFile; }
    pid_t pid() const { return _pid; }

    // Queues a scripted reply; returns its id.
    int64_t script(const ScriptedReply& reply);
    // Clears the scripts of one service (and path), or all.
    void clearScripts(const std::string& service = {}, const std::string& path = {});

    // Log entries after `since` (a mark from logMark()), optionally for one service and path.
    std::vector<LoggedRequest> log(
        int64_t since = 0, const std::string& service = {}, const std::string& path = {}) const;
    // The seq of the newest entry: log(mark) then returns only what came later.
    int64_t logMark() const;
    void clearLog();

    // A raw control call (see devserver/README.md); returns the reply body, throws on a status other than 200.
    std::string control(const std::string& method, const std::string& path, const std::string& jsonBody = {}) const;

    // A page of the servers opened as a browser would, from a link they sent (a mail's): a GET,
    // or with `form` a POST of it. Its status and body.
    struct Page {
        int status {0};
        std::string body;
    };
    Page open(const std::string& link, const Fields& form = {}) const;

    // How the request log shows the value of a credential field (authToken, fbToken, a password,
    // ...): "masked:" and the first 12 hexadecimal digits of its SHA-256.
    static std::string masked(std::string_view secret);

    // Asks the program to stop (SIGTERM) and waits for it; returns its exit status.
    int stop();

private:
    void readStartLines();

    std::filesystem::path _dataDir;
    std::filesystem::path _logFile;
    std::map<std::string, std::string, std::less<>> _urls;
    std::string _caFile;
    std::string _controlUrl;
    pid_t _pid {-1};
    int _stdout {-1};
    int _exitStatus {-1};
};

// Starts the shared DevServer before the first test and stops it after the last:
//   ::testing::AddGlobalTestEnvironment(new brimble::testing::DevServerEnvironment);
// (or just call DevServer::shared() where needed).
class DevServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

} // namespace brimble::testing
