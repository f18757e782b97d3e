#include "Listener.h"

#include "Multipart.h"
#include "Reply.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace devserver {

namespace {

// The library calls its error hook for every reply of status 400 or more, ours included; this
// tells the two apart. Each connection is served on one thread from request to reply.
thread_local bool tHandled = false;
// Set for a request whose framing is ambiguous: after its reply the connection closes, since
// where its body ends (and the next request begins) cannot be told.
thread_local bool tCloseAfterReply = false;
// Why we refused the request before routing it (empty: we did not).
thread_local std::string tRejection;

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

short waitOn(socket_t socket, short events, int timeoutMs)
{
    pollfd entry {socket, events, 0};
    int n;
    do
        n = ::poll(&entry, 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    return n > 0 ? entry.revents : 0;
}

// The library's own connection loop, measured per keep-alive request: it reads the request a
// byte at a time through TLS, asks the socket before every read and every write whether it is
// ready, looks up both addresses again, and writes the reply's head and body as two records
// (corking the socket in between) -- about fifteen system calls where five do. This stream serves
// a connection the same way over a buffer: the request comes in with one read, the reply of a
// request marked by sendReplyTogether leaves as one record with one write, and the addresses are
// read once per connection. Each connection is served on one thread from request to reply.
//
// The socket does not block: every wait is a poll with its own limit, so that the time for a
// request's head is bounded as a whole, not per read (a byte every few seconds would otherwise
// hold the thread as long as the client likes).
class BufferedTlsStream final : public httplib::Stream {
public:
    BufferedTlsStream(socket_t socket, SSL* ssl, int readTimeoutMs, int writeTimeoutMs, int headMs)
        : _socket(socket)
        , _ssl(ssl)
        , _readTimeoutMs(readTimeoutMs)
        , _writeTimeoutMs(writeTimeoutMs)
        , _headMs(headMs)
    {
        address(true, _remoteIp, _remotePort);
        address(false, _localIp, _localPort);
    }

    SSL* ssl() const { return _ssl; }

    // A head longer than this is cut off: the library's read of it fails, and it answers 400.
    static constexpr size_t maxHeadBytes = 64 * 1024;

    // A request's head has begun (its first byte is here): it has the head time to come whole.
    void startHead()
    {
        _inHead = true;
        _head.clear();
        _headDeadline = Clock::now() + std::chrono::milliseconds(_headMs);
        _fenced = false;
        _replay.clear();
        _replayAt = 0;
        _passLeft = 0;
    }
    // The head has been read; the body's reads each wait up to the read time-out.
    void endHead() { _inHead = false; }
    // The request's head as it came, byte for byte: the library reads it a line at a time and
    // lets through, or drops without a word, lines a request may not hold.
    const std::string& head() const { return _head; }

    // What the library may read of the request's body from here on: the pieces given, then
    // `passLength` bytes from the connection, then nothing (its reads end there). The body ends
    // where we framed it, whatever the library would make of what follows.
    void fenceBody(std::vector<std::string> replay, unsigned long long passLength)
    {
        _fenced = true;
        _replay = std::move(replay);
        _replayAt = 0;
        _passLeft = passLength;
    }
    // Whether part of the fenced body was never read: the rest of it is still on the connection,
    // in the place of the next request's head.
    bool bodyLeftUnread() const
    {
        if (!_fenced)
            return false;
        if (_passLeft > 0)
            return true;
        size_t left = 0;
        for (const auto& piece : _replay)
            left += piece.size();
        return _replayAt < left;
    }

    // Waits up to `timeoutMs` for something to read; true also when the peer closed or failed,
    // which the next read then finds.
    bool awaitInput(int timeoutMs) const
    {
        return _begin < _end || SSL_has_pending(_ssl) || waitFor(POLLIN, timeoutMs) != 0;
    }

    bool is_readable() const override { return awaitInput(_readTimeoutMs); }

    bool is_writable() const override
    {
        short events = waitFor(POLLIN | POLLOUT, _writeTimeoutMs);
        if (!(events & POLLOUT))
            return false;
        if (!(events & (POLLIN | POLLHUP | POLLERR)))
            return true;
        // Readable: the next request already, or the peer's end.
        char byte;
        return ::recv(_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    ssize_t read(char* data, size_t size) override
    {
        if (_inHead) {
            if (_head.size() >= maxHeadBytes)
                return -1;
            ssize_t n = readThrough(data, std::min(size, maxHeadBytes - _head.size()));
            if (n > 0)
                _head.append(data, static_cast<size_t>(n));
            return n;
        }
        if (!_fenced)
            return readThrough(data, size);
        size_t at = _replayAt;
        for (const auto& piece : _replay) {
            if (at < piece.size()) {
                size_t n = std::min(size, piece.size() - at);
                std::memcpy(data, piece.data() + at, n);
                _replayAt += n;
                return static_cast<ssize_t>(n);
            }
            at -= piece.size();
        }
        if (_passLeft == 0)
            return 0;
        ssize_t n = readThrough(data, static_cast<size_t>(std::min<unsigned long long>(size, _passLeft)));
        if (n > 0)
            _passLeft -= static_cast<unsigned long long>(n);
        return n;
    }

    // What the connection brings, past any fence: for reading a body ourselves.
    ssize_t readThrough(char* data, size_t size)
    {
        // The library reads the request's head a byte at a time.
        if (size == 1 && _begin < _end) {
            *data = _in[_begin++];
            return 1;
        }
        if (_begin == _end) {
            if (size >= sizeof _in)
                return readTls(data, size);
            ssize_t n = readTls(_in, sizeof _in);
            if (n <= 0)
                return n;
            _begin = 0;
            _end = static_cast<size_t>(n);
        }
        size_t n = std::min(size, _end - _begin);
        std::memcpy(data, _in + _begin, n);
        _begin += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* data, size_t size) override
    {
        if (_gathering) {
            _out.append(data, size);
            if (_out.size() >= maxGathered && !flush())
                return -1;
            return static_cast<ssize_t>(size);
        }
        if (!flush() || !writeTls(data, size))
            return -1;
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = _remoteIp;
        port = _remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = _localIp;
        port = _localPort;
    }
    socket_t socket() const override { return _socket; }

    // From here to endReply, what is written is held and leaves together.
    void gather() { _gathering = true; }
    // Sends what was held; later writes go straight out.
    bool endReply()
    {
        _gathering = false;
        return flush();
    }

private:
    // A reply larger than this leaves in pieces of it; the head still shares the first.
    static constexpr size_t maxGathered = 64 * 1024;

    short waitFor(short events, int timeoutMs) const { return waitOn(_socket, events, timeoutMs); }

    // How long a read may wait: the read time-out, within the head's time while reading a head.
    int readWaitMs() const
    {
        return _inHead ? std::min(_readTimeoutMs, millisecondsLeft(_headDeadline)) : _readTimeoutMs;
    }

    // What TLS wants before it can go on (a record to read, room to write), waited for up to the
    // time given; false when it did not come or the connection failed.
    bool await(int error, int readMs)
    {
        if (error == SSL_ERROR_WANT_READ)
            return readMs > 0 && waitFor(POLLIN, readMs) != 0;
        if (error == SSL_ERROR_WANT_WRITE)
            return waitFor(POLLOUT, _writeTimeoutMs) != 0;
        return false;
    }

    ssize_t readTls(char* data, size_t size)
    {
        while (true) {
            ERR_clear_error();
            int n = SSL_read(_ssl, data, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (n > 0)
                return n;
            int error = SSL_get_error(_ssl, n);
            if (error == SSL_ERROR_ZERO_RETURN)
                return 0;
            if (!await(error, readWaitMs()))
                return -1;
        }
    }

    // Whether the peer is still there, by one look at the socket without waiting: one that sent
    // more (the next request) is, one that closed or failed is not. Cheaper than is_writable's
    // wait for room, which the blocking write does itself, up to the socket's send time-out.
    bool peerOpen() const
    {
        char byte;
        ssize_t n = ::recv(_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }

    // Like the library, nothing is written to a peer that has gone: the write would fail, or with
    // SIGPIPE not ignored, end the process.
    bool writeTls(const char* data, size_t size)
    {
        if (!peerOpen())
            return false;
        while (size > 0) {
            ERR_clear_error();
            // A write that must wait is retried with the same piece, as TLS wants.
            int n = SSL_write(_ssl, data, static_cast<int>(std::min<size_t>(size, INT_MAX)));
            if (n <= 0) {
                if (!await(SSL_get_error(_ssl, n), _readTimeoutMs))
                    return false;
                continue;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    bool flush()
    {
        if (_out.empty())
            return true;
        bool written = writeTls(_out.data(), _out.size());
        _out.clear();
        return written;
    }

    void address(bool remote, std::string& ip, int& port) const
    {
        sockaddr_storage storage {};
        socklen_t length = sizeof storage;
        auto* raw = reinterpret_cast<sockaddr*>(&storage);
        if ((remote ? ::getpeername(_socket, raw, &length) : ::getsockname(_socket, raw, &length)) != 0)
            return;
        char host[NI_MAXHOST];
        if (::getnameinfo(raw, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
            return;
        ip = host;
        port = ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(raw)->sin6_port
                                                   : reinterpret_cast<sockaddr_in*>(raw)->sin_port);
    }

    socket_t _socket;
    SSL* _ssl;
    int _readTimeoutMs;
    int _writeTimeoutMs;
    int _headMs;
    bool _inHead {false};
    Clock::time_point _headDeadline {};
    std::string _head;
    bool _fenced {false};
    std::vector<std::string> _replay;
    size_t _replayAt {0};
    unsigned long long _passLeft {0};
    char _in[16 * 1024];
    size_t _begin {0};
    size_t _end {0};
    std::string _out;
    bool _gathering {false};
    std::string _remoteIp;
    int _remotePort {0};
    std::string _localIp;
    int _localPort {0};
};

// The stream of the connection this thread serves, for sendReplyTogether.
thread_local BufferedTlsStream* tStream = nullptr;

void endReply()
{
    if (tStream)
        tStream->endReply();
}

int milliseconds(time_t seconds, time_t microseconds)
{
    return static_cast<int>(std::min<time_t>(seconds * 1000 + microseconds / 1000, INT_MAX));
}

// The TLS handshake, within the head time as a whole.
bool acceptTls(socket_t socket, SSL* ssl, int headMs, int writeTimeoutMs)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(headMs);
    while (true) {
        ERR_clear_error();
        int n = SSL_accept(ssl);
        if (n == 1)
            return true;
        int error = SSL_get_error(ssl, n);
        int left = millisecondsLeft(deadline);
        if (left == 0)
            return false;
        if (error == SSL_ERROR_WANT_READ) {
            if (waitOn(socket, POLLIN, left) == 0)
                return false;
        } else if (error == SSL_ERROR_WANT_WRITE) {
            if (waitOn(socket, POLLOUT, std::min(left, writeTimeoutMs)) == 0)
                return false;
        } else {
            return false;
        }
    }
}

// A client may still be sending what we did not read (the body of a request refused before it):
// closing with that unread would reset the connection, and a reset can destroy the reply before
// the client has read it. Our end is closed for writing first, so the client sees the reply end;
// then what still comes is read and dropped, for a short while at most.
void lingerOn(socket_t socket)
{
    constexpr int lingerMs = 1000;
    ::shutdown(socket, SHUT_WR);
    auto deadline = Clock::now() + std::chrono::milliseconds(lingerMs);
    char buffer[16 * 1024];
    for (int left = lingerMs; left > 0 && waitOn(socket, POLLIN, left) != 0; left = millisecondsLeft(deadline)) {
        ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
}

// The library's HTTPS server with its connection loop replaced (see BufferedTlsStream): the same
// keep-alive wait and count, graceful close, and request handling; the handshake and each
// request's head bounded as a whole.
class TlsServer final : public httplib::SSLServer {
public:
    TlsServer(const char* cert, const char* key, int headMs)
        : httplib::SSLServer(cert, key)
        , _headMs(headMs)
    {
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        int flags = ::fcntl(socket, F_GETFL, 0);
        bool served = false;
        SSL* ssl = flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0 ? nullptr : SSL_new(ssl_context());
        if (ssl && SSL_set_fd(ssl, socket) == 1) {
            // Reads take whatever has arrived, not one record header and then its body.
            SSL_set_read_ahead(ssl, 1);
            bool refused = false;
            if (acceptTls(socket, ssl, _headMs, milliseconds(write_timeout_sec_, write_timeout_usec_)))
                served = serve(socket, ssl, refused);
            if (served)
                SSL_shutdown(ssl);
            if (refused)
                lingerOn(socket);
        }
        SSL_free(ssl);
        ERR_clear_error();
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }

    // Serves the connection's requests; `refused` tells that it ends on one whose end was not
    // read (refused before its body, or its body left unread).
    bool serve(socket_t socket, SSL* ssl, bool& refused)
    {
        BufferedTlsStream stream(socket, ssl, milliseconds(read_timeout_sec_, read_timeout_usec_),
            milliseconds(write_timeout_sec_, write_timeout_usec_), _headMs);
        tStream = &stream;
        bool served = false;
        int keepAliveMs = milliseconds(keep_alive_timeout_sec_, 0);
        // The keep-alive time is how long a connection may stay idle between requests: a new one
        // has the head's time for its first request, as it had for its handshake, however short
        // the keep-alive is.
        int waitMs = _headMs;
        for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET && stream.awaitInput(waitMs);
             --left) {
            waitMs = keepAliveMs;
            bool closed = false;
            tCloseAfterReply = false;
            tRejection.clear();
            stream.startHead();
            served
                = process_request(stream, left == 1, closed, [ssl](httplib::Request& request) { request.ssl = ssl; });
            served = stream.endReply() && served;
            stream.endHead();
            refused = tCloseAfterReply || stream.bodyLeftUnread();
            if (!served || closed || refused)
                break;
        }
        tStream = nullptr;
        return served;
    }

    int _headMs;
};

// The library's pool of request threads, which grows while every thread is busy (up to its most)
// instead of leaving new connections queued behind slow ones. Threads it grew stay for later.
class GrowingThreadPool final : public httplib::TaskQueue {
public:
    GrowingThreadPool(size_t threads, size_t most)
        : _most(std::max(threads, most))
    {
        std::lock_guard lock(_mutex);
        while (_threads.size() < threads)
            addThread();
    }

    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
            if (!_shutdown && _idle < _jobs.size() && _threads.size() < _most)
                addThread();
        }
        _ready.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(_mutex);
            _shutdown = true;
        }
        _ready.notify_all();
        // No thread is added once shut down, so the list no longer changes.
        for (auto& thread : _threads)
            thread.join();
    }

private:
    // Called with the lock held.
    void addThread()
    {
        _threads.emplace_back([this] { work(); });
    }

    void work()
    {
        std::unique_lock lock(_mutex);
        while (true) {
            ++_idle;
            _ready.wait(lock, [this] { return _shutdown || !_jobs.empty(); });
            --_idle;
            if (_jobs.empty())
                return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t _most;
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    size_t _idle {0};
    bool _shutdown {false};
};

// Paths longer than this are refused before routing: route patterns are regular expressions,
// whose matcher recurses once per character.
constexpr size_t maxPathBytes = 4096;

// The body length the request's header announces; 0 without one, or when it is no number (the
// library answers that itself).
unsigned long long announcedLength(const httplib::Request& request)
{
    if (!request.has_header("Content-Length"))
        return 0;
    std::string text = request.get_header_value("Content-Length");
    unsigned long long length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec == std::errc::result_out_of_range)
        return ULLONG_MAX;
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return length;
}

bool isDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && ::strncasecmp(a.c_str(), b, a.size()) == 0;
}

constexpr const char* lengthNotANumber = "Content-Length is not a number";
constexpr const char* codingNotChunked = "a Transfer-Encoding other than chunked";

// Why the request's framing is ambiguous, if it is (RFC 9112, 6.3): a reader could take its body
// to end elsewhere than we do, and read the rest as another request.
const char* framingError(const httplib::Request& request)
{
    const size_t lengths = request.get_header_value_count("Content-Length");
    const size_t codings = request.get_header_value_count("Transfer-Encoding");
    if (lengths > 0 && codings > 0)
        return "both Content-Length and Transfer-Encoding";
    for (size_t i = 0; i < lengths; ++i) {
        std::string value = request.get_header_value("Content-Length", i);
        if (!isDigits(value))
            return lengthNotANumber;
        if (value != request.get_header_value("Content-Length", 0))
            return "two different Content-Lengths";
    }
    if (codings > 1 || (codings == 1 && !equalsIgnoringCase(request.get_header_value("Transfer-Encoding"), "chunked")))
        return codingNotChunked;
    return nullptr;
}

bool isTokenCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c))
        || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Why a header line (of the head or of a chunked body's trailer, its CR LF taken off) is not a
// field line as RFC 9112 (5) has it. Each of these the library takes some way of its own -- a
// line without a colon or with a space before it dropped, a folded line's rest made a header of
// its own -- where another reader of the same bytes may take them otherwise.
const char* fieldLineError(std::string_view line)
{
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
        return "a header line folded onto the one before";
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return "a header line without a colon";
    if (colon == 0 || !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), isTokenCharacter))
        return "a header name that is not a token";
    for (char c : line.substr(colon + 1)) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return "a control character in a header value";
    }
    return nullptr;
}

// The value of a field line if it has the name given (in any case), with the spaces around it
// taken off; none otherwise.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name)
{
    if (line.size() <= name.size() || line[name.size()] != ':'
        || ::strncasecmp(line.data(), name.data(), name.size()) != 0)
        return std::nullopt;
    std::string_view value = line.substr(name.size() + 1);
    size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string_view();
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// Why the request's head, as it came, is malformed (RFC 9112, 2.2, 3.2 and 5): every line ends
// with CR LF and holds no NUL or lone CR, every header line is a field line, and there is one
// Host header (none is allowed in HTTP/1.0 only).
const char* headError(std::string_view head, bool hostRequired)
{
    if (head.find('\0') != std::string_view::npos)
        return "a NUL in the request head";
    size_t hosts = 0;
    bool requestLine = true;
    for (size_t at = 0; at < head.size();) {
        size_t end = head.find('\n', at);
        if (end == std::string_view::npos || end == at || head[end - 1] != '\r')
            return "a line of the head not ended by CR LF";
        std::string_view line = head.substr(at, end - 1 - at);
        at = end + 1;
        if (line.find('\r') != std::string_view::npos)
            return "a CR alone in the request head";
        if (line.empty())
            break;
        if (std::exchange(requestLine, false))
            continue;
        if (const char* error = fieldLineError(line))
            return error;
        hosts += valueOf(line, "host") ? 1 : 0;
        // The library drops a header with an empty value and decodes escapes in the others, so
        // that "%35" would be a length of 5: the framing headers are checked as they came.
        if (auto length = valueOf(line, "content-length"); length && !isDigits(std::string(*length)))
            return lengthNotANumber;
        if (auto coding = valueOf(line, "transfer-encoding");
            coding && !equalsIgnoringCase(std::string(*coding), "chunked"))
            return codingNotChunked;
    }
    if (hosts > 1)
        return "more than one Host header";
    if (hosts == 0 && hostRequired)
        return "no Host header";
    return nullptr;
}

// A chunked body (RFC 9112, 7.1) read whole and strictly, before the library reads it: the
// library's own reader has no size limit, takes a chunk size with a sign or spaces before it or
// one too large for its number, and ends the body early at a chunk longer than its size.
class ChunkedBody {
public:
    ChunkedBody(BufferedTlsStream& stream, size_t limit)
        : _stream(stream)
        , _limit(limit)
    {
    }

    // 0 when the body came whole into `data`, else the status of the refusal (400, or 413 for a
    // body over the limit) with `why` for a 400.
    int read(std::string& data, std::string& why)
    {
        std::string line;
        while (true) {
            if (int status = readLine(line, why))
                return status;
            unsigned long long size = 0;
            size_t digits = 0;
            for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])); ++digits) {
                int digit = std::isdigit(static_cast<unsigned char>(line[digits]))
                    ? line[digits] - '0'
                    : std::tolower(static_cast<unsigned char>(line[digits])) - 'a' + 10;
                // Past the limit, the size's exact value no longer matters (and may not fit).
                size = std::min<unsigned long long>(size * 16 + static_cast<unsigned>(digit), ULLONG_MAX / 32);
            }
            if (digits == 0)
                return refuse(why, "a chunk size that is no hexadecimal number");
            size_t rest = line.find_first_not_of(" \t", digits);
            if (rest != std::string::npos && line[rest] != ';')
                return refuse(why, "a chunk size followed by something other than an extension");
            if (size == 0)
                break;
            if (size > _limit - data.size())
                return 413;
            if (int status = readData(data, static_cast<size_t>(size), why))
                return status;
            char end[2];
            if (!readExactly(end, 2) || end[0] != '\r' || end[1] != '\n')
                return refuse(why, "a chunk longer than its size");
        }
        // The trailer's fields are read and dropped: no handler of ours reads any.
        while (true) {
            if (int status = readLine(line, why))
                return status;
            if (line.empty())
                return 0;
            if (const char* error = fieldLineError(line))
                return refuse(why, error);
        }
    }

