/*
 * Sends one POST and keeps its parsed JSON result until a callback takes it. call() opens the
 * stream and arms a timer; progress events gather the text, and completion, an I/O error or the
 * timeout all end in _completeRequest(). That either keeps the result, when nobody is waiting, or
 * hands it out and clears the holder. push() goes through the same function when a truthy result
 * is already there.
 */
#include "app/startup/MiniRequest.h"

#include "brimsdk/server/BrimJSONRequest.h"
#include "brimsdk/server/LogMask.h"
#include "core/log/Logger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/Number.h"

#include <exception>

namespace brimble {

MiniRequest::MiniRequest(std::optional<std::string> url, rt::Value data)
    : _url(std::move(url))
    , _data(std::move(data))
{
}

std::shared_ptr<MiniRequest> MiniRequest::create(std::string url, rt::Value data)
{
    // Shared ownership is required: call() takes weak_from_this(), which is empty for an object
    // that no shared_ptr owns, and its handlers would then do nothing.
    return std::make_shared<MiniRequest>(std::move(url), std::move(data));
}

std::shared_ptr<MiniRequest> MiniRequest::failed()
{
    auto request = std::make_shared<MiniRequest>(std::nullopt, rt::Value::null());
    // The same path a transfer failure takes.
    request->_completeRequest(rt::Value::null());
    return request;
}

std::shared_ptr<rt::URLVariables> MiniRequest::_objectToURLVariables(const rt::Value& object)
{
    // The platform library's requests use the same encoding; there is one implementation.
    return brim::BrimJSONRequest::objectToURLVariables(object);
}

void MiniRequest::call()
{
    // Makes a repeated call() harmless, whether the transfer is running, has ended or has no URL
    // to go to.
    if (!_url || _complete || _urlStream)
        return;
    rt::URLRequest request(*_url);
    request.setMethod("POST");
    if (auto variables = _objectToURLVariables(_data))
        request.setData(std::move(variables));
    _urlStream = rt::URLStream::create();
    // The holder owns the stream and the stream holds these handlers, so a strong pointer in them
    // would keep both alive in a circle.
    std::weak_ptr<MiniRequest> self = weak_from_this();
    _listeners.push_back(_urlStream->addEventListener(rt::ProgressEvent::PROGRESS, self, [self] {
        if (auto me = self.lock())
            me->_onProgress();
    }));
    _listeners.push_back(_urlStream->addEventListener(rt::Event::COMPLETE, self, [self] {
        if (auto me = self.lock())
            me->_onComplete();
    }));
    _listeners.push_back(_urlStream->addEventListener(rt::IOErrorEvent::IO_ERROR, self, [self] {
        if (auto me = self.lock())
            me->_completeRequest(rt::Value::null());
    }));
    // Armed before the load, which may fail at once and clear it.
    _timerLoop = &rt::Loop::current();
    _timerLoopAlive = _timerLoop->lifetime();
    _timer = _timerLoop->setTimeout(
        [self] {
            if (auto me = self.lock())
                me->_onTimeout();
        },
        CALL_TIMEOUT_MS);
    _urlStream->load(request);
}

void MiniRequest::_onTimeout()
{
    // The timer has fired, so its id is dropped first and _clearTimer() finds nothing to cancel.
    _timer = 0;
    _timerLoop = nullptr;
    if (_complete || !_urlStream)
        return;
    Logger::warn("MiniRequest",
        brim::LogMask::mask(_url.value_or(std::string())) + ": no complete answer in "
            + rt::numberToString(CALL_TIMEOUT_MS) + " ms");
    _stopListening();
    // Closed first: nothing more of this transfer reaches the holder.
    try {
        _urlStream->close();
    } catch (const std::exception&) {
    }
    _completeRequest(rt::Value::null());
}

void MiniRequest::_clearTimer()
{
    // The loop may be gone by now, and the raw pointer may be used only while its lifetime token
    // is alive.
    if (_timer && _timerLoop && !_timerLoopAlive.expired())
        _timerLoop->clearTimer(_timer);
    _timer = 0;
    _timerLoop = nullptr;
}

void MiniRequest::_onProgress()
{
    if (_urlStream && _responseString)
        *_responseString += _urlStream->readUTFBytes(_urlStream->bytesAvailable());
}

void MiniRequest::_onComplete()
{
    rt::Value parsed = rt::Value::null();
    try {
        parsed = rt::JSON::parse(_responseString.value_or(std::string()));
    } catch (const std::exception&) {
        // Anything but JSON counts as no answer.
    }
    _completeRequest(std::move(parsed));
}

void MiniRequest::_stopListening()
{
    if (!_urlStream)
        return;
    for (std::uint64_t id : _listeners)
        _urlStream->removeEventListener(id);
    _listeners.clear();
}

// Can run twice for one answer: first on arrival without callbacks, which stores the result and
// returns, then from push(), which hands it out.
void MiniRequest::_completeRequest(rt::Value result)
{
    _stopListening();
    _clearTimer();
    _complete = true;
    _result = std::move(result);
    if (_callbacks.empty())
        return;
    // Forgotten before the callbacks run, so that one of them registering again (or asking the
    // success getters) finds the answer already handed out, as it will be once they return.
    std::vector<Callback> callbacks = std::move(_callbacks);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _callbacks.clear();
    rt::Value handedOut = std::move(_result);
    _result = rt::Value::null();
    _url.reset();
    _data = rt::Value::null();
    _urlStream.reset();
    _responseString.reset();
    for (const Callback& callback : callbacks) {
        if (callback)
            callback(handedOut);
    }
}

void MiniRequest::push(Callback callback)
{
    _callbacks.push_back(std::move(callback));
    // Only a truthy result is handed out late. After null, 0 or false the callback is stored and
    // not called.
    if (_result.toBoolean())
        _completeRequest(_result);
}

} // namespace brimble
