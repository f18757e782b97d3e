// The program as a launcher sees it: started as a child process on a temporary directory,
// talked to over HTTPS with the CA it made.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Makes a fresh directory below the system's temporary one and returns its path; the caller has to
// remove it.
std::filesystem::path temporaryDirectory()
{
    // mkdtemp writes the generated name over the six X characters in place, so it needs a writable
    // string. What is returned afterwards is the real directory name, not the template.
    std::string pattern = (std::filesystem::temp_directory_path() / "devserver-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Whole milliseconds since `start`, with the fraction cut off: 799.9 ms counts as 799, so a lower
// bound checked with this is not met early.
long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// One run of the program; reads its start lines, kills it if the test forgets.
class Program {
public:
    // Starts the program with its standard output on a pipe and returns at once, without waiting
    // for any output. Call waitReady() before using client(), control() or logSince(), because
    // they depend on what it collects.
    explicit Program(std::filesystem::path dir, std::vector<std::string> extra = {})
        : _dir(std::move(dir))
    {
        std::vector<std::string> arguments {DEVSERVER_PATH, "--data-dir", _dir.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // The pointers go into the strings held by `arguments`, so that vector must stay unchanged
        // and alive until execv. The loop takes references because pointers into copies would
        // dangle.
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int ends[2];
        // With O_CLOEXEC neither original end survives execv, here or in a program started later.
        // Only the copy that dup2 puts on standard output stays open, so the pipe reports its end
        // when the program exits.
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        _pid = fork();
        if (_pid == 0) {
            // Has the kernel kill the child if the test process dies without running the
            // destructor. The setting survives the execv below.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ends[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // that the child inherited from the test process, which would otherwise run or be
            // printed twice.
            _exit(127);
        }
        ::close(ends[1]);
        // The parent has just closed its copy of the write end. If it kept that open, read() would
        // block instead of reporting the end of output after the child is gone.
        _out = ends[0];
    }

    ~Program()
    {
        // After a successful wait() the pid is -1 and nothing is signalled, as the number may
        // already belong to another process. Otherwise the kill is followed by waitpid so that no
        // zombie remains and the program is really gone on return.
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0)
            ::close(_out);
    }

    // The next line of output, or "" at the end of it.
    std::string line(int timeoutMs = 30000)
    {
        // One deadline covers the whole call, so output that trickles in without a newline cannot
        // stretch the wait.
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            // Looks at buffered text before touching the pipe, since one read may bring several
            // lines. If "ca x\nlog y\n" arrives together, this call returns "ca x" and the next
            // one returns "log y" without reading.
            size_t newline = _pending.find('\n');
            if (newline != std::string::npos) {
                std::string text = _pending.substr(0, newline);
                _pending.erase(0, newline + 1);
                return text;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                throw std::runtime_error("no output line in time");
            pollfd poller {_out, POLLIN, 0};
            // A timeout and an interrupted poll both go back to the top, where the deadline check
            // decides whether to give up.
            if (::poll(&poller, 1, static_cast<int>(left)) <= 0)
                continue;
            char buffer[1024];
            ssize_t got = ::read(_out, buffer, sizeof buffer);
            // At the end of output an unfinished line left in `_pending` is not returned. An empty
            // line also yields "", so callers cannot tell it from the end.
            if (got <= 0)
                return {};
            _pending.append(buffer, static_cast<size_t>(got));
        }
    }

    // Reads the start lines; returns them in order.
    std::vector<std::string> waitReady()
    {
        std::vector<std::string> lines;
        // The loop stops at "ready", which is not part of the returned list. An empty text counts
        // as the end of the program, because line() reports the end that way.
        for (std::string text = line(); text != "ready"; text = line()) {
            if (text.empty())
                throw std::runtime_error("the program ended before it was ready");
            lines.push_back(text);
            // Without a space `space` is npos: the keyword is then the whole line, and npos + 1
            // wraps to 0, so `rest` is the whole line too. Lines with an unknown keyword are just
            // returned.
            auto space = text.find(' ');
            std::string keyword = text.substr(0, space);
            std::string rest = text.substr(space + 1);
            if (keyword == "ca")
                ca = rest;
            else if (keyword == "log")
                log = rest;
            else if (keyword == "control")
                urls["control"] = rest;
            else if (keyword == "service")
                urls[rest.substr(0, rest.find(' '))] = rest.substr(rest.find(' ') + 1);
        }
        return lines;
    }

    // Builds a new client with its own connection on each call, so several threads may call this
    // at once. A name that waitReady() did not collect makes `urls.at` throw.
    httplib::Client client(const std::string& name) const
    {
        httplib::Client client(urls.at(name));
        client.set_ca_cert_path(ca);
        // Every request made through such a client therefore also checks that the server's
        // certificate was issued by the CA in the printed file.
        client.enable_server_certificate_verification(true);
        // In seconds. It must exceed the delays whose replies a test waits for, the longest being
        // 1500 ms.
        client.set_read_timeout(30);
        return client;
    }

    // Posts JSON to the control port and returns the parsed reply. Any status but 200 throws, so
    // tests that expect a refusal and want to see its status use client("control") directly.
    json control(const std::string& path, const json& body) const
    {
        auto result = client("control").Post(path, body.dump(), "application/json");
        if (!result || result->status != 200)
            throw std::runtime_error("control call failed: " + path);
        return json::parse(result->body);
    }

    // Returns an object with "entries", the log entries numbered above `since`, and "last", the
    // newest number. Tests take "last" as a mark first and later ask only for what came after it;
    // 0 gives everything.
    json logSince(int64_t since) const
    {
        auto result = client("control").Get("/log?since=" + std::to_string(since));
        if (!result || result->status != 200)
            throw std::runtime_error("log call failed");
        return json::parse(result->body);
    }

    void signal(int number) const { ::kill(_pid, number); }

    // Waits for the exit; returns the wait status.
    int wait(int timeoutMs = 30000)
    {
        // waitpid has no timeout of its own, so the exit is polled every 5 ms with WNOHANG, which
        // yields 0 while the child still runs.
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline)
                throw std::runtime_error("the program did not end");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The child has been reaped, so the destructor must neither signal nor wait for this
        // number again.
        _pid = -1;
        return status;
    }

    // This and the next two fields are filled by waitReady() and are empty before it.
    std::string ca;
    std::string log;
    // Base URL by service name, with the control port under "control".
    std::map<std::string, std::string> urls;

private:
    std::filesystem::path _dir;
    // The running child, or -1 once wait() has reaped it.
    pid_t _pid {-1};
    int _out {-1};
    // Bytes already read from the pipe but not yet handed out by line().
    std::string _pending;
};

// Sends `text` as it stands over TLS to the service at `url` (certificate not checked) and
// returns the first bytes of the answer, or "" when none comes within `timeoutMs`. With
// `untilClosed`, reads on until the server ends the connection (or goes quiet that long).
std::string rawExchange(const std::string& url, const std::string& text, int timeoutMs, bool untilClosed = false)
{
    int port = std::stoi(url.substr(url.rfind(':') + 1));
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect");
    // Splits milliseconds into seconds and microseconds: 5500 becomes 5 and 500000. The limit
    // applies to each wait for data, not to the whole exchange, so a server that keeps sending is
    // read for longer.
    timeval timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    std::string answer;
    // The socket blocks, so SSL_write returns only after all of `text` is written. No part of the
    // answer is read before that, however many requests the text holds.
    if (SSL_connect(ssl) == 1 && SSL_write(ssl, text.data(), static_cast<int>(text.size())) > 0) {
        char buffer[512];
        int got;
        // Runs once without `untilClosed`, giving at most 512 bytes, which is enough for a status
        // line. Otherwise it stops at the first read that yields nothing, be it a close, an error
        // or the timeout.
        do {
            got = SSL_read(ssl, buffer, sizeof buffer);
            if (got > 0)
                answer.append(buffer, static_cast<size_t>(got));
        } while (untilClosed && got > 0);
    }
    // SSL_set_fd does not hand over ownership of the socket, so freeing the SSL object leaves it
    // open and it is closed separately.
    SSL_free(ssl);
    SSL_CTX_free(context);
    ::close(fd);
    return answer;
}

// Gives each test its own data directory and at most one running program. As nothing carries over
// between tests, they can rely on exact log numbers and on an empty script list at the start.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = temporaryDirectory();
        // The server may refuse a request before reading its body and close the connection: the
        // client library's closing write then meets a closed socket, which must not end the run.
        std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override
    {
        // The program must be dead before its directory is removed, or it could still be writing
        // there. This also runs after a failed ASSERT.
        program.reset();
        std::filesystem::remove_all(dir);
    }
    // Starts the program on the test's directory and waits until it is ready. The returned
    // reference is valid until the next start() or TearDown.
    Program& start(std::vector<std::string> extra = {})
    {
        // The new process is started before the assignment destroys the old object. A test that
        // calls start() again should first end the earlier program with wait(), or two would run
        // on the same directory.
        program = std::make_unique<Program>(dir, std::move(extra));
        program->waitReady();
        return *program;
    }
    std::filesystem::path dir;
    std::unique_ptr<Program> program;
};

