#include "runtime/net/CurlDriver.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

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
    std::uint64_t received {0};
    std::uint64_t limit {0};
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
        s.headers = headers;
        char* url = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            s.finalURL = url;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            s.contentLength = length;
        pending.emplace_back(std::move(s));
    }

    void flush()
    {
        if (!pending.empty() && sink)
            sink(std::exchange(pending, {}));
    }
};

namespace {

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<CurlDriver::Transfer*>(user);
    std::size_t n = size * count;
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
        t->pending.emplace_back(DataReport {std::string(data, n)});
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
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->headers.push_back({trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))});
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
    CURLSH* share = curl_share_init();
    // Cookies live as long as the process, shared by every transfer; all of them run on the
    // driver thread, so the share needs no lock.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    _share = share;
}

CurlDriver::~CurlDriver()
{
    _stopping = true;
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
    if (_thread.joinable())
        _thread.join();
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
    curl_share_cleanup(static_cast<CURLSH*>(_share));
    curl_global_cleanup();
}

void CurlDriver::ensureThread()
{
    if (!_thread.joinable())
        _thread = std::thread([this] { run(); });
}

std::uint64_t CurlDriver::start(TransferSpec transfer, Sink sink)
{
    std::uint64_t id;
    {
        std::lock_guard lock(_mutex);
        id = _nextId++;
        _toStart.emplace_back(id, std::make_unique<TransferSpec>(std::move(transfer)));
        _pendingSinks.emplace(id, std::move(sink));
        ensureThread();
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
    return id;
}

void CurlDriver::cancel(std::uint64_t id)
{
    {
        std::lock_guard lock(_mutex);
        _toCancel.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void CurlDriver::run()
{
    auto* multi = static_cast<CURLM*>(_multi);
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> live;
    std::unordered_map<CURL*, Transfer*> byHandle;

    auto finish = [&](Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        byHandle.erase(t->easy);
        live.erase(t->id);
    };

    auto begin = [&](std::uint64_t id, const TransferSpec& transfer, Sink sink) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->sink = std::move(sink);
        t->limit = transfer.maxResponseBytes;
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, transfer.followRedirects ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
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
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        std::string method = transfer.method;
        for (char& c : method)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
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
        byHandle.emplace(e, t.get());
        curl_multi_add_handle(multi, e);
        live.emplace(id, std::move(t));
    };

    while (!_stopping) {
        std::deque<std::pair<std::uint64_t, std::unique_ptr<TransferSpec>>> starting;
        std::vector<std::pair<std::uint64_t, Sink>> sinks;
        std::vector<std::uint64_t> cancelling;
        {
            std::lock_guard lock(_mutex);
            starting.swap(_toStart);
            cancelling.swap(_toCancel);
            for (auto& [id, transfer] : starting) {
                auto it = _pendingSinks.find(id);
                sinks.emplace_back(id, std::move(it->second));
                _pendingSinks.erase(it);
            }
        }
        for (std::size_t i = 0; i < starting.size(); ++i) {
            std::uint64_t id = starting[i].first;
            if (std::find(cancelling.begin(), cancelling.end(), id) != cancelling.end())
                continue;
            begin(id, *starting[i].second, std::move(sinks[i].second));
        }
        for (std::uint64_t id : cancelling) {
            auto it = live.find(id);
            if (it != live.end())
                finish(it->second.get());
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto found = byHandle.find(msg->easy_handle);
            if (found == byHandle.end())
                continue;
            Transfer* t = found->second;
            CURLcode rc = msg->data.result;
            DoneReport done;
            if (rc == CURLE_OK) {
                t->sendStatus();
            } else if (t->tooLarge) {
                done.outcome = Outcome::TooLarge;
                done.message = "response larger than " + std::to_string(t->limit) + " bytes";
            } else {
                done.outcome = Outcome::Failed;
                done.message = t->errorText[0] ? t->errorText : curl_easy_strerror(rc);
            }
            t->pending.emplace_back(std::move(done));
            t->flush();
            finish(t);
        }
        for (auto& [id, t] : live)
            t->flush();
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : live)
        curl_multi_remove_handle(multi, t->easy);
    live.clear();
}

} // namespace rt::net
