/*
 * Sends a request through a loader and turns what ends it (a complete event, an I/O error or the
 * call timer) into a call of the success or the failure handler. A static list owns the call from
 * its creation, while the loader and timer callbacks hold it weakly. Each ending stops the timer,
 * reads what it needs from the request and the loader, disposes the call and runs the handler
 * last. Disposal takes the call off the list, so the ending methods hold a reference of their own
 * until they return.
 */
#include "logic/ServerCall.h"

#include "brimsdk/server/LogMask.h"
#include "core/log/BQLogger.h"
#include "core/log/Logger.h"
#include "runtime/json/FormEncoding.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/Number.h"
#include "runtime/values/Random.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// The form fields of a request as one JSON object, for the CALL line.
std::string formText(const rt::URLRequest& request)
{
    rt::Value fields = rt::Value::newObject();
    std::string body = request.body();
    try {
        for (auto& [name, value] : rt::FormEncoding::decodeFields(body))
            fields.set(name, value);
    } catch (const std::exception&) {
        // Returned raw, so that a body which is not form data can still be logged.
        return body;
    }
    return rt::JSON::stringify(fields);
}

std::string bodyText(const std::shared_ptr<rt::URLLoader>& loader)
{
    if (!loader || loader->data().isUndefined())
        return std::string();
    return loader->data().toString();
}

} // namespace

std::vector<std::shared_ptr<ServerCall>>& ServerCall::CURRENT_CALLS()
{
    // Never destroyed: calls still in flight at exit must not reach the loop from the exit handlers.
    static auto* calls = new std::vector<std::shared_ptr<ServerCall>>();
    return *calls;
}

void ServerCall::disposeAll()
{
    // The list is emptied before the loop, so nothing that happens while a loader closes can alter
    // the vector being walked. The local copy keeps the calls alive until then. With its request
    // gone, a later call() on one of them logs an error and sends nothing.
    auto calls = std::move(CURRENT_CALLS());
    CURRENT_CALLS().clear();
    for (const auto& call : calls) {
        call->closeLoader();
        call->_urlRequest.reset();
    }
}

std::string ServerCall::makeCallId()
{
    int random = static_cast<int>(std::floor(rt::random() * 1000));
    // A random value of 0.4217 gives 421; the clamp holds the result at 999 should the source ever
    // return 1.
    return rt::numberToString(std::floor(rt::now())) + "::" + std::to_string(std::clamp(random, 0, 999));
}

std::shared_ptr<ServerCall> ServerCall::create(
    std::shared_ptr<rt::URLRequest> urlRequest, Handler onSuccess, Handler onFailure, LoaderFactory loaderClass)
{
    auto call = std::make_shared<ServerCall>(
        std::move(urlRequest), std::move(onSuccess), std::move(onFailure), std::move(loaderClass));
    CURRENT_CALLS().push_back(call);
    return call;
}

ServerCall::ServerCall(
    std::shared_ptr<rt::URLRequest> urlRequest, Handler onSuccess, Handler onFailure, LoaderFactory loaderClass)
    : _urlRequest(std::move(urlRequest))
    , _successCallback(std::move(onSuccess))
    , _failureCallback(std::move(onFailure))
    , _loaderClass(std::move(loaderClass))
    , _callId(makeCallId())
{
    // Without a limit a server that stops answering would leave the call, and its caller,
    // waiting for ever.
    if (_urlRequest)
        _urlRequest->setIdleTimeout(IDLE_TIMEOUT_MS);
}

ServerCall::~ServerCall()
{
    closeLoader();
}

void ServerCall::clearCallTimer()
{
    // The loop is a raw pointer, so it is used only while its lifetime token lives. Zeroing the
    // fields below makes a repeated clear harmless.
    if (_callTimer && _timerLoop && !_timerLoopAlive.expired())
        _timerLoop->clearTimer(_callTimer);
    _callTimer = 0;
    _timerLoop = nullptr;
    _timerLoopAlive.reset();
}

void ServerCall::closeLoader()
{
    clearCallTimer();
    if (!_urlLoader)
        return;
    // The destructor comes through here, and an exception leaving a destructor would end the
    // program.
    try {
        _urlLoader->close();
    } catch (const std::exception& e) {
        Logger::raiseError(e);
    }
    _urlLoader.reset();
}