TEST_F(ProgramTest, PrintsWhereEverythingIsThenReady)
{
    // Does not use start(), which throws away the lines this test is about.
    program = std::make_unique<Program>(dir);
    auto lines = program->waitReady();
    // One "ca" line, one "log" line, eight services and the control line.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "ca " + (std::filesystem::absolute(dir) / "ca.pem").string());
    EXPECT_EQ(lines[1], "log " + (std::filesystem::absolute(dir) / "requests.jsonl").string());
    const char* services[] = {"game", "platform", "realtime", "music", "storage", "sdk", "web", "social"};
    // The services follow the first two lines in this fixed order. rfind(prefix, 0) tries position
    // 0 only, so it is a plain "starts with"; the port is left open because it differs from run to
    // run.
    for (size_t i = 0; i < 8; ++i) {
        std::string prefix = std::string("service ") + services[i] + " https://127.0.0.1:";
        EXPECT_EQ(lines[2 + i].rfind(prefix, 0), 0u) << lines[2 + i];
    }
    EXPECT_EQ(lines[10].rfind("control https://127.0.0.1:", 0), 0u) << lines[10];
    auto result = program->client("control").Get("/services");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->body)["services"]["music"], program->urls["music"]);
}

TEST_F(ProgramTest, EchoTellsWhatArrived)
{
    Program& server = start();
    auto client = server.client("platform");
    // The query repeats `a`, and the form mixes percent escapes with a plus sign, so that one
    // request covers the decoding rules checked below.
    auto result = client.Post(
        "/echo?a=1&a=2&t=x%20y", {{"X-Test", "yes"}}, "k=v&n=%C3%A9+%2B", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    auto echo = json::parse(result->body);
    EXPECT_EQ(echo["service"], "platform");
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["path"], "/echo");
    // A key given twice becomes an array in order of arrival, while a key given once stays a plain
    // string.
    EXPECT_EQ(echo["query"], json::parse(R"({"a":["1","2"],"t":"x y"})"));
    // %C3%A9 are the two UTF-8 bytes of é, the bare + is a space and %2B is a real plus, hence "é
    // +".
    EXPECT_EQ(echo["form"], json::parse(R"({"k":"v","n":"é +"})"));
    EXPECT_EQ(echo["headers"]["x-test"], "yes");
    // The client sent no such header, so the echo must not list one in either spelling.
    EXPECT_FALSE(echo["headers"].contains("REMOTE_ADDR"));
    EXPECT_FALSE(echo["headers"].contains("remote_addr"));

    // The length 3 is given because the data holds a zero byte, where a plain C string would end.
    // The bytes FF 00 01 are not text, so the echo returns them as base64, "/wAB"; a readable body
    // comes back under "body" instead.
    result = client.Put("/echo", std::string("\xFF\x00\x01", 3), "application/octet-stream");
    ASSERT_TRUE(result);
    echo = json::parse(result->body);
    EXPECT_EQ(echo["bodyBase64"], "/wAB");
    result = client.Post("/echo", "{\"x\":1}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->body)["body"], "{\"x\":1}");

    // Form bodies far over the library's own 8 KiB cap for forms.
    std::string large(200000, 'x');
    // The small field behind the large one shows that the form was parsed to its end and not cut
    // at some limit.
    result = client.Post("/echo", "big=" + large + "&after=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    echo = json::parse(result->body);
    EXPECT_EQ(echo["form"]["big"], large);
    EXPECT_EQ(echo["form"]["after"], "1");

    // The picture is five bytes, 89 50 4E 47 00, with the length again given because of the zero.
    // The echo reports part sizes, not contents, and leaves out the file name and type for the
    // part that has none.
    httplib::MultipartFormDataItems items {
        {"picture", std::string("\x89PNG\0", 5), "me.png", "image/png"}, {"userId", "12", "", ""}};
    result = client.Post("/echo", items);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    echo = json::parse(result->body);
    EXPECT_EQ(echo["parts"], json::parse(R"([{"name":"picture","filename":"me.png","contentType":"image/png","bytes":5},
                        {"name":"userId","bytes":2}])"));

    result = client.Get("/unknown");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_TRUE(json::parse(result->body).contains("error"));
}

TEST_F(ProgramTest, ScriptedStatusHeadersAndBodyReplaceTheReply)
{
    Program& server = start();
    // One call queues three scripts for the same path. Each is used once, in the order given, and
    // the first two accept any method.
    auto ids = server.control("/script", json::parse(R"([
        {"service":"game","path":"/echo","status":500,"body":"{\"error\":\"boom\"}","headers":{"X-Why":"test"}},
        {"service":"game","path":"/echo","status":502},
        {"service":"game","path":"/echo","method":"POST","body":"<p>","headers":{"Content-Type":"text/html"}}])"));
    ASSERT_EQ(ids["ids"].size(), 3u);
    auto client = server.client("game");
    auto first = client.Get("/echo");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 500);
    EXPECT_EQ(first->body, "{\"error\":\"boom\"}");
    EXPECT_EQ(first->get_header_value("X-Why"), "test");
    auto second = client.Get("/echo");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 502);
    // A scripted status without a body sends an empty one; the service's own echo does not appear.
    EXPECT_EQ(second->body, "");
    auto notPost = client.Get("/echo");
    ASSERT_TRUE(notPost);
    // Only the POST script is left, so this GET passes it by and gets the service's own reply. The
    // script is still there for the POST that follows.
    EXPECT_EQ(notPost->status, 200);
    auto post = client.Post("/echo", "", "text/plain");
    ASSERT_TRUE(post);
    // A script that names no status answers with 200.
    EXPECT_EQ(post->status, 200);
    EXPECT_EQ(post->body, "<p>");
    EXPECT_EQ(post->get_header_value("Content-Type"), "text/html");
    // Nothing is left to clear because all three scripts have been used up.
    EXPECT_EQ(server.control("/scripts/clear", json::object())["cleared"], 0);
}

