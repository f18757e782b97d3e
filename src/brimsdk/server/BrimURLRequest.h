#pragma once

#include "async/FutureTimer.h"
#include "async/Progressor.h"
#include "brimsdk/server/BrimServerContext.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/net/URLVariables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class IOErrorEvent;
class HTTPStatusEvent;
class ProgressEvent;
} // namespace rt

namespace brim {

// One HTTP exchange of the platform library: the reply streamed into text, download progress, an
// optional time-out, one more send after an I/O error when the network is up and the reply is
// empty or names an unexpected server error. Succeeds with the reply text; every failure is a
// ServerError. The transfer is closed as soon as the request completes (time-out included).
class BrimURLRequest : public brimble::Progressor {
public:
    using ErrorHandler = BrimServerContext::ErrorHandler;
    static constexpr std::uint32_t MAX_ATTEMPTS = 2;

    BrimURLRequest(std::string url, std::shared_ptr<rt::URLVariables> urlVariables = nullptr,
        std::string method = "POST", int timeout = 0);
    ~BrimURLRequest() override;

    static std::shared_ptr<BrimURLRequest> create(std::string url,
        std::shared_ptr<rt::URLVariables> urlVariables = nullptr, std::string method = "POST", int timeout = 0);
    static std::shared_ptr<BrimURLRequest> call(std::string url, std::shared_ptr<rt::URLVariables> data = nullptr,
        std::string method = "POST", int timeout = 0);

    // Registered as an error callback of every request created afterwards.
    static const ErrorHandler& genericErrorHandler();
    static void setGenericErrorHandler(ErrorHandler handler);

    // Starts (or, after an I/O error, restarts) the transfer.
    virtual std::shared_ptr<BrimURLRequest> _send();
    // Holds the completion back until `ms` milliseconds after this call.
    virtual void setResponseDelay(double ms);

    const std::string& url() const { return _url; }
    std::uint32_t numAttempts() const { return _numAttempts; }
    // Whether a transfer is held (it is dropped, and closed, on completion).
    bool hasTransfer() const { return static_cast<bool>(_urlStream); }

protected:
    // Makes the request ready once it is shared: registers the generic error handler.
    void _setUp();

    virtual void _logSend();
    virtual void _onLoaderComplete();
    virtual void _onLoaderIOError(rt::IOErrorEvent& event);
    virtual void _onHTTPStatus(rt::HTTPStatusEvent& event);
    virtual void _onStreamProgress(rt::ProgressEvent& event);
    virtual void _delegateCompleteEither(Result either);
    // Success: the connection flag is set and the reply logged (credentials masked).
    void _complete(rt::Value result) override;
    void _fail(brimble::Failure error) override;
    // Every completion passes here: a failure becomes a ServerError; the transfer is closed.
    void _completeEither(Result either) override;

    // Adds a deadline: the request fails with "REQUEST_TIMEOUT" once `ms` milliseconds have passed.
    void _addTimeout(int ms);
    // Stops and drops the transfer: none of its later events is observed.
    void _closeTransfer();
    bool _settled() const { return _isSettled; }

    std::uint32_t _numAttempts {0};
    std::shared_ptr<rt::URLRequest> _urlRequest;
    std::shared_ptr<rt::URLStream> _urlStream;
    std::shared_ptr<brimble::FutureTimer> _delay;
    std::shared_ptr<brimble::FutureTimer> _timeout;
    std::int32_t _status {-1};
    std::string _responseString;
    std::string _url;

private:
    bool _isSettled {false};
    std::vector<rt::ListenerId> _listeners;
};

} // namespace brim