void ServerCall::call()
{
    closeLoader();
    if (!_urlRequest) {
        Logger::error("ServerCall.call", "You can't call a disposed ServerCall, callId = " + _callId);
        return;
    }
    // The first send raises the count from 0 to 1, so a second call() stops here and runs no
    // handler.
    if (_callAttempts >= MAX_ATTEMPTS)
        return;
    ++_callAttempts;
    Logger::server("[ServerCall.call] CALL", callLine());
    _urlLoader = _loaderClass ? _loaderClass() : nullptr;
    if (!_urlLoader)
        _urlLoader = rt::URLLoader::create();
    // The call owns the loader and the loader owns these listeners: a strong reference in them
    // would form a cycle that keeps both alive.
    std::weak_ptr<ServerCall> weak = weak_from_this();
    _urlLoader->addEventListener("complete", [weak] {
        if (auto self = weak.lock())
            self->onLoaderComplete();
    });
    _urlLoader->addEventListener("ioError", [weak](rt::IOErrorEvent& event) {
        if (auto self = weak.lock())
            self->onLoaderIOError(event);
    });
    _callTime = rt::getTimer();
    // Armed before the load, which may fail at once and clear it.
    _timerLoop = &rt::Loop::current();
    _timerLoopAlive = _timerLoop->lifetime();
    _callTimer = _timerLoop->setTimeout(
        [weak] {
            if (auto self = weak.lock())
                self->onCallTimeout();
        },
        CALL_TIMEOUT_MS);
    _urlLoader->load(*_urlRequest);
}

void ServerCall::onCallTimeout()
{
    // The timer has already fired, so its id is forgotten rather than cleared.
    _callTimer = 0;
    _timerLoop = nullptr;
    _timerLoopAlive.reset();
    if (!_urlLoader || !_urlRequest)
        return;
    std::string url = _urlRequest->url();
    Logger::warn("[ServerCall.onCallTimeout]",
        url + ", callId = " + _callId + ", no complete reply in " + rt::numberToString(CALL_TIMEOUT_MS) + " ms");
    // Closed first: nothing more of this transfer reaches the call.
    try {
        _urlLoader->close();
    } catch (const std::exception& e) {
        Logger::raiseError(e);
    }
    fail(TIMEOUT_ERROR_ID, "Error #2032: Stream Error. URL: " + url);
}

std::string ServerCall::callLine() const
{
    if (!_urlRequest)
        return std::string();
    // The mask is applied to the joined line, so the URL and the form fields both pass through it.
    return brim::LogMask::mask(_urlRequest->url() + " - " + "callId = " + _callId
        + ", attempt = " + std::to_string(_callAttempts) + " data = " + formText(*_urlRequest));
}

void ServerCall::onLoaderComplete()
{
    // Disposal below gives up the list's reference; this one keeps the object valid until the
    // method returns.
    auto keep = shared_from_this();
    clearCallTimer();
    int elapsed = rt::getTimer() - _callTime;
    std::string url = _urlRequest ? _urlRequest->url() : std::string();
    rt::Value data = _urlLoader ? _urlLoader->data() : rt::Value();
    // The match is on the exact start of the text: {"error":"X"} is reported, {"errorCode":1} or a
    // body with a leading space is not. Either way the body still goes to the success handler.
    if (data.isString() && data.asString().rfind("{\"error\"", 0) == 0) {
        Logger::warn("[ServerCall.onLoaderComplete] ERROR",
            url + ", callId = " + _callId + ", callTime = " + std::to_string(elapsed));
        ErrorReport report;
        report.errorID = 4002;
        report.message = brim::LogMask::mask(
            "[ServerCall.onLoaderComplete] ERROR - data: " + data.asString() + ", callId = " + _callId);
        Logger::raiseError(report);
    }
    Logger::server("[ServerCall.onLoaderComplete] SUCCESS",
        url + ", callId = " + _callId + ", callTime = " + std::to_string(elapsed));
    Handler handler = _successCallback;
    dispose();
    if (handler)
        handler(data);
}

void ServerCall::onLoaderIOError(const rt::IOErrorEvent& event)
{
    fail(event.errorID(), event.text());
}

void ServerCall::fail(int errorID, const std::string& errorText)
{
    auto keep = shared_from_this();
    clearCallTimer();
    int elapsed = rt::getTimer() - _callTime;
    std::string url = _urlRequest ? _urlRequest->url() : std::string();
    std::string body = bodyText(_urlLoader);
    std::string text = "url = " + url + " :: errorId = " + std::to_string(errorID) + " :: errorText = " + errorText
        + " :: data = " + body + " :: callId = " + _callId + " :: callTime = " + std::to_string(elapsed)
        + " :: attempts=" + std::to_string(_callAttempts);
    ErrorReport report;
    report.errorID = errorID;
    report.message = brim::LogMask::mask("[ServerCall.onLoaderIOError] ERROR :: " + text);
    Logger::raiseError(report);
    // Built before dispose(), while the loader's data is at hand. Without a loader "data" is
    // undefined.
    rt::Value failure = rt::Value::object({
        {"errorID", errorID},
        {"text", errorText},
        {"data", _urlLoader ? _urlLoader->data() : rt::Value()},
    });
    Handler handler = _failureCallback;
    dispose();
    if (handler)
        handler(failure);
}

void ServerCall::dispose()
{
    clearCallTimer();
    auto& calls = CURRENT_CALLS();
    // With no shared owner left, this lock gives null, where shared_from_this() would throw.
    // Otherwise it also keeps the object alive past the erase, which may drop the last other
    // reference before _urlRequest is reset.
    auto self = weak_from_this().lock();
    calls.erase(std::remove(calls.begin(), calls.end(), self), calls.end());
    _urlRequest.reset();
}

} // namespace brimble