TEST_F(ProgramTest, DelaysHappenBeforeTheReplyAndDoNotHoldOtherRequests)
{
    Program& server = start();
    // `times` is 4 so that each of the four parallel requests meets the delay.
    server.control("/script", json::parse(R"({"service":"music","path":"/echo","delayMs":800,"times":4})"));
    auto started = Clock::now();
    std::vector<std::thread> threads;
    std::atomic<int> ok {0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            auto result = server.client("music").Get("/echo");
            // Checking the echoed path shows that a script with only a delay leaves the service's
            // own reply as it was.
            if (result && result->status == 200 && json::parse(result->body)["path"] == "/echo")
                ++ok;
        });
    }
    for (auto& thread : threads)
        thread.join();
    long elapsed = msSince(started);
    EXPECT_EQ(ok, 4);
    // In parallel the four take little more than 800 ms. The upper bound leaves about two seconds
    // for starting threads and TLS handshakes, yet stays below the 3200 ms of a serial run.
    EXPECT_GE(elapsed, 800);
    // One after another they would take 3200 ms.
    EXPECT_LT(elapsed, 2800) << "delayed requests ran one after another";
}

TEST_F(ProgramTest, DropClosesTheConnectionWithoutReply)
{
    Program& server = start();
    // Remembers the newest log number so that the check below counts only this test's two
    // requests.
    int64_t mark = server.logSince(0)["last"];
    server.control("/script", json::parse(R"({"service":"storage","path":"/echo","drop":true,"delayMs":50})"));
    auto client = server.client("storage");
    auto dropped = client.Get("/echo");
    // The result is empty because the connection ended without any HTTP reply; an error status
    // would still give a result.
    EXPECT_FALSE(dropped);
    // The script was good for one use, so the same client now gets the normal reply over a new
    // connection.
    auto next = client.Get("/echo");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    auto entries = server.logSince(mark)["entries"];
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["dropped"], true);
    // No reply was sent, so the entry has no status, only the "dropped" mark.
    EXPECT_FALSE(entries[0].contains("status"));
    EXPECT_EQ(entries[1]["status"], 200);
}

