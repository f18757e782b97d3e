#include "runtime/net/CurlDriver.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rt::net {

struct CurlDriver::Transfer {
    std::uint64_t id {0};
    CURL* easy {nullptr};
    curl_slist* headerList {nullptr};
    Sink sink;
    std::vector<Report> pending;
    std::vector<Header> headers;
    bool statusSent {false};
    bool tooLarge {false};
    bool ended {false}; // curl finished the transfer itself, with success
    std::uint64_t received {0};
    std::uint64_t limit {0};
    // Redirects are followed here, not by curl, which would follow them anywhere.
    bool follow {false};
    std::string method; // upper case, as sent now
    // The URL asked first, whose origin a redirect must keep: read only when one comes, as
    // most replies are none and reading an origin costs about 9,000 instructions, a fifteenth
    // of a whole request on a kept-alive connection.
    std::string url;
    // What the handle is set up for (see begin); empty: set up anew before its next transfer.
    std::string setup;
    int hops {0};
    // Of the response in hand: not yet known, its body delivered, or skipped (a redirect followed
    // or refused, whose body nobody reads).
    enum class Body : std::uint8_t { Unknown, Delivered, Skipped } body {Body::Unknown};
    char errorText[CURL_ERROR_SIZE] {};

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    void sendStatus()
    {
        if (statusSent)
            return;
        statusSent = true;
        StatusReport s;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        s.status = static_cast<int>(code);
        // Sent once, when the last response's headers are all in (its first byte of body, or
        // its end): nothing reads them here afterwards.
        s.headers = std::move(headers);
        char* url = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            s.finalURL = url;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            s.contentLength = length;
        add(std::move(s));
    }

    // A transfer's reports are few (its status, its body in a piece or a few, its end): room for
    // them is made once, not as each comes.
    void add(Report report)
    {
        if (pending.capacity() == 0)
            pending.reserve(4);
        pending.emplace_back(std::move(report));
    }

    void flush()
    {
        if (!pending.empty() && sink)
            sink(std::exchange(pending, {}));
    }
};

