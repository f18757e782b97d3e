/*
 * Runs one web request against a timer and passes the outcome to its caller. The constructor
 * registers the listeners and starts both the load and the timer. Completion, failure and time-out
 * each take their handler, call finish() to silence the rest, and then run it. WebAttempts puts a
 * new attempt in place of the old one, which it cancels first.
 */
#include "music/WebAttempt.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"

namespace brimble {

WebAttempt::WebAttempt(const std::string& url, Handlers handlers)
    : _handlers(std::move(handlers))
    , _loader(rt::URLLoader::create())
    , _timeout(rt::Timer::create(TIMEOUT_MS, 1))
{
    std::weak_ptr<int> alive = _alive;
    _loader->addEventListener(rt::HTTPStatusEvent::HTTP_STATUS, [this, alive](rt::Event& evt) {
        if (!alive.expired() && _handlers.onHttpStatus)
            _handlers.onHttpStatus(evt);
    });
    _loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [this, alive](rt::Event& evt) {
        if (alive.expired())
            return;
        // Moved to a local first because finish() empties _handlers. The local also keeps the
        // function alive if it starts the next attempt and this one is cancelled meanwhile.
        auto handler = std::move(_handlers.onIOError);
        finish();
        if (handler)
            handler(evt);
    });
    _loader->addEventListener(rt::Event::COMPLETE, [this, alive](rt::Event& evt) {
        if (alive.expired())
            return;
        // A reply that is not text is passed on as an empty body.
        const std::string body = _loader->data().isString() ? _loader->data().asString() : std::string();
        auto handler = std::move(_handlers.onComplete);
        finish();
        if (handler)
            handler(evt, body);
    });
    _timeout->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
        if (alive.expired())
            return;
        auto handler = std::move(_handlers.onTimeout);
        finish();
        if (handler)
            handler();
    });
    _loader->load(rt::URLRequest(url));
    _timeout->start();
}

WebAttempt::~WebAttempt()
{
    cancel();
}

void WebAttempt::finish()
{
    _handlers = {};
    if (_timeout)
        _timeout->stop();
}

void WebAttempt::cancel()
{
    // Expires the weak pointers in the listeners, so an event still on its way returns before
    // touching a member.
    _alive.reset();
    _handlers = {};
    if (_timeout)
        _timeout->stop();
    if (_loader)
        _loader->close();
}

void WebAttempts::start(const std::string& url, WebAttempt::Handlers handlers)
{
    retire();
    _current = std::make_unique<WebAttempt>(url, std::move(handlers));
}

void WebAttempts::retire()
{
    if (!_current)
        return;
    _current->cancel();
    _retired = std::move(_current);
}

} // namespace brimble
