/*
 * Builds calls to a game's host or to the library's own server and tracks them until they end.
 * Each entry point works out a base URL and a token, then goes through prepare and callPrepared,
 * which joins an identical pending request or lists and sends a new one. Both classes share
 * _currentCalls, so one purge reaches both; purged requests sit in _ignoreCalls until they end.
 * _completeEither takes a finished request off both lists.
 */
#include "brimsdk/server/BrimServerRequest.h"

#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/constants/BrimSdkErrors.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>

namespace brim {

// Joined directly to the host, so it must bring its own separator: "v2-" and host "h" give "v2-h".
std::string BrimServerRequest::hostVersionPrefix;
std::optional<std::string> BrimServerRequest::preInitVersion;
std::vector<std::shared_ptr<BrimServerRequest>> BrimServerRequest::_currentCalls;
std::vector<std::shared_ptr<BrimServerRequest>> BrimServerRequest::_ignoreCalls;
std::optional<std::string> BrimSDKRequest::preInitEnvironment;
// One registration serves both classes, because resetForTesting also clears BrimSDKRequest's early
// environment.
const rt::testing::ResetOnce resetRegistration {"brim::BrimServerRequest", &BrimServerRequest::resetForTesting};

namespace {

constexpr std::string_view NO_HOST = "Tried to make a server request before app.host was set";

template<typename List, typename T> bool removeFrom(List& list, const T* item)
{
    auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

// A timeout of 0 or less becomes CALL_TIMEOUT_MS, while 5000 stays 5000. callPrepared keeps the
// caller's raw value, so joining a pending request with 0 adds no deadline.
BrimServerRequest::BrimServerRequest(Prepared prepared, std::string method, int timeout)
    : BrimJSONRequest(std::move(prepared.url), prepared.data, std::move(method),
        timeout > 0 ? timeout : BrimSdkConstants::CALL_TIMEOUT_MS)
    , _auth(std::move(prepared.auth))
{
}

// The common members are set before callPrepared turns the data into text, so they count in its
// comparison: the same path and parameters under two tokens make two requests.
BrimServerRequest::Prepared BrimServerRequest::prepare(std::string url, std::string auth, rt::Value data)
{
    // A plain value such as a number cannot carry members, so it is replaced like null.
    if (data.isNullish() || !data.isReferenceType())
        data = rt::Value::newObject();
    if (!auth.empty())
        data.set("authToken", rt::Value(auth));
    // The configured version wins, preInitVersion stands in while that is empty, and with neither
    // the member is set to null rather than left out.
    std::string version = BrimServerContext::clientVersion();
    if (version.empty() && preInitVersion)
        version = *preInitVersion;
    data.set("clientVersion", version.empty() ? rt::Value::null() : rt::Value(version));
    data.set("apiVersion", rt::Value(BrimSdkConstants::API_VERSION));
    return {std::move(url), std::move(auth), std::move(data)};
}

std::shared_ptr<BrimURLRequest> BrimServerRequest::call(
    std::string url, rt::Value data, rt::Value app, std::string method, int timeout)
{
    const rt::Value brimApp = BrimServerContext::app();
    if (app.isNullish())
        app = brimApp;
    const std::string host = BrimServerContext::hostOf(app);
    if (host.empty()) {
        BrimLogger::error("BrimServerRequest", "app or app.host cannot be null!");
        // Set up first, so that the generic error handler is attached when the failure arrives.
        // This request never enters _currentCalls and is never sent.
        auto failed = std::make_shared<BrimServerRequest>(Prepared {{}, {}, rt::Value::null()}, "POST", 0);
        failed->_setUp();
        failed->_fail(brimble::Failure(rt::Value(NO_HOST)));
        return failed;
    }
    std::string fullUrl = "https://" + hostVersionPrefix + host + "/api" + url;
    // This game's own record uses the facade's current token; another app's record brings its own.
    std::string auth = !BrimServerContext::isSameApp(app, brimApp) ? BrimServerContext::authTokenOf(app)
                                                                   : BrimServerContext::authToken();
    // The lambda may capture by reference because callPrepared runs it before returning.
    return callPrepared(prepare(std::move(fullUrl), std::move(auth), std::move(data)), timeout,
        [&](Prepared p) { return std::make_shared<BrimServerRequest>(std::move(p), method, timeout); });
}

std::shared_ptr<BrimServerRequest> BrimServerRequest::_checkForExisting(
    const std::string& url, const std::optional<std::string>& paramString)
{
    if (!paramString)
        return nullptr;
    // Purged calls have left this list, so a new caller never joins one.
    for (const auto& r : _currentCalls) {
        if (r->_url == url && r->_paramString == paramString)
            return r;
    }
    return nullptr;
}

void BrimServerRequest::_onLoaderComplete()
{
    // A reply that still arrives for a purged request is dropped before the base class handles it.
    if (removeFrom(_ignoreCalls, this)) {
        _fail(brimble::Failure(rt::Value(BrimSdkErrors::REQUEST_PURGED)));
        return;
    }
    BrimJSONRequest::_onLoaderComplete();
}

void BrimServerRequest::_complete(rt::Value result)
{
    // The whole reply becomes the failure value, not just its "error" member. An "error" of false
    // or null counts as success.
    if (result.isObject() && result.hasOwn("error") && result.get("error").toBoolean()) {
        _fail(brimble::Failure(std::move(result)));
        return;
    }
    BrimJSONRequest::_complete(std::move(result));
}

void BrimServerRequest::_completeEither(Result either)
{
    // The base class drops the listeners and the lists drop their pointers, any of which may be
    // the last owner; this reference keeps the object alive to the end.
    auto keepAlive = shared_from_this();
    BrimJSONRequest::_completeEither(std::move(either));
    removeFrom(_currentCalls, this);
    // A purged request that ends by its own failure leaves the list too.
    removeFrom(_ignoreCalls, this);
}

void BrimServerRequest::purgeAll()
{
    std::vector<std::shared_ptr<BrimServerRequest>> kept;
    for (auto& r : _currentCalls)
        (r->_purgeExempt ? kept : _ignoreCalls).push_back(r);
    // Both lists are in their final state before any request fails, so a call started by an error
    // handler lands in the new list and is not purged.
    _currentCalls = std::move(kept);
    // Nobody waits for a purged result: fail each now and close its transfer rather than let it
    // run on to a reply that would be thrown away.
    auto purged = _ignoreCalls;
    // Walks a copy, since each failure removes its request from _ignoreCalls. A request still
    // waiting for configuration is now settled, so its later _send loads nothing.
    for (auto& r : purged)
        r->_fail(brimble::Failure(rt::Value(BrimSdkErrors::REQUEST_PURGED)));
}

void BrimServerRequest::dropPendingForTesting()
{
    auto pending = _currentCalls;
    pending.insert(pending.end(), _ignoreCalls.begin(), _ignoreCalls.end());
    for (auto& r : pending)
        r->_fail(brimble::Failure(rt::Value(BrimSdkErrors::REQUEST_PURGED)));
    // Also drops calls that error handlers started during the loop.
    _currentCalls.clear();
    _ignoreCalls.clear();
}

void BrimServerRequest::resetForTesting()
{
    // Dropping a call still out would leave it to its transfer and the futures that wait on it,
    // which hold each other: ended, it lets them all go.
    dropPendingForTesting();
    hostVersionPrefix.clear();
    preInitVersion.reset();
    BrimSDKRequest::preInitEnvironment.reset();
}

std::shared_ptr<BrimURLRequest> BrimSDKRequest::call(std::string url, rt::Value data, std::string method, int timeout)
{
    std::string fullUrl = _sdkUrl() + "/api" + url;
    return callPrepared(prepare(std::move(fullUrl), BrimServerContext::authToken(), std::move(data)), timeout,
        [&](Prepared p) { return std::make_shared<BrimSDKRequest>(std::move(p), method, timeout); });
}

std::shared_ptr<BrimURLRequest> BrimSDKRequest::callWhileConfiguring(
    std::string url, rt::Value data, std::string method, int timeout)
{
    std::string fullUrl = _sdkUrl() + "/api" + url;
    // The final true sends without waiting for configured(); otherwise this call and the
    // configuration would wait on each other.
    return callPrepared(
        prepare(std::move(fullUrl), BrimServerContext::authToken(), std::move(data)), timeout,
        [&](Prepared p) { return std::make_shared<BrimSDKRequest>(std::move(p), method, timeout); }, true);
}

std::shared_ptr<BrimURLRequest> BrimSDKRequest::callExemptFromPurge(
    std::string url, rt::Value data, std::string method, int timeout)
{
    std::string fullUrl = _sdkUrl() + "/api" + url;
    return callPrepared(
        prepare(std::move(fullUrl), BrimServerContext::authToken(), std::move(data)), timeout, [&](Prepared p) {
            auto request = std::make_shared<BrimSDKRequest>(std::move(p), method, timeout);
            // Marked before callPrepared lists the request, so a purge never finds it unmarked.
            request->_purgeExempt = true;
            return request;
        });
}

void BrimSDKRequest::purgeCalls()
{
    purgeAll();
}

// With "prod" configured, an early "stage" still gives staging, but an early "local" is ignored;
// "local" counts only while the configured environment is absent or empty.
std::string BrimSDKRequest::_sdkUrl()
{
    auto environment = BrimSdkContext::environment();
    // Staging when either environment says so; the early one stands in while the library's is empty.
    auto isStage = [](const std::optional<std::string>& e) { return e && *e == "stage"; };
    if (isStage(environment) || isStage(preInitEnvironment))
        return BrimSdkConfig::serverURLForEnvironment(std::string("stage"));
    if ((!environment || environment->empty()) && preInitEnvironment)
        return BrimSdkConfig::serverURLForEnvironment(preInitEnvironment);
    return BrimSdkConfig::serverURLForEnvironment(environment);
}

} // namespace brim
