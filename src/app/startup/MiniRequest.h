#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Loop;
class URLStream;
class URLVariables;
} // namespace rt

namespace brimble {

// One form-encoded POST whose JSON answer is kept for callbacks. The answer is handed out once:
// to the callbacks registered when it arrives, or else to the first callback registered after
// it; after that hand-over the holder forgets it. An answer that is not JSON, a transfer that
// fails, and one with no complete answer within CALL_TIMEOUT_MS complete with null.
class MiniRequest : public std::enable_shared_from_this<MiniRequest> {
public:
    using Callback = std::function<void(const rt::Value& result)>;

    // The bound of the whole transfer, as a game server call has: a silent or trickling server
    // must not hold the start-up's answer (and what waits on it) for good.
    static constexpr double CALL_TIMEOUT_MS = 30000;

    static std::shared_ptr<MiniRequest> create(std::string url, rt::Value data);
    // A holder complete at once with a null result; it sends nothing.
    static std::shared_ptr<MiniRequest> failed();

    // Sends the request.
    void call();
    // Registers a callback for the answer (see the class comment).
    void push(Callback callback);

    bool complete() const { return _complete; }
    const rt::Value& result() const { return _result; }

    // The form fields of a parameter object: texts as they are, null members left out, anything
    // else as its JSON text.
    static std::shared_ptr<rt::URLVariables> _objectToURLVariables(const rt::Value& object);

    MiniRequest(std::optional<std::string> url, rt::Value data); // use create()

private:
    void _onProgress();
    void _onComplete();
    void _completeRequest(rt::Value result);
    void _stopListening();
    void _onTimeout();
    void _clearTimer();

    bool _complete {false};
    rt::Value _result {rt::Value::null()};
    std::optional<std::string> _url;
    rt::Value _data;
    std::shared_ptr<rt::URLStream> _urlStream;
    std::optional<std::string> _responseString {std::string()};
    std::vector<Callback> _callbacks;
    std::vector<std::uint64_t> _listeners;
    // The bound's timer and the loop it runs on (which a test may have replaced since).
    std::uint32_t _timer {0};
    rt::Loop* _timerLoop {nullptr};
    std::weak_ptr<const void> _timerLoopAlive;
};

} // namespace brimble