private:
    // A chunk-size or trailer line is much shorter than this.
    static constexpr size_t maxLineBytes = 4096;

    static int refuse(std::string& why, const char* reason)
    {
        why = std::string("a malformed chunked body: ") + reason;
        return 400;
    }

    int readLine(std::string& line, std::string& why)
    {
        line.clear();
        char c;
        while (true) {
            if (!readExactly(&c, 1))
                return refuse(why, "cut off");
            if (c == '\n')
                break;
            if (line.size() == maxLineBytes)
                return refuse(why, "a line too long");
            line += c;
        }
        // What is not body data counts against the limit too: a body of tiny chunks in long lines
        // is as large as its bytes.
        _framing += line.size() + 1;
        if (_framing > _limit)
            return 413;
        if (line.empty() || line.back() != '\r')
            return refuse(why, "a line not ended by CR LF");
        line.pop_back();
        if (line.find_first_of(std::string_view("\0\r", 2)) != std::string::npos)
            return refuse(why, "a NUL or a CR alone in a line");
        return 0;
    }

    int readData(std::string& data, size_t size, std::string& why)
    {
        size_t at = data.size();
        data.resize(at + size);
        if (!readExactly(data.data() + at, size))
            return refuse(why, "cut off");
        return 0;
    }

    bool readExactly(char* into, size_t size)
    {
        while (size > 0) {
            ssize_t n = _stream.readThrough(into, size);
            if (n <= 0)
                return false;
            into += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    BufferedTlsStream& _stream;
    const size_t _limit;
    size_t _framing {0};
};

// A body as one chunk and the last, which the library's reader takes as it stands.
std::vector<std::string> asOneChunk(std::string data)
{
    if (data.empty())
        return {"0\r\n\r\n"};
    char hex[24];
    auto [end, ec] = std::to_chars(hex, hex + sizeof hex, data.size(), 16);
    (void)ec;
    return {std::string(hex, end) + "\r\n", std::move(data), "\r\n0\r\n\r\n"};
}

// The reply to a request refused before its end was read: the connection closes after it, since
// the rest of the request cannot be told from the next.
void closeAfter(httplib::Response& response)
{
    tCloseAfterReply = true;
    response.set_header("Connection", "close");
}

} // namespace