namespace {

bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether the response in hand is a redirect this transfer acts on, rather than delivers: known
// from its head alone (curl resolves the target only once the response has ended).
bool acting(CurlDriver::Transfer* t)
{
    if (!t->follow)
        return false;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    return isRedirect(status) && std::any_of(t->headers.begin(), t->headers.end(), [](const Header& h) {
        return std::equal(h.name.begin(), h.name.end(), std::string_view("location").begin(),
            std::string_view("location").end(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

std::string lowered(const char* text)
{
    std::string out(text ? text : "");
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "scheme://host:port" of an absolute URL, the port given even when it is the scheme's own, so
// that two spellings of one origin compare equal; empty for a URL curl cannot read.
std::string originOf(const char* url)
{
    CURLU* u = curl_url();
    std::string origin;
    if (u && curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
            && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK
            && curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = lowered(scheme) + "://" + lowered(host) + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<CurlDriver::Transfer*>(user);
    std::size_t n = size * count;
    if (t->body == CurlDriver::Transfer::Body::Unknown)
        t->body = acting(t) ? CurlDriver::Transfer::Body::Skipped : CurlDriver::Transfer::Body::Delivered;
    if (t->body == CurlDriver::Transfer::Body::Skipped)
        return n;
    if (t->limit && (t->received + n > t->limit || t->received + n < t->received)) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->received += n;
    t->sendStatus();
    // Consecutive chunks of one poll round travel as one report.
    if (!t->pending.empty() && std::holds_alternative<DataReport>(t->pending.back()))
        std::get<DataReport>(t->pending.back()).bytes.append(data, n);
    else
        t->add(DataReport {std::string(data, n)});
    return n;
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<CurlDriver::Transfer*>(user);
    std::size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response begins (after a redirect or an interim reply): only the last one counts.
        t->headers.clear();
        t->body = CurlDriver::Transfer::Body::Unknown;
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        // The list goes with the status report, so each response begins one: with room for a
        // usual head at once.
        if (t->headers.capacity() == 0)
            t->headers.reserve(12);
        t->headers.push_back({trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))});
    }
    return n;
}

// Asked once: curl_version_info formats its whole report on every call.
const char* systemCAPath()
{
    static const char* path = []() -> const char* {
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (info && info->age >= CURLVERSION_NINTH && info->capath)
            return info->capath;
        return "/etc/ssl/certs";
    }();
    return path;
}

} // namespace

CurlDriver& CurlDriver::shared()
{
    static CurlDriver driver;
    return driver;
}

CurlDriver::CurlDriver()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    auto* multi = static_cast<CURLM*>(_multi);
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &CurlDriver::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &CurlDriver::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    CURLSH* share = curl_share_init();
    // Cookies live as long as the process, shared by every transfer; curl is only ever called
    // with _drive held, so the share needs no lock of its own.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    _share = share;
    _wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    _socketsFd = ::epoll_create1(EPOLL_CLOEXEC);
    _epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event wake {};
    wake.events = EPOLLIN;
    wake.data.fd = _wakeFd;
    ::epoll_ctl(_epollFd, EPOLL_CTL_ADD, _wakeFd, &wake);
    // Edge-triggered: a readiness the worker leaves to a waiting script thread does not wake it
    // again and again.
    epoll_event sockets {};
    sockets.events = EPOLLIN | EPOLLET;
    sockets.data.fd = _socketsFd;
    ::epoll_ctl(_epollFd, EPOLL_CTL_ADD, _socketsFd, &sockets);
    // A script thread waiting for its loop's posted work waits on the sockets too, and reads a
    // reply itself instead of being woken by the worker that read it. Meanwhile the worker
    // leaves the sockets to it; once it stops watching it does what is ready, so nothing that
    // the worker left is missed, and the worker takes whatever comes later.
    _waitSource.fd = _socketsFd;
    _waitSource.watch = [this] {
        if (_liveCount.load(std::memory_order_relaxed) == 0)
            return false;
        loopWatches(true);
        return true;
    };
    _waitSource.drive = [this] {
        std::lock_guard lock(_drive);
        actOnReady();
        // Counted as watching until here, so that a reply that came meanwhile is this thread's
        // alone. The worker watching again is woken at once by whatever is ready now (the watch
        // is re-armed), so nothing this thread leaves is missed.
        loopWatches(false);
        wakeForTimer();
    };
    setWaitSource(&_waitSource);
}

CurlDriver::~CurlDriver()
{
    setWaitSource(nullptr);
    _stopping = true;
    wakeWorker();
    if (_thread.joinable())
        _thread.join();
    auto* multi = static_cast<CURLM*>(_multi);
    for (auto& [id, t] : _live)
        curl_multi_remove_handle(multi, t->easy);
    _live.clear();
    _byHandle.clear();
    for (const IdleHandle& idle : _idleHandles) {
        curl_easy_cleanup(static_cast<CURL*>(idle.easy));
        curl_slist_free_all(static_cast<curl_slist*>(idle.headers));
    }
    _idleHandles.clear();
    curl_multi_cleanup(multi);
    curl_share_cleanup(static_cast<CURLSH*>(_share));
    curl_global_cleanup();
    for (int fd : {_epollFd, _socketsFd}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (_wakeFd >= 0)
        ::close(_wakeFd);
}

int CurlDriver::onSocket(void*, int socket, int what, void* driver, void*)
{
    // The worker's wait sees these changes as they are made (epoll), so a socket curl starts
    // watching on another thread needs no wake-up.
    auto* self = static_cast<CurlDriver*>(driver);
    auto entry = self->_inSet.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (entry == self->_inSet.end() || entry->second.resting)
            return 0;
        // A connection's own socket stays in the set between its requests, which saves a pair of
        // set changes per request: curl asks for it again with the next one. Its closing is
        // always seen (SocketHooks::close), so the entry never outlives it. Any other socket leaves.
        if (self->_opened.count(socket)) {
            entry->second.resting = true;
            ++self->_restingCount;
        } else {
            self->_inSet.erase(entry);
            ::epoll_ctl(self->_socketsFd, EPOLL_CTL_DEL, socket, nullptr);
        }
        return 0;
    }
    epoll_event watch {};
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
        watch.events |= EPOLLIN;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
        watch.events |= EPOLLOUT;
    watch.data.fd = socket;
    bool known = entry != self->_inSet.end();
    if (known && entry->second.resting) {
        entry->second.resting = false;
        --self->_restingCount;
        // A kept connection asked for with the events it rests with (the next request's read)
        // keeps its entry as it is: level-triggered, it misses nothing, and the request saves
        // a set change.
        if (entry->second.events == watch.events)
            return 0;
    }
    if (known)
        entry->second.events = watch.events;
    else
        self->_inSet.emplace(socket, InSet {watch.events, false});
    // A number curl closed and opened again without telling is no longer in the set: added anew.
    if (::epoll_ctl(self->_socketsFd, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, socket, &watch) != 0) {
        if (errno == ENOENT)
            ::epoll_ctl(self->_socketsFd, EPOLL_CTL_ADD, socket, &watch);
        else if (errno == EEXIST)
            ::epoll_ctl(self->_socketsFd, EPOLL_CTL_MOD, socket, &watch);
    }
    return 0;
}

struct CurlDriver::SocketHooks {
    static curl_socket_t open(void* driver, curlsocktype purpose, curl_sockaddr* address);
    static int close(void* driver, curl_socket_t socket);
};

curl_socket_t CurlDriver::SocketHooks::open(void* driver, curlsocktype, curl_sockaddr* address)
{
    // Not inherited by a program started meanwhile: a copy there would outlive curl's close.
    int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket < 0)
        return CURL_SOCKET_BAD;
    static_cast<CurlDriver*>(driver)->_opened.insert(socket);
    return socket;
}

int CurlDriver::SocketHooks::close(void* driver, curl_socket_t socket)
{
    // Out of the set while the socket is still open, so that its number, given to the next
    // socket, carries nothing of it.
    auto* self = static_cast<CurlDriver*>(driver);
    self->_opened.erase(socket);
    if (auto entry = self->_inSet.find(socket); entry != self->_inSet.end()) {
        self->_restingCount -= entry->second.resting;
        self->_inSet.erase(entry);
        ::epoll_ctl(self->_socketsFd, EPOLL_CTL_DEL, socket, nullptr);
    }
    return ::close(socket);
}

int CurlDriver::onTimer(void*, long timeoutMs, void* driver)
{
    auto* self = static_cast<CurlDriver*>(driver);
    self->_timerSet = timeoutMs >= 0;
    if (self->_timerSet)
        self->_timerAt = Clock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
}

void CurlDriver::ensureThread()
{
    if (!_thread.joinable())
        _thread = std::thread([this] { run(); });
}

void CurlDriver::wakeForTimer()
{
    if (_timerSet && _workerWaiting && _timerAt < _workerWakeAt)
        wakeWorker();
}

bool CurlDriver::socketsReady() const
{
    pollfd sockets {_socketsFd, POLLIN, 0};
    return ::poll(&sockets, 1, 0) > 0;
}

void CurlDriver::loopWatches(bool on)
{
    std::lock_guard lock(_watching);
    // Only the first to come and the last to leave change what the worker waits on.
    if (on ? _loopWatching++ != 0 : --_loopWatching != 0)
        return;
    // While a script thread waits on the sockets, a reply wakes only that thread: the worker
    // waking too would only queue on the lock behind it, a thread switch per request for nothing.
    epoll_event sockets {};
    sockets.events = on ? 0 : EPOLLIN | EPOLLET;
    sockets.data.fd = _socketsFd;
    ::epoll_ctl(_epollFd, EPOLL_CTL_MOD, _socketsFd, &sockets);
}

void CurlDriver::wakeWorker()
{
    std::uint64_t one = 1;
    // A full counter already means a wake-up is pending.
    [[maybe_unused]] auto written = ::write(_wakeFd, &one, sizeof one);
}

std::uint64_t CurlDriver::start(TransferSpec transfer, Sink sink)
{
    std::uint64_t id;
    {
        std::lock_guard lock(_drive);
        id = _nextId++;
        ensureThread();
        // The closes that came in since the worker last looked are seen before curl picks a
        // connection for this transfer.
        dropClosedResting();
        begin(id, transfer, std::move(sink));
        // Sending here saves the worker's wake-up on the way out; the reply still arrives on the
        // worker, which watches the transfer's socket from now on. This is the run that the new
        // transfer's timer asks for.
        _timerSet = false;
        act(CURL_SOCKET_TIMEOUT, 0);
        wakeForTimer();
    }
    return id;
}

void CurlDriver::cancel(std::uint64_t id)
{
    {
        std::lock_guard lock(_drive);
        auto it = _live.find(id);
        if (it == _live.end())
            return;
        finish(it->second.get());
        wakeForTimer();
    }
}

namespace {

// What a handle is set up for beyond its URL and its transfer's own pointers, when it can be
// told by value: a request without a body. Empty for one with a body, whose handle is always
// set up anew. Each part is preceded by its length, so that no two setups read alike.
std::string setupOf(const TransferSpec& transfer, const std::string& method)
{
    if (transfer.hasBody || method == "POST")
        return {};
    std::size_t size = 3 * (sizeof(std::size_t)) + method.size() + transfer.caFile.size() + transfer.userAgent.size();
    for (const auto& h : transfer.headers)
        size += 2 * sizeof(std::size_t) + h.name.size() + h.value.size();
    std::string setup;
    setup.reserve(size);
    auto part = [&setup](std::string_view text) {
        std::size_t n = text.size();
        setup.append(reinterpret_cast<const char*>(&n), sizeof n).append(text);
    };
    part(method);
    part(transfer.caFile);
    part(transfer.userAgent);
    for (const auto& h : transfer.headers) {
        part(h.name);
        part(h.value);
    }
    return setup;
}

} // namespace

void CurlDriver::begin(std::uint64_t id, TransferSpec& transfer, Sink sink)
{
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->sink = std::move(sink);
    t->limit = transfer.maxResponseBytes;
    std::string method = transfer.method;
    for (char& c : method)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    t->setup = setupOf(transfer, method);
    CURL* e = nullptr;
    // A handle last set up for this very request (the next call to one address, say) is used
    // as it is: resetting it and setting it up again costs about 8,000 instructions and a dozen
    // allocations a request, which curl's own reuse of a handle does not pay.
    auto same = t->setup.empty() ? _idleHandles.end()
                                 : std::find_if(_idleHandles.begin(), _idleHandles.end(),
                                     [&](const IdleHandle& idle) { return idle.setup == t->setup; });
    bool setUp = same != _idleHandles.end();
    if (setUp) {
        e = static_cast<CURL*>(same->easy);
        t->headerList = static_cast<curl_slist*>(same->headers);
        _idleHandles.erase(same);
    } else if (!_idleHandles.empty()) {
        IdleHandle idle = std::move(_idleHandles.back());
        _idleHandles.pop_back();
        e = static_cast<CURL*>(idle.easy);
        // Back to a new handle's settings: nothing a transfer set carries over to the next; only
        // what curl keeps across transfers (connections, shared cookies and names) stays. The
        // reset forgets the list of cookie files without freeing it: it goes first (the shared
        // jar is left as it is).
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, nullptr);
        curl_easy_reset(e);
        curl_slist_free_all(static_cast<curl_slist*>(idle.headers));
    } else {
        e = curl_easy_init();
    }
    t->easy = e;
    t->method = method;
    t->follow = transfer.followRedirects;
    curl_easy_setopt(e, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (!setUp)
        setUpHandle(t.get(), transfer);
    t->url = std::move(transfer.url);
    _byHandle.emplace(e, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(_multi), e);
    _live.emplace(id, std::move(t));
    _liveCount.store(_live.size(), std::memory_order_relaxed);
}

void CurlDriver::setUpHandle(Transfer* t, const TransferSpec& transfer)
{
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // curl would follow a redirect to any host, port or scheme, with the body of a 307 or 308 (the
    // player's token among it): collectDone follows those to the same origin itself.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(_share));
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!transfer.caFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, transfer.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, systemCAPath());
    }
    if (!transfer.userAgent.empty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, transfer.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &SocketHooks::open);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &SocketHooks::close);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    const std::string& method = t->method;
    if (method == "POST" || transfer.hasBody) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, transfer.body.c_str());
        if (method != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& h : transfer.headers) {
        std::string line = h.name + ": " + h.value;
        // A header value never carries a line break into the request.
        if (line.find_first_of("\r\n") != std::string::npos)
            continue;
        list = curl_slist_append(list, line.c_str());
    }
    t->headerList = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
}

