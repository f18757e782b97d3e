#pragma once

#include "brimsdk/server/BrimJSONRequest.h"

#include <optional>
#include <vector>

namespace brim {

// A call to an application's server ("https://" + hostVersionPrefix + app host + "/api" + path),
// with the common members "authToken", "clientVersion" and "apiVersion" added to the parameters.
// Nothing is sent before the library is configured; a reply with a true "error" member fails with
// that code; an identical pending call is shared; purging fails every pending call.
class BrimServerRequest : public BrimJSONRequest {
public:
    // What a request is made of once its URL, token and common members are known.
    struct Prepared {
        std::string url;
        std::string auth;
        rt::Value data;
    };

    BrimServerRequest(Prepared prepared, std::string method, int timeout);

    // `app` null: this game's record. Returns a pending request, a shared one, or one that has
    // already failed when no host is known.
    static std::shared_ptr<BrimURLRequest> call(std::string url, rt::Value data = rt::Value::null(),
        rt::Value app = rt::Value::null(), std::string method = "POST", int timeout = 0);

    // A pending request with this full URL and parameter text, or null.
    static std::shared_ptr<BrimServerRequest> _checkForExisting(
        const std::string& url, const std::optional<std::string>& paramString);

    static std::string hostVersionPrefix;
    static std::optional<std::string> preInitVersion;

    static const std::vector<std::shared_ptr<BrimServerRequest>>& currentCalls() { return _currentCalls; }
    static const std::vector<std::shared_ptr<BrimServerRequest>>& ignoreCalls() { return _ignoreCalls; }
    static void resetForTesting();
    // Fails every pending call of both families, exempt ones too, closing its transfer: a test's
    // library goes away with nothing left in flight.
    static void dropPendingForTesting();

    const std::string& auth() const { return _auth; }

protected:
    // Adds the common members to `data` (a new object when it is null) and fixes the token.
    static Prepared prepare(std::string url, std::string auth, rt::Value data);
    // Shares a pending identical request or creates one with `make`, sent once configured (or
    // at once, for a request the configuration itself waits on).
    template<typename Make>
    static std::shared_ptr<BrimURLRequest> callPrepared(Prepared prepared, int timeout, Make make, bool atOnce = false);

    void _complete(rt::Value result) override;
    void _onLoaderComplete() override;
    void _completeEither(Result either) override;

    // Purges both request families' pending calls (BrimSDKRequest::purgeCalls).
    static void purgeAll();

    std::string _auth;
    // Left alone by purgeAll.
    bool _purgeExempt {false};

    static std::vector<std::shared_ptr<BrimServerRequest>> _currentCalls;
    static std::vector<std::shared_ptr<BrimServerRequest>> _ignoreCalls;

    friend class BrimSDKRequest;
};

template<typename Make>
std::shared_ptr<BrimURLRequest> BrimServerRequest::callPrepared(Prepared prepared, int timeout, Make make, bool atOnce)
{
    auto paramString = _stringify(prepared.data);
    if (auto existing = _checkForExisting(prepared.url, paramString)) {
        // The later caller's deadline still counts: the request keeps the shortest.
        existing->_addTimeout(timeout);
        return existing;
    }
    std::shared_ptr<BrimServerRequest> request = make(std::move(prepared));
    request->_setUp();
    _currentCalls.push_back(request);
    if (atOnce)
        request->_send();
    else
        BrimServerContext::configured()->onResult([request] { request->_send(); });
    return request;
}

} // namespace brim