const std::string& Listener::rejection()
{
    return tRejection;
}

void Listener::markHandled()
{
    tHandled = true;
}

void Listener::sendReplyTogether(const httplib::Request& request)
{
    if (tStream && tStream->ssl() == request.ssl)
        tStream->gather();
}

Listener::Listener(std::string name, const TlsFiles& tls, const ListenerSettings& settings, Rejected onRejected)
    : _name(std::move(name))
    , _settings(settings)
    , _onRejected(std::move(onRejected))
    , _server(std::make_unique<TlsServer>(tls.serverCert.c_str(), tls.serverKey.c_str(), settings.headMs))
{
    if (!_server->is_valid())
        throw std::runtime_error(_name + ": cannot load the server certificate");
    size_t threads = _settings.threads;
    size_t most = _settings.maxThreads();
    _server->new_task_queue = [threads, most] { return new GrowingThreadPool(threads, most); };
    // The library's default also sets SO_REUSEPORT, which would let a second program share a fixed
    // port and take half its requests; a clash must fail the start instead.
    // Replies leave in several small TLS records (headers, then body): with Nagle's algorithm the
    // second waits for the client's delayed acknowledgement of the first, ~40 ms on every request.
    // Accepted connections inherit the option from the listening socket.
    _server->set_tcp_nodelay(true);
    _server->set_socket_options([](socket_t socket) {
        int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    _server->set_payload_max_length(_settings.maxBodyBytes);
    _server->set_keep_alive_timeout(_settings.keepAliveSeconds);
    // A client reusing its connection should not pay a new TLS handshake every hundred requests
    // (the library's default count).
    _server->set_keep_alive_max_count(1000);
    _server->set_read_timeout(10);
    _server->set_write_timeout(10);
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        tHandled = false;
        tRejection.clear();
        endReply();
        if (tStream)
            tStream->endHead();
        int status = 0;
        const char* malformed = tStream ? headError(tStream->head(), request.version == "HTTP/1.1") : nullptr;
        if (!malformed)
            malformed = framingError(request);
        if (malformed) {
            status = 400;
            tRejection = malformed;
        } else if (request.path.size() > maxPathBytes) {
            status = 414;
        } else if (announcedLength(request) > _settings.maxBodyBytes) {
            // Refused before the body is read: the library would otherwise wait for all of it (or
            // for its read time-out, when the body never comes) before answering.
            status = 413;
        } else if (tStream && request.has_header("Transfer-Encoding")) {
            std::string body;
            status = ChunkedBody(*tStream, _settings.maxBodyBytes).read(body, tRejection);
            if (status == 0)
                tStream->fenceBody(asOneChunk(std::move(body)), 0);
        } else if (tStream) {
            // Without a length or chunks a request has no body (RFC 9112, 6.3); the library
            // would take everything up to the connection's end as one.
            tStream->fenceBody({}, announcedLength(request));
        }
        if (status == 0) {
            markMultipart(request);
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.status = status;
        closeAfter(response);
        _onRejected(request, response);
        tHandled = true;
        return httplib::Server::HandlerResponse::Handled;
    });
    _server->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
            if (tHandled) {
                tHandled = false;
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // A request the library refused by itself (a malformed line or header, a target over
            // its length, a body it could not read): where it ends is not known either.
            closeAfter(response);
            _onRejected(request, response);
            return httplib::Server::HandlerResponse::Handled;
        }));
    _server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string message = "internal error";
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
        response.status = 500;
        Reply reply = Reply::error(500, message);
        response.set_content(reply.body, reply.contentType);
        tHandled = true;
    });
    _server->set_logger([](const httplib::Request&, const httplib::Response&) {
        tHandled = false;
        endReply();
    });
}

Listener::~Listener()
{
    stop();
}

void Listener::bind(int port)
{
    if (port == 0) {
        _port = _server->bind_to_any_port(_settings.host);
        if (_port <= 0)
            throw std::runtime_error(_name + ": cannot listen on " + _settings.host);
    } else {
        if (!_server->bind_to_port(_settings.host, port))
            throw std::runtime_error(_name + ": cannot listen on " + _settings.host + ":" + std::to_string(port));
        _port = port;
    }
}

void Listener::start()
{
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop that came before the loop runs would be missed by the library, and the join would hang.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Listener::stop()
{
    if (_server)
        _server->stop();
    if (_thread.joinable())
        _thread.join();
}

std::string Listener::url() const
{
    bool ipv6 = _settings.host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + _settings.host + "]" : _settings.host) + ":" + std::to_string(_port);
}

} // namespace devserver