void CurlDriver::finish(Transfer* t)
{
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
    _byHandle.erase(t->easy);
    // A new handle costs more than the request on a kept-alive connection it is for. Only one
    // whose transfer ran to its end is kept, and it is reset before it is used again, unless for
    // the very request it was set up for.
    constexpr std::size_t KEPT_HANDLES = 8;
    if (t->ended && _idleHandles.size() < KEPT_HANDLES) {
        _idleHandles.push_back({t->easy, std::exchange(t->headerList, nullptr), std::move(t->setup)});
        t->easy = nullptr;
    }
    _live.erase(t->id);
    _liveCount.store(_live.size(), std::memory_order_relaxed);
}

void CurlDriver::act(int socket, int events)
{
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM*>(_multi), socket, events, &running);
    collectDone();
    flushAll();
}

void CurlDriver::collectDone()
{
    auto* multi = static_cast<CURLM*>(_multi);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        auto found = _byHandle.find(msg->easy_handle);
        if (found == _byHandle.end())
            continue;
        Transfer* t = found->second;
        CURLcode rc = msg->data.result;
        t->ended = rc == CURLE_OK;
        DoneReport done;
        if (rc == CURLE_OK && (t->body == Transfer::Body::Skipped || acting(t))) {
            if (redirect(t, done))
                continue;
        } else if (rc == CURLE_OK) {
            t->sendStatus();
        } else if (t->tooLarge) {
            done.outcome = Outcome::TooLarge;
            done.message = "response larger than " + std::to_string(t->limit) + " bytes";
        } else {
            done.outcome = Outcome::Failed;
            done.message = t->errorText[0] ? t->errorText : curl_easy_strerror(rc);
        }
        t->add(std::move(done));
        t->flush();
        finish(t);
    }
}

