/*
 * Runs the devserver executable as a child process and drives it over HTTPS. The constructor forks
 * it with its standard output on a pipe, and readStartLines() collects the CA file, control URL
 * and service URLs from there until "ready". After that, scripting and log reading are JSON calls
 * through control(), while open() fetches pages with a client of its own. stop() is the shared way
 * down for a failed start, the destructor and the test environment, so it has to tolerate being
 * called again.
 */
#include "testing/DevServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef BRIMBLE_DEVSERVER_PATH
#error "BRIMBLE_DEVSERVER_PATH must name the devserver executable"
#endif

namespace brimble::testing {

namespace {

// Covers the whole start-up, not the wait for a single line.
constexpr auto startTimeout = std::chrono::seconds(60);
constexpr auto stopTimeout = std::chrono::seconds(30);

std::filesystem::path makeTemporaryDirectory()
{
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "brimble-devserver-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real directory name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("DevServer: cannot make a temporary directory: " + std::string(std::strerror(errno)));
    return pattern;
}

// Flattens a JSON object into name and value pairs, repeating the name for each array item:
// {"a":["1","2"],"b":"3"} gives a=1, a=2, b=3. Array items must be strings, or get() throws; a
// plain value that is not a string is left out.
Fields fieldsOf(const nlohmann::json& object)
{
    Fields fields;
    if (!object.is_object())
        return fields;
    for (const auto& [name, value] : object.items()) {
        if (value.is_array()) {
            for (const auto& item : value)
                fields.emplace_back(name, item.get<std::string>());
        } else if (value.is_string()) {
            fields.emplace_back(name, value.get<std::string>());
        }
    }
    return fields;
}

// Decodes the packed status from waitpid: on Linux 256 reads as "exit status 1" and 15 as "signal
// 15".
std::string describeStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

} // namespace

std::optional<std::string> LoggedRequest::field(std::string_view name) const
{
    // The form is searched first, so form id=1 beats query id=2. A field that is present but empty
    // yields an empty string, not nullopt.
    for (const auto* fields : {&form, &query}) {
        for (const auto& [key, value] : *fields) {
            if (key == name)
                return value;
        }
    }
    return std::nullopt;
}

DevServer::DevServer(std::vector<std::string> extraArguments)
    : _dataDir(makeTemporaryDirectory())
{
    // The control client writes through OpenSSL straight to its socket: a server that closes the
    // connection first (a refusal answered with a close, a loaded machine's time-out) would end the
    // whole test process with SIGPIPE instead of failing that one call with an error.
    std::signal(SIGPIPE, SIG_IGN);
    // The generated samples and covers the storage service serves.
    std::vector<std::string> arguments {
        BRIMBLE_DEVSERVER_PATH, "--data-dir", _dataDir.string(), "--storage-dir", BRIMBLE_STORAGE_FILES};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // These pointers lead into the strings of `arguments`, which must not change from here until
    // exec. The array is built before the fork because allocating memory in the child is not
    // async-signal-safe.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the new program, and out of other programs that
    // this process starts by exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("DevServer: cannot make a pipe");
    pid_t parent = getpid();
    _pid = fork();
    if (_pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw std::runtime_error("DevServer: cannot fork");
    }
    if (_pid == 0) {
        // Only async-signal-safe calls between fork and exec. A test process that dies
        // takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, in which case no signal would ever
        // come. A changed parent pid reveals that.
        if (getppid() != parent)
            _exit(127);
        // The duplicate does not inherit close-on-exec, so standard output stays open across exec.
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only if exec failed. _exit skips the exit handlers copied from the test process;
        // the parent sees the pipe close and reports exit status 127.
        _exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent's write end had to be closed first: while it stayed open, the child's death would
    // never read as end of file.
    _stdout = pipeEnds[0];
    try {
        readStartLines();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the child, the pipe and the
        // directory are released here.
        stop();
        std::error_code code;
        // The error_code overload reports failure without throwing, which would otherwise replace
        // the exception being passed on.
        std::filesystem::remove_all(_dataDir, code);
        throw;
    }
}

DevServer::~DevServer()
{
    // The program is stopped before its directory is removed, so that it is no longer writing
    // there.
    stop();
    std::error_code code;
    std::filesystem::remove_all(_dataDir, code);
}

void DevServer::readStartLines()
{
    auto deadline = std::chrono::steady_clock::now() + startTimeout;
    std::string pending;
    while (true) {
        size_t newline;
        // A read can end in the middle of a line. Only complete lines are taken, and the rest
        // waits in `pending`: "rea" followed by "dy\n" is still seen as "ready".
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (line == "ready") {
                // The log line is not required here, so logFile() can be empty after a successful
                // start.
                if (_caFile.empty() || _controlUrl.empty() || _urls.empty())
                    throw std::runtime_error("DevServer: ready before announcing its services");
                return;
            }
            auto space = line.find(' ');
            std::string keyword = line.substr(0, space);
            std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
            if (keyword == "ca") {
                _caFile = rest;
            } else if (keyword == "log") {
                _logFile = rest;
            } else if (keyword == "control") {
                _controlUrl = rest;
            } else if (keyword == "service") {
                // "service game URL" arrives here as "game URL" and is split at the first space. A
                // line without a second part is ignored, and a repeated name keeps its last URL.
                auto split = rest.find(' ');
                if (split != std::string::npos)
                    _urls[rest.substr(0, split)] = rest.substr(split + 1);
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than one millisecond left already counts as the
        // time-out.
        if (left.count() <= 0)
            throw std::runtime_error("DevServer: no ready line within the time-out");
        pollfd poller {_stdout, POLLIN, 0};
        int polled = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        // When the wait runs out, control returns to the deadline check above, which throws.
        if (polled <= 0)
            continue;
        char buffer[4096];
        ssize_t got = ::read(_stdout, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file means that the child closed its output, so its status is collected for the
        // message.
        if (got <= 0) {
            int status = 0;
            std::string how = waitpid(_pid, &status, 0) == _pid ? describeStatus(status) : "unknown status";
            // The child has been reaped and its pid may be reused. Clearing it keeps stop() from
            // signalling an unrelated process.
            _pid = -1;
            _exitStatus = status;
            throw std::runtime_error(
                "DevServer: the program ended before it was ready (" + how + "); see its messages above");
        }
        pending.append(buffer, static_cast<size_t>(got));
    }
}

// Returns the packed waitpid status, not the bare exit code: exit code 1 comes back as 256 on
// Linux. A repeated call skips both blocks and returns the stored value.
int DevServer::stop()
{
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + stopTimeout;
        int status = 0;
        while (true) {
            // WNOHANG returns at once, which lets the loop watch its deadline. An interrupted call
            // is retried; another error ends the wait.
            pid_t done = waitpid(_pid, &status, WNOHANG);
            if (done == _pid || (done < 0 && errno != EINTR))
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(_pid, SIGKILL);
                // SIGKILL cannot be caught or ignored, so a blocking wait is acceptable here, and
                // it leaves no zombie behind.
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _exitStatus = status;
        _pid = -1;
    }
    if (_stdout >= 0) {
        ::close(_stdout);
        _stdout = -1;
    }
    return _exitStatus;
}

DevServer& DevServer::shared()
{
    // Initialised once, even with several threads calling. If the constructor throws, the next
    // call tries again.
    static std::unique_ptr<DevServer> instance = std::make_unique<DevServer>();
    return *instance;
}

std::string DevServer::url(std::string_view service) const
{
    // The map's transparent comparator allows the lookup by string_view without building a string.
    auto found = _urls.find(service);
    if (found == _urls.end())
        throw std::invalid_argument("DevServer: no service named " + std::string(service));
    return found->second;
}

std::string DevServer::control(const std::string& method, const std::string& path, const std::string& jsonBody) const
{
    httplib::Client client(_controlUrl);
    client.set_ca_cert_path(_caFile);
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(10);
    // Seeding a returning player writes a whole history; a machine running whole suites side by
    // side takes far longer over it than over any request a test times.
    client.set_read_timeout(120);
    // Any method other than "GET" is sent as a POST, and an empty body becomes "{}" so that the
    // content is still valid JSON.
    httplib::Result result = method == "GET"
        ? client.Get(path)
        : client.Post(path, jsonBody.empty() ? "{}" : jsonBody, "application/json");
    // No result means that the exchange itself failed; a reply with an unwanted status is handled
    // separately below.
    if (!result)
        throw std::runtime_error(
            "DevServer: control " + method + " " + path + " failed: " + httplib::to_string(result.error()));
    if (result->status != 200)
        throw std::runtime_error("DevServer: control " + method + " " + path + " answered "
            + std::to_string(result->status) + ": " + result->body);
    return result->body;
}

DevServer::Page DevServer::open(const std::string& link, const Fields& form) const
{
    // The link's origin is one of our services; the rest is the page's path and query.
    const auto pathAt = link.find('/', link.find("://") == std::string::npos ? 0 : link.find("://") + 3);
    // The search began after "://", so the slashes of the scheme do not count. A link with no
    // slash after its host is refused.
    if (pathAt == std::string::npos)
        throw std::invalid_argument("DevServer: not a page's link: " + link);
    httplib::Client client(link.substr(0, pathAt));
    client.set_ca_cert_path(_caFile);
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    const std::string path = link.substr(pathAt);
    httplib::Params params(form.begin(), form.end());
    // An empty form selects GET, so an empty POST cannot be sent from here.
    httplib::Result result = form.empty() ? client.Get(path) : client.Post(path, params);
    if (!result)
        throw std::runtime_error("DevServer: opening " + link + " failed: " + httplib::to_string(result.error()));
    // Unlike control(), this hands back whatever status came, so a test can check error pages.
    return {result->status, result->body};
}

int64_t DevServer::script(const ScriptedReply& reply)
{
    nlohmann::json json;
    json["service"] = reply.service;
    json["path"] = reply.path;
    // Members left at their defaults are omitted from the JSON, which is how the service's normal
    // answer stays in force.
    if (!reply.method.empty())
        json["method"] = reply.method;
    if (reply.status)
        json["status"] = *reply.status;
    if (!reply.headers.empty()) {
        json["headers"] = nlohmann::json::object();
        for (const auto& [name, value] : reply.headers)
            json["headers"][name] = value;
    }
    // Tests for presence, not content: an empty body is still sent as a body.
    if (reply.body) {
        // Base64 carries any bytes, half a UTF-8 character included.
        static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const std::string& bytes = *reply.body;
        std::string text;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            // Three bytes fill 24 bits, read out as four 6-bit digits, with "=" for missing bytes:
            // "Hi" gives 0x486900 and then "SGk=". The unsigned cast stops bytes above 127 from
            // spreading sign bits over the others.
            unsigned int n = static_cast<unsigned char>(bytes[i]) << 16;
            if (i + 1 < bytes.size())
                n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size())
                n |= static_cast<unsigned char>(bytes[i + 2]);
            text += digits[(n >> 18) & 63];
            text += digits[(n >> 12) & 63];
            text += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
            text += i + 2 < bytes.size() ? digits[n & 63] : '=';
        }
        json["bodyBase64"] = text;
    }
    if (reply.delayMs)
        json["delayMs"] = reply.delayMs;
    if (reply.drop)
        json["drop"] = true;
    if (reply.afterHandling)
        json["afterHandling"] = true;
    if (!reply.chunks.empty())
        json["chunks"] = reply.chunks;
    if (reply.chunkDelayMs)
        json["chunkDelayMs"] = reply.chunkDelayMs;
    if (reply.chunkedEncoding)
        json["chunked"] = true;
    // Sent even when it is 0, because 0 has a meaning of its own: serve until cleared.
    json["times"] = reply.times;
    auto answer = nlohmann::json::parse(control("POST", "/script", json.dump()));
    return answer.at("ids").at(0).get<int64_t>();
}

void DevServer::clearScripts(const std::string& service, const std::string& path)
{
    // Starts as an object because a default json value would dump as "null"; with no filters the
    // call sends "{}" and clears all scripts.
    nlohmann::json json = nlohmann::json::object();
    if (!service.empty())
        json["service"] = service;
    if (!path.empty())
        json["path"] = path;
    control("POST", "/scripts/clear", json.dump());
}

std::vector<LoggedRequest> DevServer::log(int64_t since, const std::string& service, const std::string& path) const
{
    httplib::Params params {{"since", std::to_string(since)}};
    if (!service.empty())
        params.emplace("service", service);
    if (!path.empty())
        params.emplace("path", path);
    auto answer = nlohmann::json::parse(control("GET", httplib::append_query_params("/log", params)));
    std::vector<LoggedRequest> entries;
    // at() throws if the list itself is absent, whereas value() below fills in a default for a
    // missing member of an entry.
    for (const auto& item : answer.at("entries")) {
        LoggedRequest entry;
        entry.seq = item.value("seq", int64_t {0});
        entry.service = item.value("service", "");
        entry.method = item.value("method", "");
        entry.path = item.value("path", "");
        entry.query = fieldsOf(item.value("query", nlohmann::json::object()));
        entry.form = fieldsOf(item.value("form", nlohmann::json::object()));
        entry.status = item.value("status", 0);
        entry.dropped = item.value("dropped", false);
        entry.script = item.value("script", int64_t {0});
        entry.error = item.value("error", "");
        entry.contentType = item.value("contentType", "");
        entry.bodyBytes = item.value("bodyBytes", size_t {0});
        entry.json = item.dump();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string DevServer::masked(std::string_view secret)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 0 on failure, when the digest must not be used.
    if (!EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("DevServer: SHA-256 failed");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "masked:";
    // Six bytes give twelve digits, high half first: 0xa3 becomes "a3".
    for (unsigned int i = 0; i < 6; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

int64_t DevServer::logMark() const
{
    // No seq can exceed this value, so the reply carries no entries and only "last" matters.
    auto answer = nlohmann::json::parse(control("GET", "/log?since=" + std::to_string(INT64_MAX)));
    return answer.at("last").get<int64_t>();
}

void DevServer::clearLog()
{
    control("POST", "/log/clear");
}

void DevServerEnvironment::SetUp()
{
    // Starting here makes a failed launch show up before the first test, not inside one.
    DevServer::shared();
}

void DevServerEnvironment::TearDown()
{
    // The stopped instance lives on until exit, and shared() does not restart it. Its destructor
    // later finds no process and just removes the directory.
    DevServer::shared().stop();
}

} // namespace brimble::testing
