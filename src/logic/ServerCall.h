#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class IOErrorEvent;
class Loop;
class URLLoader;
class URLRequest;
} // namespace rt

namespace brimble {

// One HTTP call to the game server, sent once. Its outcome goes to one handler: the success
// handler with the reply body (text), error replies included, or the failure handler with the
// transport failure as {"errorID", "text", "data"}.
class ServerCall : public std::enable_shared_from_this<ServerCall> {
public:
    using Handler = std::function<void(const rt::Value&)>;
    using LoaderFactory = std::function<std::shared_ptr<rt::URLLoader>()>;

    // The number of sends a call may make, the first one included.
    static constexpr int MAX_ATTEMPTS = 1;
    // How long a call may stay silent before it counts as failed, on every device profile.
    static constexpr double IDLE_TIMEOUT_MS = 30000;
    // How long a call may take in all. The idle bound alone lets a server that sends a byte now
    // and then hold the call, and the screen waiting on it, for as long as it likes.
    static constexpr double CALL_TIMEOUT_MS = 30000;
    static constexpr int TIMEOUT_ERROR_ID = 2032;

    static std::shared_ptr<ServerCall> create(
        std::shared_ptr<rt::URLRequest> urlRequest, Handler onSuccess, Handler onFailure, LoaderFactory loaderClass);
    ~ServerCall();

    // The calls in flight: a call stays here, and so alive, from its creation to its disposal.
    static std::vector<std::shared_ptr<ServerCall>>& CURRENT_CALLS();

    void call();
    void dispose();
    // Silences and drops every call in flight (the game client going away).
    static void disposeAll();

    const std::string& callId() const { return _callId; }
    int callAttempts() const { return _callAttempts; }
    const std::shared_ptr<rt::URLRequest>& urlRequest() const { return _urlRequest; }

    // The text of the CALL log line, credentials masked.
    std::string callLine() const;
    // "ms since 1970::random 0..999"
    static std::string makeCallId();

    ServerCall(std::shared_ptr<rt::URLRequest> urlRequest, Handler onSuccess, Handler onFailure,
        LoaderFactory loaderClass); // use create()

private:
    void onLoaderComplete();
    void onLoaderIOError(const rt::IOErrorEvent& event);
    // The whole-call bound ran out: the call fails as a silent one does.
    void onCallTimeout();
    void fail(int errorID, const std::string& errorText);
    void closeLoader();
    void clearCallTimer();

    int _callAttempts {0};
    int _callTime {0};
    std::shared_ptr<rt::URLRequest> _urlRequest;
    Handler _successCallback;
    Handler _failureCallback;
    LoaderFactory _loaderClass;
    std::shared_ptr<rt::URLLoader> _urlLoader;
    std::string _callId;
    // The bound's timer and the loop it runs on (which a test may have replaced since).
    std::uint32_t _callTimer {0};
    rt::Loop* _timerLoop {nullptr};
    std::weak_ptr<const void> _timerLoopAlive;
};

} // namespace brimble