bool CurlDriver::redirect(Transfer* t, DoneReport& done)
{
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    char* found = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &found);
    const std::string target = found ? found : "";
    const std::string origin = originOf(target.c_str());
    if (origin.empty() || origin != originOf(t->url.c_str())) {
        // Another scheme, host or port is not where the request was meant to go, nor checked as its
        // host was: nothing goes there. The path and query may carry what the request carried.
        done.outcome = Outcome::RedirectRefused;
        done.message = "redirect " + std::to_string(status) + " to "
            + (origin.empty() ? std::string("an unreadable address") : origin) + " refused: not the request's origin";
        return false;
    }
    if (t->hops >= MAX_REDIRECTS) {
        done.outcome = Outcome::Failed;
        done.message = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
        return false;
    }
    ++t->hops;
    auto* multi = static_cast<CURLM*>(_multi);
    CURL* e = t->easy;
    curl_multi_remove_handle(multi, e);
    curl_easy_setopt(e, CURLOPT_URL, target.c_str());
    // Its method may change below: the handle is set up anew before its next transfer.
    t->setup.clear();
    // As browsers do: a 303 asks for the target with GET, and so do a 301 and a 302 answering a
    // POST; a 307 and a 308 repeat the request as it was, body and all.
    if ((status == 303 && t->method != "HEAD") || ((status == 301 || status == 302) && t->method == "POST")) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
        t->method = "GET";
    }
    t->headers.clear();
    t->body = Transfer::Body::Unknown;
    t->statusSent = false;
    t->received = 0;
    t->ended = false;
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        done.outcome = Outcome::Failed;
        done.message = "the redirect could not be followed";
        return false;
    }
    return true;
}