TEST_F(ProgramTest, AfterHandlingTheWorkIsDoneAndLoggedBeforeTheReplyIsHeldOrDropped)
{
    Program& server = start();
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "held");
        int64_t mark = server.logSince(0)["last"];
        // With `afterHandling` the service first does its work and logs it, and only then is the
        // finished reply held for 1500 ms and sent or dropped.
        json script = json::parse(R"({"service":"storage","path":"/echo","afterHandling":true,"delayMs":1500})");
        script["drop"] = drop;
        server.control("/script", script);
        // Atomic because this thread reads it while the caller may be writing. `replied` can be a
        // plain bool, as it is read only after the join.
        std::atomic<bool> answered {false};
        bool replied = false;
        std::thread caller([&] {
            replied = static_cast<bool>(server.client("storage").Get("/echo"));
            answered = true;
        });
        // The entry is there while the answer is still held back.
        json entries = json::array();
        // Sleeps for about one second in total at most, which is meant to end inside the 1500 ms
        // hold. The loop normally stops far earlier, as soon as the entry shows up.
        for (int i = 0; i < 100 && entries.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            entries = server.logSince(mark)["entries"];
        }
        // Has to be checked before the join, since after it the caller has finished in either
        // case.
        EXPECT_FALSE(answered) << "answered before the hold ended";
        caller.join();
        ASSERT_EQ(entries.size(), 1u);
        // Even the dropped request has a status here, because the service had finished its reply
        // before the drop. A drop without `afterHandling` leaves the status out.
        EXPECT_EQ(entries[0]["status"], 200);
        EXPECT_EQ(entries[0].value("dropped", false), drop);
        EXPECT_EQ(replied, !drop);
        EXPECT_EQ(server.logSince(mark)["entries"].size(), 1u) << "logged once";
    }
    // Only over the service's own reply.
    EXPECT_THROW(server.control("/script",
                     json::parse(R"({"service":"storage","path":"/echo","afterHandling":true,"status":500})")),
        std::runtime_error);
}

TEST_F(ProgramTest, ChunksArriveApartAndMaySplitACharacter)
{
    Program& server = start();
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked encoding" : "content length");
        // The text is six bytes, 68 C3 A9 6C 6C 6F. A first chunk of 2 cuts through the é, and the
        // remaining four bytes go out as the last piece 300 ms later.
        json script
            = json::parse(R"({"service":"game","path":"/echo","body":"h\u00e9llo","chunks":[2],"chunkDelayMs":300})");
        script["chunked"] = chunked;
        server.control("/script", script);
        std::vector<std::pair<long, std::string>> pieces;
        std::string contentLength;
        auto started = Clock::now();
        auto client = server.client("game");
        auto result = client.Get(
            "/echo",
            [&](const httplib::Response& response) {
                // Read when the headers arrive. A chunked reply carries no Content-Length, so the
                // string is then empty.
                contentLength = response.get_header_value("Content-Length");
                return true;
            },
            [&](const char* data, size_t length) {
                pieces.emplace_back(msSince(started), std::string(data, length));
                return true;
            });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(contentLength, chunked ? "" : "6");
        // The client hands over data as it comes in, so two pieces mean that the server sent them
        // separately and did not gather them first.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].second, "h\xC3");
        EXPECT_EQ(pieces[1].second, "\xA9llo");
        // Asks for 200 ms although the pause is 300, because the first piece may be noticed late
        // and so shorten the measured gap.
        EXPECT_GE(pieces[1].first - pieces[0].first, 200);
    }
}

