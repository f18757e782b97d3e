/*
 * Sends game server requests through the platform request and keeps some of their futures under a
 * caller's id. A call first looks for a stored future; if there is none it builds the address,
 * fills in the user, token, time and version fields, sends, and stores the future when asked to.
 * Both ways end in the same logging handlers. The store is one static map shared by all callers,
 * and stale entries leave it when it is next looked up or swept, not at the moment they fail or
 * expire.
 */
#include "logic/BBServerRequest.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/server/ServerRequest.h"
#include "core/log/BQLogger.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/RequestData.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

std::map<std::string, std::shared_ptr<RequestData>>& BBServerRequest::_cachedDataList()
{
    // Never destroyed, like the calls in flight: entries left at exit must not reach the loop.
    static auto* list = new std::map<std::string, std::shared_ptr<RequestData>>();
    // Registered once, when the list is first used, so that a test reset empties it.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::BBServerRequest", &BBServerRequest::resetForTesting};
    return *list;
}

FuturePtr<rt::Value> BBServerRequest::getCachedData(const std::string& requestId)
{
    // Sweeping first means that a failed or expired entry is not handed out, and the caller asks
    // anew.
    clearCachedDataList();
    auto& list = _cachedDataList();
    auto found = list.find(requestId);
    return found == list.end() ? nullptr : found->second->future();
}

bool BBServerRequest::removeFromCache(const std::string& requestId, bool cancelCallInProgress)
{
    auto& list = _cachedDataList();
    auto found = list.find(requestId);
    if (found == list.end())
        return false;
    // This copy keeps the entry alive after the erase, and the erase comes first so that whatever
    // the cancellation sets off finds the id already free.
    auto entry = found->second;
    list.erase(found);
    if (cancelCallInProgress)
        entry->cancelCall();
    return true;
}

void BBServerRequest::clearCachedDataList()
{
    std::erase_if(
        _cachedDataList(), [](const auto& item) { return item.second->isExpired() || item.second->isFailed(); });
}

FuturePtr<rt::Value> BBServerRequest::brimbleCall(const std::string& path, rt::Value data, const std::string&,
    const std::optional<std::string>& requestId, bool consumeCachedData)
{
    // The fields below are set on the data, so it has to be an object; a null or a plain number
    // fails here, before anything is sent.
    if (path.empty() || data.isNullish() || !data.isReferenceType()) {
        Logger::error("Server Call must not be empty");
        return Future<rt::Value>::failed(Failure());
    }
    FuturePtr<rt::Value> future;
    bool store = false;
    bool hasId = requestId && !requestId->empty();
    if (hasId) {
        future = getCachedData(*requestId);
        // Consuming must not cancel, since the future just taken out is the one returned to the
        // caller. Consuming with nothing stored sends a request but leaves it unstored.
        if (consumeCachedData)
            removeFromCache(*requestId, false);
        else if (!future)
            store = true;
    }
    std::string url = path;
    if (!future) {
        // Matches at the very start only: "echo/http" is still a relative path.
        bool absolute = path.rfind("http", 0) == 0;
        if (!absolute) {
            // A relative path means nothing before the handshake: nothing is sent.
            if (ServerCallManager::serverURL().empty()) {
                Logger::error("[BBServerRequest.brimbleCall]", "no server URL: " + path);
                return Future<rt::Value>::failed(rt::Value("no server URL"));
            }
            url = ServerCallManager::serverURL() + path;
        }
        IGame* game = IGame::instance();
        std::shared_ptr<User> user = game ? game->getUser() : nullptr;
        // The user id, like the tokens and version below, replaces whatever the caller put under
        // that name.
        if (user)
            data.set("userId", user->getUserId());
        else {
            Logger::warn("No User", "cannot get user id");
            data.set("userId", "");
        }
        // The tokens go to the game server's own hosts only.
        if (ServerCallManager::isTrustedUrl(url)) {
            data.set("authToken", user ? rt::Value(user->serverToken()) : rt::Value::null());
            auto token = brim::Brim::authToken();
            data.set("grandwellToken", token ? rt::Value(*token) : rt::Value::null());
        } else {
            if (data.hasOwn("authToken") || data.hasOwn("grandwellToken") || user || brim::Brim::authToken())
                Logger::warn("[BBServerRequest.brimbleCall]", "tokens left out of a call to another host: " + url);
            // Writing null also wipes tokens that the caller had placed in the data.
            data.set("authToken", rt::Value::null());
            data.set("grandwellToken", rt::Value::null());
        }
        data.set("v", rt::now());
        std::string version = game ? game->appVersion() : std::string();
        data.set("version", version);
        // Without a version the call fails here, before it is sent or stored.
        if (version.empty())
            return Future<rt::Value>::failed(
                rt::Value::object({{"error", "no version data will be sent to the back end, call abord"}}));
        future = brim::ServerRequest::call(url, data, rt::Value::null(), "POST", 0);
        // Stored while still in flight, so a second call with the same id shares this answer and
        // sends nothing.
        if (store)
            _cachedDataList()[*requestId] = std::make_shared<RequestData>(future);
    }
    // For a stored request the time counts from this call, not from when the request was sent.
    int start = rt::getTimer();
    std::string callId = ServerCall::makeCallId();
    // The data holds the tokens by now, so the line goes through the mask before it is logged.
    Logger::server("[BBServerRequest.brimbleCall] CALL",
        brim::LogMask::mask(
            url + " - " + "callId = " + callId + "attempt = " + "N/A" + " data = " + rt::JSON::stringify(data)));
    future->onSuccess([url, callId, start] {
        Logger::server("[BBServerRequest.brimbleCall.onSuccess] SUCCESS",
            "url = " + url + " :: callId = " + callId + " :: callTime = " + std::to_string(rt::getTimer() - start));
    });
    future->onError([url, callId, start](const Failure& error) {
        ErrorReport report;
        report.errorID = error.value().toInt32();
        report.message
            = brim::LogMask::mask("[ServerCall.brimbleCall.onError] ERROR :: type = " + error.toString() + " :: url = "
                + url + " :: callId = " + callId + " :: callTime = " + std::to_string(rt::getTimer() - start));
        Logger::raiseError(report);
    });
    return future;
}

void BBServerRequest::resetForTesting()
{
    _cachedDataList().clear();
}

} // namespace brimble