void CurlDriver::flushAll()
{
    for (auto& [id, t] : _live)
        t->flush();
}

void CurlDriver::actOnReady()
{
    constexpr int MAX_EVENTS = 64;
    epoll_event events[MAX_EVENTS];
    int ready = ::epoll_wait(_socketsFd, events, MAX_EVENTS, 0);
    for (int i = 0; i < ready; ++i) {
        int fd = events[i].data.fd;
        std::uint32_t got = events[i].events;
        auto entry = _inSet.find(fd);
        if (entry == _inSet.end() || entry->second.resting) {
            // A connection that speaks between its requests is being closed by the peer, or is no
            // longer usable. A socket curl dropped since the wait ended is left alone.
            if (entry != _inSet.end())
                restingReady(fd);
            continue;
        }
        int what = 0;
        if (got & (EPOLLIN | EPOLLHUP | EPOLLRDHUP))
            what |= CURL_CSELECT_IN;
        if (got & EPOLLOUT)
            what |= CURL_CSELECT_OUT;
        if (got & EPOLLERR)
            what |= CURL_CSELECT_ERR;
        act(fd, what);
    }
    // curl's timer fires once; curl sets it again when it wants another run.
    if (_timerSet && Clock::now() >= _timerAt) {
        _timerSet = false;
        act(CURL_SOCKET_TIMEOUT, 0);
    }
}

