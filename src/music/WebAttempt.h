#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Event;
class Timer;
class URLLoader;
} // namespace rt

namespace brimble {

// One attempt of an outside web call: an HTTP GET whose reply is read as text, with its own
// time-out. Exactly one of the handlers runs, once; cancel() (or destruction) silences both and
// drops an answer still on its way. The calls of the streaming and video searches retry through
// it.
class WebAttempt {
public:
    static constexpr double TIMEOUT_MS = 10000;

    struct Handlers {
        std::function<void(const rt::Event&)> onHttpStatus;
        std::function<void(const rt::Event& evt, const std::string& body)> onComplete;
        std::function<void(const rt::Event& evt)> onIOError;
        std::function<void()> onTimeout;
    };

    WebAttempt(const std::string& url, Handlers handlers);
    ~WebAttempt();
    WebAttempt(const WebAttempt&) = delete;
    WebAttempt& operator=(const WebAttempt&) = delete;

    void cancel();

private:
    void finish();

    Handlers _handlers;
    std::shared_ptr<rt::URLLoader> _loader;
    std::shared_ptr<rt::Timer> _timeout;
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

// The attempts of one call: the current one, and the one before, kept until the next starts so
// that an attempt whose handler starts the next one outlives its own handler.
class WebAttempts {
public:
    void start(const std::string& url, WebAttempt::Handlers handlers);
    // Silences the current attempt.
    void retire();

private:
    std::unique_ptr<WebAttempt> _current;
    std::unique_ptr<WebAttempt> _retired;
};

} // namespace brimble
