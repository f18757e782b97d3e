#include "brimsdk/server/ServerRequest.h"

#include "async/FutureTimer.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/constants/BrimSdkErrors.h"
#include "brimsdk/server/BrimJSONRequest.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <exception>

namespace brim {

std::vector<std::shared_ptr<ServerRequest>> ServerRequest::_currentCalls;
std::vector<std::shared_ptr<ServerRequest>> ServerRequest::_ignoreCalls;
bool ServerRequest::_monitorNetProgress = false;
const rt::testing::ResetOnce resetRegistration {"brim::ServerRequest", &ServerRequest::resetForTesting};

namespace {

bool removeFrom(std::vector<std::shared_ptr<ServerRequest>>& list, const ServerRequest* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// A time-out of a caller: a ServerError like every other failure of the request families.
brimble::FuturePtr<rt::Value> timeoutAfter(int ms)
{
    return brimble::FutureTimer::delay(ms)->map(
        [] { return rt::Value(ServerError::create(rt::Value(BrimSdkErrors::REQUEST_TIMEOUT))); });
}

} // namespace

brimble::Signal<>& ServerRequest::onNetProgress()
{
    static brimble::Signal<> signal;
    return signal;
}

brimble::Signal<>& ServerRequest::onNetError()
{
    static brimble::Signal<> signal;
    return signal;
}

const rt::Value& ServerRequest::_lock()
{
    static const rt::Value lock = rt::Value::object({{"id", rt::Value::null()}});
    return lock;
}

ServerRequest::ServerRequest(std::string url, const rt::Value& data, std::string method)
    : requestURL(std::move(url))
{
    try {
        requestData = stringify(data);
    } catch (const std::exception&) {
        _unwritable = true;
        return;
    }
    _urlRequest = std::make_shared<rt::URLRequest>(requestURL);
    _urlRequest->setMethod(method);
    if (!data.isNullish() && !data.isString()) {
        if (auto vars = BrimJSONRequest::objectToURLVariables(data))
            _urlRequest->setData(std::move(vars));
    }
}

ServerRequest::~ServerRequest()
{
    if (_urlStream)
        _urlStream->close();
}

std::shared_ptr<ServerRequest> ServerRequest::create(std::string url, const rt::Value& data, std::string method)
{
    auto r = std::make_shared<ServerRequest>(std::move(url), data, std::move(method));
    if (r->_unwritable) {
        r->_fail(brimble::Failure(rt::Value(BrimSdkErrors::SERVER_ERROR)));
        return r;
    }
    _currentCalls.push_back(r);
    if (auto handler = BrimServerContext::genericErrorHandler())
        r->onError(handler);
    return r;
}

std::string ServerRequest::stringify(const rt::Value& data)
{
    if (data.isString())
        return data.asString();
    return rt::JSON::stringify(data);
}

std::shared_ptr<ServerRequest> ServerRequest::_checkForExisting(const std::string& url, const rt::Value& data)
{
    try {
        std::string text = stringify(data);
        for (const auto& r : _currentCalls) {
            if (r->requestURL == url && r->requestData == text)
                return r;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

brimble::FuturePtr<rt::Value> ServerRequest::call(
    std::string url, rt::Value data, rt::Value app, std::string method, int timeout)
{
    if (data.isNullish())
        data = rt::Value::newObject();
    if (url.find("http") == std::string::npos) {
        std::string token;
        if (app.isNullish()) {
            BrimLogger::error("ServerRequest.call", "app must not be null");
            return Future<rt::Value>::failed(ServerError::failure(rt::Value::null()));
        }
        if (app.strictEquals(_lock())) {
            url = BrimSdkConfig::SERVER_URL() + "/api" + url;
            token = BrimServerContext::authToken();
        } else {
            std::string host = BrimServerContext::hostOf(app);
            if (host.empty()) {
                BrimLogger::error("ServerRequest.call", "app.host must not be null");
                return Future<rt::Value>::failed(ServerError::failure(rt::Value::null()));
            }
            url = "https://" + host + "/api" + url;
            token = BrimServerContext::isSameApp(app, BrimServerContext::app()) ? BrimServerContext::authToken()
                                                                                : BrimServerContext::authTokenOf(app);
        }
        if (data.isReferenceType()) {
            data.set("clientVersion", rt::Value(BrimServerContext::clientVersion()));
            if (!token.empty())
                data.set("authToken", rt::Value(token));
            data.set("apiVersion", rt::Value(BrimSdkConstants::API_VERSION));
        }
    }
    return BrimServerContext::configured()->chainResult(
        [url = std::move(url), data, method = std::move(method), timeout]() -> brimble::FuturePtr<rt::Value> {
            if (auto existing = _checkForExisting(url, data)) {
                if (timeout < 1)
                    return existing;
                return existing->copy()->unless(timeoutAfter(timeout));
            }
            auto request = create(url, data, method);
            if (request->isComplete())
                return request;
            request->unless(timeoutAfter(timeout > 0 ? timeout : BrimSdkConstants::CALL_TIMEOUT_MS));
            request->_sendRequest();
            return request;
        });
}

brimble::FuturePtr<rt::Value> ServerRequest::sdkCall(std::string url, rt::Value data, std::string method, int timeout)
{
    return call(std::move(url), std::move(data), _lock(), std::move(method), timeout);
}

std::shared_ptr<ServerRequest> ServerRequest::_sendRequest()
{
    auto me = std::static_pointer_cast<ServerRequest>(shared_from_this());
    _responseString.clear();
    if (!_urlRequest) {
        BrimLogger::error("ServerRequest.call", "You can't call a disposed ServerRequest");
        return me;
    }
    if (!_urlStream) {
        _urlStream = rt::URLStream::create();
        _listeners.push_back(_urlStream->addEventListener(rt::Event::COMPLETE, [me] { me->_onLoaderComplete(); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::IOErrorEvent::IO_ERROR, [me](rt::IOErrorEvent& e) { me->_onLoaderIOError(e); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::HTTPStatusEvent::HTTP_STATUS, [me](rt::HTTPStatusEvent& e) { me->_onHTTPStatus(e); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::ProgressEvent::PROGRESS, [me](rt::ProgressEvent& e) { me->_onStreamProgress(e); }));
    }
    BrimLogger::info("Server call    ", LogMask::mask(requestURL), LogMask::mask(requestData));
    _urlStream->load(*_urlRequest);
    return me;
}

void ServerRequest::_onStreamProgress(rt::ProgressEvent&)
{
    if (_urlStream)
        _responseString += _urlStream->readUTFBytes(_urlStream->bytesAvailable());
    if (_monitorNetProgress)
        onNetProgress().dispatch();
}

void ServerRequest::_onHTTPStatus(rt::HTTPStatusEvent& event)
{
    _status = event.status();
}

void ServerRequest::_onLoaderComplete()
{
    handleResponse(_responseString);
}

void ServerRequest::handleResponse(const std::string& raw)
{
    if (removeFrom(_ignoreCalls, this)) {
        _fail(brimble::Failure(rt::Value(ERROR_PURGED)));
        return;
    }
    if (raw.find("error ") != std::string::npos && raw.find("WrongAnswersFormat") != std::string::npos) {
        ++_numAttempts;
        if (_numAttempts < MAX_ATTEMPTS) {
            _sendRequest();
            return;
        }
    }
    BrimLogger::info("Server callback", LogMask::mask(requestURL), LogMask::mask(raw));
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(raw);
    } catch (const std::exception& e) {
        _fail(brimble::Failure(rt::Value::object({{"name", "SyntaxError"}, {"message", std::string(e.what())}})));
        return;
    }
    if (parsed.isObject() && parsed.hasOwn("error") && parsed.get("error").toBoolean()) {
        _fail(brimble::Failure(std::move(parsed)));
        return;
    }
    _complete(std::move(parsed));
}

void ServerRequest::_onLoaderIOError(rt::IOErrorEvent& event)
{
    ++_numAttempts;
    const bool connected = BrimServerContext::deviceConnected();
    const std::string message = LogMask::mask(requestURL) + " failed (#" + std::to_string(event.errorID())
        + ") with status: " + std::to_string(_status) + " ( attempts = " + std::to_string(_numAttempts) + " )";
    if (_numAttempts < MAX_ATTEMPTS && connected
        && (_responseString.empty() || _responseString.find("UnexpectedError") != std::string::npos)) {
        BrimLogger::warn("Server Error", message);
        _sendRequest();
        return;
    }
    if (connected) {
        BrimLogger::error("Server Error", message);
        _fail(brimble::Failure(rt::Value(event.type())));
        return;
    }
    BrimLogger::warn("Not connected", message);
    BrimServerContext::setIsConnected(false);
    _fail(brimble::Failure(rt::Value(BrimSdkErrors::NOT_CONNECTED)));
}

void ServerRequest::_completeEither(Result either)
{
    if (isComplete())
        return;
    auto keepAlive = shared_from_this();
    if (either.isLeft()) {
        brimble::Failure e = ServerError::failure(either.left().value());
        BrimLogger::warn("Server Call Aborted", LogMask::mask(requestURL), LogMask::mask(e.toString()));
        either = Result::Left(std::move(e));
    } else {
        BrimServerContext::setIsConnected(true);
    }
    Future<rt::Value>::_completeEither(std::move(either));
    dispose();
}

rt::Value ServerRequest::data() const
{
    const auto& r = result();
    if (r && r->isRight())
        return r->right();
    return rt::Value::null();
}

void ServerRequest::dispose()
{
    if (_urlStream) {
        auto stream = std::move(_urlStream);
        _urlStream.reset();
        for (auto id : _listeners)
            stream->removeEventListener(id);
        _listeners.clear();
        // Nothing of a disposed request is read any more: the transfer stops too.
        stream->close();
    }
    _urlRequest.reset();
    removeFrom(_currentCalls, this);
    removeFrom(_ignoreCalls, this);
}

void ServerRequest::purgeCalls()
{
    for (auto& r : _currentCalls)
        _ignoreCalls.push_back(r);
    _currentCalls.clear();
    // As with the platform requests: a purged call fails now and its transfer is closed.
    auto purged = _ignoreCalls;
    for (auto& r : purged)
        r->_fail(brimble::Failure(rt::Value(ERROR_PURGED)));
}

void ServerRequest::resetForTesting()
{
    // A request still in flight holds itself through its stream's listeners: disposing it
    // breaks that hold, so nothing of it outlives the test that sent it.
    auto pending = _currentCalls;
    pending.insert(pending.end(), _ignoreCalls.begin(), _ignoreCalls.end());
    for (auto& r : pending)
        r->dispose();
    _currentCalls.clear();
    _ignoreCalls.clear();
    _monitorNetProgress = false;
    onNetProgress().removeAll();
}

} // namespace brim