namespace {

constexpr short CLOSED = POLLRDHUP | POLLHUP | POLLERR;

} // namespace

void CurlDriver::dropClosed(int socket)
{
    // What the peer sent before its close can no longer be answered or used. curl, looking
    // whether a kept connection is still there before it reuses it, takes a close_notify still
    // unread for a live connection: it sends its request, meets the close and tries again on the
    // next kept one, five times at most, so that after a pause longer than the server keeps idle
    // connections, a transfer among many pooled ones failed. Unread, the close is plain to see,
    // and curl opens a new connection instead.
    char scrap[512];
    while (::recv(socket, scrap, sizeof scrap, MSG_DONTWAIT) > 0) { }
    if (auto entry = _inSet.find(socket); entry != _inSet.end()) {
        _restingCount -= entry->second.resting;
        _inSet.erase(entry);
    }
    ::epoll_ctl(_socketsFd, EPOLL_CTL_DEL, socket, nullptr);
}

void CurlDriver::restingReady(int socket)
{
    pollfd entry {socket, POLLRDHUP, 0};
    if (::poll(&entry, 1, 0) > 0 && (entry.revents & CLOSED)) {
        dropClosed(socket);
        return;
    }
    // Something came ahead of the close (a server's close_notify leaves before its FIN): from
    // now on only the close is reported, and the socket does not stay ready in the set meanwhile.
    epoll_event watch {};
    watch.events = EPOLLRDHUP;
    watch.data.fd = socket;
    _inSet[socket].events = watch.events;
    ::epoll_ctl(_socketsFd, EPOLL_CTL_MOD, socket, &watch);
}

void CurlDriver::dropClosedResting()
{
    if (_restingCount == 0)
        return;
    // Asked before every request: the usual few kept connections are looked at without an
    // allocation.
    constexpr std::size_t FEW = 16;
    pollfd few[FEW];
    std::vector<pollfd> many;
    pollfd* entries = few;
    if (_restingCount > FEW) {
        many.resize(_restingCount);
        entries = many.data();
    }
    std::size_t count = 0;
    for (const auto& [socket, entry] : _inSet) {
        if (entry.resting)
            entries[count++] = {socket, POLLRDHUP, 0};
    }
    if (::poll(entries, count, 0) <= 0)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].revents & CLOSED)
            dropClosed(entries[i].fd);
    }
}

void CurlDriver::run()
{
    epoll_event events[2];
    bool again = false;
    while (!_stopping) {
        int timeout = again ? 0 : 1000;
        {
            std::lock_guard lock(_drive);
            if (_timerSet) {
                auto left = std::chrono::ceil<std::chrono::milliseconds>(_timerAt - Clock::now()).count();
                timeout = static_cast<int>(std::clamp<long long>(left, 0, timeout));
            }
            // Read by the callers' threads, which wake the worker for an earlier timer only.
            _workerWaiting = true;
            _workerWakeAt = Clock::now() + std::chrono::milliseconds(timeout);
        }
        int ready = ::epoll_wait(_epollFd, events, 2, timeout);
        if (_stopping)
            break;
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.fd == _wakeFd) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto read = ::read(_wakeFd, &count, sizeof count);
            }
        }
        std::lock_guard lock(_drive);
        _workerWaiting = false;
        actOnReady();
        // Sockets curl did not read to the end make no new edge: looked at again at once, unless
        // a script thread waits on them (its wait sees them; the worker's watch is re-armed when
        // it leaves).
        again = !loopWatching() && socketsReady();
    }
}

} // namespace rt::net
