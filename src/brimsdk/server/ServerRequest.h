#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class IOErrorEvent;
class HTTPStatusEvent;
class ProgressEvent;
} // namespace rt

namespace brim {

// The older general request: to an absolute URL as given, to the platform library's server
// (sdkCall), or to an application's server by path. Form parameters, a JSON reply, a true "error"
// member is a failure, at most two sends (after an I/O error, or a reply naming a wrong answers
// format), identical pending calls shared, purging. Every failure is a ServerError.
class ServerRequest : public brimble::Future<rt::Value> {
public:
    static constexpr std::string_view ERROR_PURGED = "purged";
    static constexpr std::uint32_t MAX_ATTEMPTS = 2;

    ServerRequest(std::string url, const rt::Value& data, std::string method = "POST");
    ~ServerRequest() override;

    // The returned future completes with the request's result once the library is configured.
    static brimble::FuturePtr<rt::Value> call(std::string url, rt::Value data = rt::Value::null(),
        rt::Value app = rt::Value::null(), std::string method = "POST", int timeout = 0);
    static brimble::FuturePtr<rt::Value> sdkCall(
        std::string url, rt::Value data = rt::Value::null(), std::string method = "POST", int timeout = 0);
    static void purgeCalls();
    static std::shared_ptr<ServerRequest> _checkForExisting(const std::string& url, const rt::Value& data);
    // Text as it is, anything else as JSON text; throws what the JSON writer throws.
    static std::string stringify(const rt::Value& data);

    static bool monitorNetProgress() { return _monitorNetProgress; }
    static void setMonitorNetProgress(bool value) { _monitorNetProgress = value; }
    static brimble::Signal<>& onNetProgress();
    static brimble::Signal<>& onNetError();
    // The marker record that sends a call to the platform library's own server.
    static const rt::Value& _lock();

    // The success value once complete with success, else null.
    virtual rt::Value data() const;
    virtual void dispose();

    static const std::vector<std::shared_ptr<ServerRequest>>& currentCalls() { return _currentCalls; }
    static void resetForTesting();

    std::string requestURL;
    std::string requestData;
    std::uint32_t numAttempts() const { return _numAttempts; }
    bool hasTransfer() const { return static_cast<bool>(_urlStream); }

protected:
    virtual std::shared_ptr<ServerRequest> _sendRequest();
    virtual void _onStreamProgress(rt::ProgressEvent& event);
    virtual void _onLoaderComplete();
    virtual void handleResponse(const std::string& raw);
    virtual void _onHTTPStatus(rt::HTTPStatusEvent& event);
    virtual void _onLoaderIOError(rt::IOErrorEvent& event);
    void _completeEither(Result either) override;

    std::uint32_t _numAttempts {0};
    std::shared_ptr<rt::URLRequest> _urlRequest;
    std::shared_ptr<rt::URLStream> _urlStream;
    std::int32_t _status {0};
    std::string _responseString;

private:
    static std::shared_ptr<ServerRequest> create(std::string url, const rt::Value& data, std::string method);

    bool _unwritable {false};
    std::vector<rt::ListenerId> _listeners;

    static std::vector<std::shared_ptr<ServerRequest>> _currentCalls;
    static std::vector<std::shared_ptr<ServerRequest>> _ignoreCalls;
    static bool _monitorNetProgress;
};

} // namespace brim