TEST_F(ProgramTest, ScriptsCountTheirUsesAndMatchPrefixesAndMethods)
{
    Program& server = start();
    // `times` 0 means without limit: the script answers all three requests below and is still
    // listed afterwards.
    server.control("/script", json::parse(R"({"service":"storage","path":"/samples/*","status":404,"times":0})"));
    server.control(
        "/script", json::parse(R"({"service":"storage","path":"/echo","method":"PUT","status":201,"times":2})"));
    auto client = server.client("storage");
    // The last path has nothing behind the slash, and the prefix pattern matches it too.
    for (const char* path : {"/samples/1.m4a", "/samples/2.m4a", "/samples/"}) {
        auto result = client.Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << path;
    }
    // A GET neither matches the PUT script nor uses it up: the next two PUTs still get 201, and
    // the third gets the service's own 200.
    EXPECT_EQ(client.Get("/echo")->status, 200);
    EXPECT_EQ(client.Put("/echo", "", "text/plain")->status, 201);
    EXPECT_EQ(client.Put("/echo", "", "text/plain")->status, 201);
    EXPECT_EQ(client.Put("/echo", "", "text/plain")->status, 200);
    auto scripts = json::parse(server.client("control").Get("/scripts")->body)["scripts"];
    // The PUT script left the list after its second use, so only the unlimited one remains.
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0]["path"], "/samples/*");
    EXPECT_EQ(server.control("/scripts/clear", json::parse(R"({"service":"storage"})"))["cleared"], 1);
    EXPECT_EQ(client.Get("/samples/1.m4a")->status, 404); // the service's own "no such path"
    // Null stands for "no script took part". Indexing a missing key also yields null here, so an
    // entry without the key passes as well.
    EXPECT_EQ(server.logSince(0)["entries"].back()["script"], nullptr);
}

TEST_F(ProgramTest, AnOversizeContentLengthIsRefusedBeforeTheBody)
{
    Program& server = start({"--max-body-bytes", "1024"});
    // The body never comes: the answer must not wait for it.
    std::string answer = rawExchange(server.urls.at("game"),
        "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n", 3000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    // A body of exactly the limit, 1024 bytes, is accepted; the limit itself is allowed.
    EXPECT_EQ(server.client("game").Post("/echo", std::string(1024, 'a'), "text/plain")->status, 200);
}

// The server reads ahead of the request it is answering: what it has read of the next request
// stays for that one, and a reply larger than what it gathers before sending leaves whole.
TEST_F(ProgramTest, OneConnectionAnswersPipelinedRequestsWholeAndInOrder)
{
    Program& server = start();
    const std::string big(200 * 1024, 'b');
    // All three requests go out in one write. Only the last asks for the connection to be closed,
    // which is what ends the read, so the answer holds every reply back to back.
    std::string answer = rawExchange(server.urls.at("game"),
        "GET /echo?n=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        "POST /echo?n=2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: "
            + std::to_string(big.size()) + "\r\n\r\n" + big
            + "GET /echo?n=3 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
        5000, true);
    std::vector<json> replies;
    // Walks through the replies by their own lengths: the head, the four bytes of the blank line,
    // then as many body bytes as Content-Length says. The next reply must begin exactly there.
    for (size_t at = 0; at < answer.size();) {
        size_t headEnd = answer.find("\r\n\r\n", at);
        ASSERT_NE(headEnd, std::string::npos) << answer.substr(at, 200);
        std::string head = answer.substr(at, headEnd - at);
        EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
        size_t length = head.find("Content-Length: ");
        ASSERT_NE(length, std::string::npos) << head;
        // 16 is the length of "Content-Length: "; stoul then stops at the end of the line.
        size_t bytes = std::stoul(head.substr(length + 16));
        // Must come before the substr below, which would quietly return a shorter text for a reply
        // that was cut off.
        ASSERT_LE(headEnd + 4 + bytes, answer.size()) << "reply " << replies.size() + 1 << " cut short";
        replies.push_back(json::parse(answer.substr(headEnd + 4, bytes)));
        at = headEnd + 4 + bytes;
    }
    ASSERT_EQ(replies.size(), 3u);
    // Reply 0 must carry n=1, reply 1 n=2 and so on, which proves the order.
    for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(replies[i]["query"]["n"], std::to_string(i + 1));
    EXPECT_EQ(replies[1]["body"], big);
}

TEST_F(ProgramTest, BadInputGetsErrorRepliesAndTheProgramCarriesOn)
{
    Program& server = start({"--max-body-bytes", "1024"});
    auto client = server.client("game");
    // `send` is a function so that each request is made inside the loop, under its own trace name,
    // and not while the table is built.
    struct Case {
        const char* name;
        std::function<httplib::Result()> send;
        int status;
    };
    // %G0 is not a hex pair, %FF decodes to a byte that is not valid in UTF-8, and the query ends
    // in the middle of an escape. The 4096-byte body exceeds the 1024 set above.
    const Case cases[] = {
        {"bad escape in the form", [&] { return client.Post("/echo", "a=%G0", "application/x-www-form-urlencoded"); },
            400},
        {"form not UTF-8", [&] { return client.Post("/echo", "a=%FF", "application/x-www-form-urlencoded"); }, 400},
        {"bad escape in the query", [&] { return client.Get("/echo?a=%"); }, 400},
        {"body over the limit", [&] { return client.Post("/echo", std::string(4096, 'a'), "text/plain"); }, 413},
        {"path too long", [&] { return client.Get("/" + std::string(5000, 'p')); }, 414},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.send();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_TRUE(json::parse(result->body).contains("error")) << result->body;
    }
    auto entries = server.logSince(0)["entries"];
    // Each refused request is logged once with its error, including those turned away before a
    // service could handle them.
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const auto& entry : entries)
        EXPECT_TRUE(entry.contains("error")) << entry.dump();

    auto controlClient = server.client("control");
    // The last body is a list whose first script is valid and whose second has no path. It must be
    // refused as a whole, with the good half not queued either.
    const char* badControl[] = {
        "{not json",
        "",
        R"({"service":"nowhere","path":"/echo"})",
        R"({"service":"game","path":"/echo","status":"teapot"})",
        R"([{"service":"game","path":"/echo","status":500},{"service":"game"}])",
    };
    for (const char* body : badControl) {
        SCOPED_TRACE(body);
        auto result = controlClient.Post("/script", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        EXPECT_TRUE(json::parse(result->body).contains("error"));
    }
    EXPECT_EQ(controlClient.Get("/log?since=x")->status, 400);
    EXPECT_EQ(controlClient.Get("/nothing")->status, 404);
    EXPECT_EQ(json::parse(controlClient.Get("/scripts")->body)["scripts"].size(), 0u) << "a bad list queued a part";
    EXPECT_EQ(client.Get("/echo")->status, 200);
}

TEST_F(ProgramTest, LogIsInTheFileAndOnTheControlPort)
{
    Program& server = start();
    auto client = server.client("realtime");
    client.Post("/echo?x=1", "b=2&b=3", "application/x-www-form-urlencoded");
    client.Post("/echo", "{}", "application/json");
    server.client("game").Get("/echo");

    // Read while the program is still running, so an entry has to be in the file by the time the
    // client has its reply.
    std::ifstream file(server.log);
    std::vector<json> lines;
    for (std::string text; std::getline(file, text);)
        lines.push_back(json::parse(text));
    auto logged = server.logSince(0);
    EXPECT_EQ(logged["last"], 3);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(logged["entries"].size(), 3u);
    // The file and the control port must agree entry by entry, in content as well as in order.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], logged["entries"][i]);

    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[0]["service"], "realtime");
    EXPECT_EQ(lines[0]["method"], "POST");
    EXPECT_EQ(lines[0]["query"], json::parse(R"({"x":"1"})"));
    EXPECT_EQ(lines[0]["form"], json::parse(R"({"b":["2","3"]})"));
    EXPECT_EQ(lines[0]["status"], 200);
    EXPECT_TRUE(lines[0].contains("time") && lines[0].contains("ms"));
    EXPECT_EQ(lines[1]["contentType"], "application/json");
    EXPECT_EQ(lines[1]["bodyBytes"], 2);

    // The filters combine: since=1 leaves out entry 1, and the service name leaves out entry 3,
    // which belongs to "game". Only entry 2 remains.
    auto filtered = json::parse(server.client("control").Get("/log?since=1&service=realtime&path=/echo")->body);
    ASSERT_EQ(filtered["entries"].size(), 1u);
    EXPECT_EQ(filtered["entries"][0]["seq"], 2);

    EXPECT_EQ(server.control("/log/clear", json::object())["cleared"], 3);
    EXPECT_EQ(std::filesystem::file_size(server.log), 0u);
    client.Get("/echo");
    // Clearing empties the file and the list but does not restart the numbering. After three
    // cleared entries the next one is 4, so marks taken earlier stay usable.
    EXPECT_EQ(server.logSince(0)["entries"][0]["seq"], 4);
}

TEST_F(ProgramTest, StopsOnSignalsAndOnTheControlCall)
{
    for (const char* how : {"SIGTERM", "SIGINT", "control"}) {
        SCOPED_TRACE(how);
        // Each round gets a new process on the same directory; the previous one has already been
        // waited for at the end of its round.
        Program& server = start();
        // A long scripted delay in progress must not hold the stop.
        server.control("/script", json::parse(R"({"service":"game","path":"/echo","delayMs":60000})"));
        std::thread waiting([&] { server.client("game").Get("/echo"); });
        // Gives the request time to reach its delay before the stop is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Puts a finished "platform" entry in the log ahead of the stop. Were the pending game
        // request not logged on shutdown, this entry would be the last line and the check at the
        // end would fail.
        server.client("platform").Get("/echo");
        auto started = Clock::now();
        if (std::string(how) == "control")
            EXPECT_EQ(server.control("/stop", json::object())["stopping"], true);
        else
            server.signal(std::string(how) == "SIGTERM" ? SIGTERM : SIGINT);
        EXPECT_EQ(server.line(), "stopped");
        int status = server.wait();
        // The join returns only once the stop has broken off the delayed request; the 10 second
        // limit below is well short of the scripted 60.
        waiting.join();
        EXPECT_LT(msSince(started), 10000);
        // Signals must lead to an orderly exit with code 0, not to death by the signal, for which
        // WIFEXITED would be false.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::ifstream file(server.log);
        std::string last;
        for (std::string text; std::getline(file, text);)
            last = text;
        EXPECT_EQ(json::parse(last)["service"], "game") << "the dropped request is logged last";
    }
}

TEST_F(ProgramTest, RestartsReuseTheCertificates)
{
    start();
    std::ifstream first(dir / "ca.pem");
    std::string ca((std::istreambuf_iterator<char>(first)), {});
    program->signal(SIGTERM);
    // The first process has to be gone before the second starts on the same directory.
    program->wait();
    Program& again = start();
    std::ifstream second(dir / "ca.pem");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), {}), ca);
    // The client checks the server against ca.pem, so this also shows that the certificate in use
    // still belongs to the unchanged CA.
    EXPECT_EQ(again.client("game").Get("/echo")->status, 200);
}

TEST_F(ProgramTest, FixedPortsAndUsage)
{
    {
        // Built directly, not with start(), because a program that prints its usage and ends does
        // not reach "ready".
        Program help(dir, {"--help"});
        EXPECT_EQ(help.line().rfind("Usage: devserver", 0), 0u);
        // The whole wait status is 0 only for a normal exit with code 0.
        EXPECT_EQ(help.wait(), 0);
    }
    // In order: a port without "=", an unknown service, a port above 65535, no threads at all, and
    // an unknown option.
    for (std::vector<std::string> bad : {std::vector<std::string> {"--port", "game"}, {"--port", "nowhere=1234"},
             {"--port", "game=70000"}, {"--threads", "0"}, {"--what"}}) {
        Program wrong(dir, bad);
        // Nothing appears on standard output, so a launcher reading it sees the end at once. Exit
        // code 2 marks wrong arguments, as opposed to 1 for a start that failed.
        EXPECT_EQ(wrong.line(), "");
        int status = wrong.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad[0];
    }
    // A port taken by another listener fails the start with status 1.
    Program& first = start();
    std::string port = first.urls["game"].substr(first.urls["game"].rfind(':') + 1);
    // The first program is still running on the test's own directory, so the clashing one gets
    // another. It is removed after the inner block, when that program is gone.
    std::filesystem::path other = temporaryDirectory();
    {
        Program clash(other, {"--port", "music=" + port});
        EXPECT_EQ(clash.line(), "");
        int status = clash.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    }
    std::filesystem::remove_all(other);
}

} // namespace

namespace {

// A game call as the client sends it: a form POST with the common parameters.
json gameCall(const Program& program, const std::string& path, httplib::Params params)
{
    // Params is a multimap, so emplace adds to what the caller passed and does not replace it; a
    // caller that also set "v" would send it twice.
    params.emplace("v", "1");
    params.emplace("version", "2.5");
    auto result = program.client("game").Post(path, params);
    // Checks the HTTP status only. The game can report a problem inside a 200 reply under "error",
    // which the caller has to look for.
    if (!result || result->status != 200)
        throw std::runtime_error("game call failed: " + path);
    return json::parse(result->body);
}

} // namespace

TEST_F(ProgramTest, ABotPlaysItsTurnsOnTheControlCallAndTheVersionTellsTheScoringRule)
{
    auto& server = start();
    json settings = server.control("/game/settings", json::object());
    EXPECT_EQ(settings["botDelayMs"], 5000) << "the default delay";
    EXPECT_EQ(settings["scoreVersion"], 0);
    // Ten minutes is far longer than the test runs, so the bots move only when the control call
    // tells them to.
    settings = server.control("/game/settings", json::parse(R"({"scoreVersion": 1, "botDelayMs": 600000})"));
    EXPECT_EQ(settings["scoreVersion"], 1);
    EXPECT_EQ(settings["botDelayMs"], 600000);
    EXPECT_EQ(gameCall(server, "/version/", {})["scoreVersion"], 1);
    auto refused = server.client("control").Post("/game/settings", R"({"botDelayMs": -1})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    auto listed = server.client("control").Get("/game/bots");
    ASSERT_TRUE(listed && listed->status == 200);
    json bots = json::parse(listed->body)["bots"];
    ASSERT_EQ(bots.size(), 3u);

    json account = server.control("/users", json::parse(R"({"username": "quizzer"})"));
    // The account's token is traded here for a game user with an id and a token of its own; the
    // later game calls use those two.
    json user = gameCall(server, "/user/get-create-grando/", {{"authToken", account["authToken"]}})["user"];
    std::string id = user["id"];
    httplib::Params player {{"userId", id}, {"authToken", user["token"]}};
    // Takes its argument by value and adds the player's id and token, so that each call below
    // lists only what is special to it.
    auto with = [&](httplib::Params extra) {
        extra.insert(player.begin(), player.end());
        return extra;
    };
    json first = gameCall(server, "/quiz/get/", with({{"random", "1"}, {"genreId", "2"}}));
    std::string bot = first["opponentId"];
    EXPECT_NE(std::find(bots.begin(), bots.end(), bot), bots.end()) << "a random encounter is a bot";
    json answers = json::array();
    // Answers each question with the index the quiz itself gives as correct, so the finish call
    // gets one entry per question.
    for (const auto& q : first["quiz"]["questions"])
        answers.push_back(json {{"answerTime", 1500}, {"answerIndex", q["answerIndex"]}, {"usedPowerUp", false}});
    // The answers travel as JSON text inside a single form field, hence the dump().
    json finished = gameCall(server, "/quiz/finish/", with({{"opponentId", bot}, {"answers", answers.dump()}}));
    ASSERT_FALSE(finished.contains("error")) << finished.dump();

    // Long before the delay is over, the bot has not played; the control call has it play now.
    json pvp = gameCall(server, "/user/data/", with({}))["pvp"];
    ASSERT_EQ(pvp.size(), 1u);
    EXPECT_EQ(pvp[0]["quiz"]["createdBy"], id);
    // The bot makes two moves: it finishes the player's quiz and then starts one of its own. That
    // is why the newest quiz is now created by the bot and waits for the second player, while the
    // earlier one is completed.
    EXPECT_EQ(server.control("/game/bots/play", json::object())["played"], 2);
    pvp = gameCall(server, "/user/data/", with({}))["pvp"];
    EXPECT_EQ(pvp[0]["quiz"]["createdBy"], bot);
    EXPECT_EQ(pvp[0]["quiz"]["currentState"], "secondPlayerTurn");
    EXPECT_TRUE(pvp[0].contains("hasWonPreviousQuiz"));
    json second = gameCall(server, "/quiz/get/", with({{"opponentId", bot}}));
    EXPECT_EQ(second["previousQuiz"]["currentState"], "completed");
    EXPECT_EQ(second["quiz"]["currentState"], "secondPlayerTurn");
}

// Songs a player liked before a test are seeded by a control call; the game's like question then
// names that player for them, and the call refuses an unknown player or a list that is no list.
TEST_F(ProgramTest, SeededLikesAnswerTheLikeQuestion)
{
    auto& server = start();
    json account = server.control("/users", json::parse(R"({"username": "liker"})"));
    json user = gameCall(server, "/user/get-create-grando/", {{"authToken", account["authToken"]}})["user"];
    std::string id = user["id"];
    json liked = server.control("/game/likes", json {{"userId", id}, {"songs", json::array({"s1", "s3"})}});
    EXPECT_EQ(liked["liked"], 2);
    // Users and songs are sent as JSON arrays written into form fields.
    json answer = gameCall(server, "/user/likes/is-liking/",
        {{"userId", id}, {"authToken", user["token"]}, {"users", json::array({id}).dump()},
            {"songs", json::array({"s1", "s2", "s3"}).dump()}});
    // Every song asked about is a key in the answer. "s2" was not seeded and gets an empty list
    // instead of being left out.
    EXPECT_EQ(answer, json::parse(R"({"s1": [")" + id + R"("], "s2": [], "s3": [")" + id + R"("]})"));
    auto control = server.client("control");
    // An unknown number, an id that is not a number, and a body with no user whose songs are a
    // string.
    for (const char* body : {R"({"userId": "999999", "songs": ["s1"]})", R"({"userId": "nobody", "songs": ["s1"]})",
             R"({"songs": "s1"})"}) {
        SCOPED_TRACE(body);
        auto refused = control.Post("/game/likes", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
}

TEST_F(ProgramTest, MasterySeededOnAPlaylistAddsUpAndBadBodiesAreRefused)
{
    Program& server = start();
    json account = server.control("/users", json::parse(R"({"username": "master"})"));
    json user = gameCall(server, "/user/get-create-grando/", {{"authToken", account["authToken"]}})["user"];
    std::string id = user["id"];
    EXPECT_EQ(server.control("/game/mastery", json {{"userId", id}, {"genreId", "8"}, {"xp", 900}})["xp"], 900);
    // The reply gives the total, not the amount just added: 900 + 100 = 1000.
    EXPECT_EQ(server.control("/game/mastery", json {{"userId", id}, {"genreId", "8"}, {"xp", 100}})["xp"], 1000);
    auto control = server.client("control");
    // An unknown user, no user at all, a negative amount, and an amount given as a string.
    for (const char* body : {R"({"userId": "999999", "genreId": "8", "xp": 5})", R"({"genreId": "8", "xp": 5})",
             R"({"userId": "1", "genreId": "8", "xp": -5})", R"({"userId": "1", "genreId": "8", "xp": "5"})"}) {
        SCOPED_TRACE(body);
        auto refused = control.Post("/game/mastery", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
}

TEST_F(ProgramTest, TheRealtimeServiceHoldsSubscribesUntilAPublishOrTheHoldTime)
{
    Program& server = start();
    const std::string key = json::parse(server.client("control").Get("/realtime/key")->body)["subscribeKey"];
    // Asks the control port how many subscribe requests are being held at this moment.
    auto held = [&] { return json::parse(server.client("control").Get("/realtime/held")->body)["held"].get<int>(); };
    auto realtime = server.client("realtime");
    // A wrong key, a token with a letter in it, and a 1 where the accepted requests below have a
    // 0.
    for (const std::string& path : std::vector<std::string> {
             "/subscribe/other-key/a/0/0", "/subscribe/" + key + "/a/0/12x", "/subscribe/" + key + "/a/1/0"}) {
        auto refused = realtime.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 400) << path;
        EXPECT_TRUE(json::parse(refused->body).contains("error")) << path;
    }
    // Token 0 is answered at once with no messages and a current token, which the next subscribe
    // passes on to wait for anything newer.
    json now = json::parse(realtime.Get("/subscribe/" + key + "/a/0/0")->body);
    ASSERT_TRUE(now.is_array() && now.size() == 2 && now[0].empty());
    const std::string token = now[1];
    EXPECT_EQ(token.size(), 17u);
    json time = json::parse(realtime.Get("/time/0")->body);
    ASSERT_TRUE(time.is_array() && time[0].is_number_integer());

    // Nothing new waits for the hold time, then answers with the same token.
    server.control("/realtime/settings", json {{"holdMs", 200}});
    auto started = Clock::now();
    json quiet = json::parse(realtime.Get("/subscribe/" + key + "/a/0/" + token)->body);
    // Nothing was published, so the message list is empty and the token comes back unchanged.
    EXPECT_EQ(quiet, json::parse(R"([[],")" + token + R"("])"));
    EXPECT_GE(msSince(started), 200);
    const std::string published = token;

    // A held request ends when the program stops.
    server.control("/realtime/settings", json {{"holdMs", 300000 - 1}});
    // Uses its own client, since this request blocks its thread. `key` and `published` are
    // captured by reference and outlive it because of the join below.
    std::thread holding([&] { server.client("realtime").Get("/subscribe/" + key + "/a/0/" + published); });
    // Waits up to about two seconds for the request to be counted as held; stopping sooner would
    // not test a held request.
    for (int i = 0; i < 100 && held() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(held(), 1);
    started = Clock::now();
    server.control("/stop", json::object());
    EXPECT_EQ(server.line(), "stopped");
    holding.join();
    // Far below both the hold time and the client's 30 second read timeout, so it was the stop
    // that ended the request.
    EXPECT_LT(msSince(started), 10000);
}

TEST_F(ProgramTest, AReturningPlayerHasAGameInEveryRowStateAndACarousel)
{
    Program& server = start();
    json account = server.control("/users", json::parse(R"({"userId": "returning-test", "username": "robin"})"));
    json seeded = server.control("/game/returning-player", json {{"userId", "returning-test"}});
    ASSERT_EQ(seeded["opponents"].size(), 5u) << seeded.dump();
    json again = server.control("/game/returning-player", json {{"userId", "returning-test"}});
    // The second call lists the same opponents with "added" false, so seeding can be repeated
    // without doubling games.
    for (const auto& o : again["opponents"])
        EXPECT_FALSE(o["added"].get<bool>()) << "a second seeding adds nothing";
    json reply = gameCall(server, "/user/get-create-grando/", {{"authToken", account["authToken"]}});
    EXPECT_EQ(reply["user"]["id"], seeded["gameId"]);
    EXPECT_EQ(reply["pvp"].size(), 5u);
    int deleted = 0;
    // A set merges equal names, so the comparison below also proves that the five opponents are
    // all different.
    std::set<std::string> names;
    for (const auto& e : reply["pvp"]) {
        // Counts the games that someone deleted. The key must be present in each one, with null
        // for a game that was not deleted, because a const object cannot be indexed by a missing
        // key.
        deleted += !e["deleterId"].is_null();
        names.insert(e.value("opponentName", ""));
    }
    EXPECT_EQ(deleted, 1);
    // Each opponent by the name the game shows, not by the login.
    EXPECT_EQ(names, (std::set<std::string> {"Margot F.", "Theo B.", "Lena O.", "Ravi S.", "Jonas W."}));
    ASSERT_TRUE(reply.contains("carousel"));
    EXPECT_EQ(reply["carousel"]["views"].size(), 6u);
    // The carousel belongs beside the user in the reply, not inside it.
    EXPECT_FALSE(reply["user"].contains("carousel"));
    auto storage = server.client("storage");
    auto cover = storage.Get("/images/facebook/1.png");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->status, 200);
    EXPECT_EQ(cover->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(storage.Get("/images/facebook/missing-cover.png")->status, 404);
}
