/*
 * Runs one HTTP transfer and delivers its outcome as a future that settles once. _setUp attaches
 * the shared error handler, then _send opens the stream, whose events collect the reply text and
 * end in _complete or _fail. Both lead to _completeEither, which closes the transfer, stops the
 * timer and passes the result on, after the response delay if one is running. An I/O error may
 * load the same request again before it counts as a failure.
 */
#include "brimsdk/server/BrimURLRequest.h"

#include "brimsdk/constants/BrimSdkErrors.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/HTTPStatusEvent.h"

namespace brim {

namespace {

// A function-local static is built on first use, so it is ready whatever order other files'
// statics are initialised in.
BrimURLRequest::ErrorHandler& handlerSlot()
{
    static BrimURLRequest::ErrorHandler handler;
    return handler;
}

} // namespace

BrimURLRequest::BrimURLRequest(
    std::string url, std::shared_ptr<rt::URLVariables> urlVariables, std::string method, int timeout)
    : _url(std::move(url))
{
    autoComplete = false;
    _urlRequest = std::make_shared<rt::URLRequest>(_url);
    _urlRequest->setMethod(method);
    if (urlVariables)
        _urlRequest->setData(std::move(urlVariables));
    // Only created here; the first _send starts it, so time spent waiting for the library's
    // configuration does not use up the timeout.
    if (timeout > 0)
        _timeout = brimble::FutureTimer::create(timeout);
}

BrimURLRequest::~BrimURLRequest()
{
    if (_urlStream)
        _urlStream->close();
}

std::shared_ptr<BrimURLRequest> BrimURLRequest::create(
    std::string url, std::shared_ptr<rt::URLVariables> urlVariables, std::string method, int timeout)
{
    auto r = std::make_shared<BrimURLRequest>(std::move(url), std::move(urlVariables), std::move(method), timeout);
    r->_setUp();
    return r;
}

std::shared_ptr<BrimURLRequest> BrimURLRequest::call(
    std::string url, std::shared_ptr<rt::URLVariables> data, std::string method, int timeout)
{
    return create(std::move(url), std::move(data), std::move(method), timeout)->_send();
}

const BrimURLRequest::ErrorHandler& BrimURLRequest::genericErrorHandler()
{
    return handlerSlot();
}

void BrimURLRequest::setGenericErrorHandler(ErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

// Kept out of the constructor, so code that builds a request with make_shared must call this
// before _send. The handler is looked up once, here.
void BrimURLRequest::_setUp()
{
    if (handlerSlot())
        onError(handlerSlot());
}

std::shared_ptr<BrimURLRequest> BrimURLRequest::_send()
{
    auto me = std::static_pointer_cast<BrimURLRequest>(shared_from_this());
    // True on the first send only. A retry from _onLoaderIOError finds the stream in place and
    // goes on to load again with the same listeners.
    if (!_isSettled && !_urlStream) {
        _urlStream = rt::URLStream::create();
        // The listeners hold the request while its transfer runs; completion removes them.
        _listeners.push_back(_urlStream->addEventListener(rt::Event::COMPLETE, [me] { me->_onLoaderComplete(); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::IOErrorEvent::IO_ERROR, [me](rt::IOErrorEvent& e) { me->_onLoaderIOError(e); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::HTTPStatusEvent::HTTP_STATUS, [me](rt::HTTPStatusEvent& e) { me->_onHTTPStatus(e); }));
        _listeners.push_back(_urlStream->addEventListener(
            rt::ProgressEvent::PROGRESS, [me](rt::ProgressEvent& e) { me->_onStreamProgress(e); }));
        // Started once, so a single deadline covers all attempts together.
        if (_timeout) {
            _timeout->start();
            unless(_timeout->map([] { return rt::Value(BrimSdkErrors::REQUEST_TIMEOUT); }));
        }
    } else {
        BrimLogger::warn("BrimURLRequest", "already sent, cannot be reused");
    }
    // A settled request has neither stream nor URL request left, so it stops here; this keeps a
    // purged, unsent call from going out.
    if (!_urlStream || !_urlRequest)
        return me;
    // Text from a failed attempt must not end up in front of the next reply.
    _responseString.clear();
    _urlStream->load(*_urlRequest);
    _logSend();
    return me;
}

// Runs beside any existing timer, counted from now, and the earlier one wins. With 6000 ms left on
// the request, an added 3000 fails it after 3000.
void BrimURLRequest::_addTimeout(int ms)
{
    if (ms <= 0 || _isSettled)
        return;
    unless(brimble::FutureTimer::delay(ms)->map([] { return rt::Value(BrimSdkErrors::REQUEST_TIMEOUT); }));
}

void BrimURLRequest::_logSend()
{
    BrimLogger::info("BrimURLRequest -     SEND", LogMask::mask(_url));
}

void BrimURLRequest::_onStreamProgress(rt::ProgressEvent& event)
{
    if (_urlStream)
        _responseString += _urlStream->readUTFBytes(_urlStream->bytesAvailable());
    // The total can be 0, which must not be divided by.
    if (event.bytesTotal() > 0)
        _updateProgress(event.bytesLoaded() / event.bytesTotal());
}

void BrimURLRequest::_onHTTPStatus(rt::HTTPStatusEvent& event)
{
    _status = event.status();
}

void BrimURLRequest::_onLoaderComplete()
{
    _complete(rt::Value(_responseString));
}

void BrimURLRequest::_onLoaderIOError(rt::IOErrorEvent& event)
{
    // Read once, so the retry decision and the error code reported below rest on the same answer.
    const bool connected = BrimServerContext::deviceConnected();
    ++_numAttempts;
    // The count already includes this error, so a limit of 3 would allow three loads in all. Reply
    // text without "UnexpectedError" is taken as a final answer and not retried.
    const bool again = _numAttempts < MAX_ATTEMPTS && connected
        && (_responseString.empty() || _responseString.find("UnexpectedError") != std::string::npos);
    BrimLogger::warn("BrimURLRequest -   IOERROR", LogMask::mask(_url), "id: " + std::to_string(event.errorID()),
        "status: " + std::to_string(_status), "attempts: " + std::to_string(_numAttempts));
    if (again) {
        _send();
        return;
    }
    if (connected) {
        _fail(brimble::Failure(rt::Value(event.type())));
        return;
    }
    // Cleared before failing, so error handlers already see the library as disconnected.
    BrimServerContext::setIsConnected(false);
    _fail(brimble::Failure(rt::Value(BrimSdkErrors::NOT_CONNECTED)));
}

void BrimURLRequest::_complete(rt::Value result)
{
    BrimServerContext::setIsConnected(true);
    BrimLogger::info("BrimURLRequest - RESPONSE", LogMask::mask(_url), LogMask::mask(_responseString));
    _completeEither(Result::Right(std::move(result)));
}

void BrimURLRequest::_fail(brimble::Failure error)
{
    _completeEither(Result::Left(std::move(error)));
}

void BrimURLRequest::_completeEither(Result either)
{
    // The first outcome wins: a timer that fires after the reply, or a reply after a purge,
    // changes nothing.
    if (_isSettled)
        return;
    _isSettled = true;
    if (either.isLeft()) {
        // Converted before logging and delivery, so the log and the waiting callers see the same
        // failure.
        brimble::Failure e = ServerError::failure(either.left().value());
        BrimLogger::warn("BrimURLRequest -     FAIL", LogMask::mask(_url), LogMask::mask(e.toString()));
        either = Result::Left(std::move(e));
    }
    // The stream's listeners may be the last owners of this request, and _closeTransfer removes
    // them.
    auto keepAlive = shared_from_this();
    _closeTransfer();
    _urlRequest.reset();
    if (_timeout) {
        // The time-out's timer and this request hold each other until the timer fires: a request
        // answered in time lets go of it, or both would stay alive.
        auto timeout = std::move(_timeout);
        _timeout.reset();
        timeout->pause();
    }
    // The transfer is already closed and only delivery waits. With a 500 ms delay, a result at 200
    // is delivered at 500 and one at 800 at once; failures wait too.
    if (_delay && !_delay->isComplete()) {
        auto me = std::static_pointer_cast<BrimURLRequest>(keepAlive);
        _delay->onResult([me, either] { me->_delegateCompleteEither(either); });
        return;
    }
    Progressor::_completeEither(std::move(either));
}

// Goes straight to Progressor, because _isSettled is already set and would make _completeEither
// return early.
void BrimURLRequest::_delegateCompleteEither(Result either)
{
    Progressor::_completeEither(std::move(either));
}

void BrimURLRequest::_closeTransfer()
{
    if (!_urlStream)
        return;
    // Detached from the member first, so a nested call finds nothing to close. Listeners go before
    // close(), so closing cannot call back into this request.
    auto stream = std::move(_urlStream);
    _urlStream.reset();
    for (auto id : _listeners)
        stream->removeEventListener(id);
    _listeners.clear();
    stream->close();
}

void BrimURLRequest::setResponseDelay(double ms)
{
    if (_isSettled) {
        BrimLogger::warn("BrimURLRequest", "request completed, cannot set responseDelay");
        return;
    }
    if (_delay)
        BrimLogger::warn("BrimURLRequest", "responseDelay already set, resetting delay...");
    // Counts from this call, not from the send; when set twice, only the newest delay is waited
    // for.
    _delay = brimble::FutureTimer::delay(ms);
}

} // namespace brim
