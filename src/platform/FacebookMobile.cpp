/*
 * Turns the game's social-network calls into requests to the native extension and brings the
 * answers back to the game's callbacks. Login, pairing and permission requests each keep their
 * callbacks in a flow, share one start time that marks a flow as pending, and finish in endFlow.
 * Other calls build parameters and send a dialog or graph request, mostly handing the caller's
 * callback straight to the extension. Granted permissions and liked pages are cached from replies,
 * and the queries about them read only those caches. Callbacks that use the object check a weak
 * token first, since an answer may come after its destruction.
 */
#include "platform/FacebookMobile.h"

#include "platform/native/Facebook.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"

namespace brimble {

// The function-local static is built on first use, so the recorder exists whenever the first
// operation is recorded.
native::RecorderSeam<std::string>& FacebookMobile::recorderSeam()
{
    static native::RecorderSeam<std::string> seam;
    return seam;
}

namespace {

Facebook& extension()
{
    return Facebook::getInstance();
}

// Anything but an array gives an empty list. Items are converted with toString, so numeric ids
// work as well as text ones.
std::vector<std::string> textList(const rt::Value& list)
{
    std::vector<std::string> out;
    if (list.isArray())
        for (const auto& item : list.asArray()->items)
            out.push_back(item.toString());
    return out;
}

// Builds the comma-separated form used for the dialog's recipients: the ids 12 and 34 become
// "12,34".
std::string joinedIds(const rt::Value& list)
{
    std::string out;
    for (const auto& id : textList(list))
        out += (out.empty() ? "" : ",") + id;
    return out;
}

bool nonEmptyList(const rt::Value& list)
{
    return list.isArray() && list.asArray()->length() > 0;
}

// Joins the field names into one parameter, so ["id", "name"] becomes {"fields": "id,name"}.
// Without an array the result is null and the request names no fields.
rt::Value fieldsParameters(const rt::Value& fields)
{
    if (!fields.isArray())
        return rt::Value::null();
    return rt::Value::object({{"fields", fields.asArray()->join(",")}});
}

} // namespace

void FacebookMobile::initFacebook(const std::string& facebookId)
{
    record("initFacebook");
    extension().logEnabled(true);
    // The suffix is read at this moment, so registerSuffix has to be called earlier to have an
    // effect.
    extension().init(facebookId, _urlSchemeSuffix);
}

std::string FacebookMobile::openGraphNameSpace()
{
    return GameConfig::FB_APP_NAMESPACE;
}

void FacebookMobile::activateApp()
{
    record("activateApp");
    extension().activateApp();
}

void FacebookMobile::openDeferredAppLink()
{
    record("openDeferredAppLink");
    extension().openDeferredAppLink();
}

bool FacebookMobile::isFacebookSupported()
{
    return Facebook::isSupported();
}

void FacebookMobile::registerSuffix(const std::string& suffix)
{
    record("registerSuffix");
    _urlSchemeSuffix = suffix;
}

bool FacebookMobile::isLogIn()
{
    return extension().isSessionOpen();
}

// With the callbacks emptied, an answer that still arrives for a dropped flow finds nothing to
// call.
void FacebookMobile::clearOpenOrReauthorizeSessionCallbacks()
{
    record("clearOpenOrReauthorizeSessionCallbacks");
    _logIn = {};
    _pairing = {};
    _askPermissions = {};
    _openOrReauthorizeFlowStartTime = NO_FLOW;
}

// Shared by login and pairing. The flow passed in must match the pairing flag: the flag decides
// which callback handles the answer, and that callback ends its own member, _pairing or _logIn.
void FacebookMobile::startSession(Flow& flow, Done success, Done cancelled, Failed error, bool pairing)
{
    flow = {std::move(success), std::move(cancelled), std::move(error)};
    // The callbacks and the start time are set before the extension is called. If it answered at
    // once, setting them afterwards would mark a finished flow as pending again.
    _openOrReauthorizeFlowStartTime = rt::getTimer();
    std::weak_ptr<int> alive = _alive;
    extension().openSessionWithReadPermissions(
        GameConstants::facebookReadPermissions,
        [this, alive, pairing](bool ok, bool userCancelled, const std::optional<std::string>& message) {
            // The lambda holds a raw this, so the token is checked before any member is touched.
            if (!alive.lock())
                return;
            if (pairing)
                pairWithFacebookCallback(ok, userCancelled, message);
            else
                loginWithFacebookCallback(ok, userCancelled, message);
        },
        GameConstants::facebookIOS6FlowActivated);
}

void FacebookMobile::loginWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback)
{
    record("loginWithFacebook");
    startSession(_logIn, std::move(successCallback), std::move(cancelledCallback), std::move(errorCallback), false);
}

void FacebookMobile::pairWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback)
{
    record("pairWithFacebook");
    startSession(_pairing, std::move(successCallback), std::move(cancelledCallback), std::move(errorCallback), true);
}

// Picks at most one callback, with success checked before cancellation and cancellation before the
// error text. A report with both success and userCancelled set therefore counts as a success.
void FacebookMobile::endFlow(Flow& flow, bool success, bool userCancelled, const std::optional<std::string>& error)
{
    std::function<void()> chosen;
    if (success) {
        chosen = flow.success;
    } else if (userCancelled) {
        chosen = flow.cancelled;
    } else if (error && !error->empty()) {
        // The error is logged whether or not the caller gave an error callback.
        if (IGame* game = IGame::instance())
            game->logEvent("Facebook Error", rt::Value::object({{"error", *error}}));
        // The callback and text are copied into the closure because the flow is emptied before it
        // runs.
        if (flow.error)
            chosen = [failed = flow.error, text = *error] { failed(text); };
    }
    // The chosen callback is already a separate copy, so clearing the flow cannot destroy it.
    // Whatever the other callbacks captured is released here.
    flow = {};
    _openOrReauthorizeFlowStartTime = NO_FLOW;
    // Last, so that the callback may start a new flow at once.
    if (chosen)
        chosen();
}

void FacebookMobile::loginWithFacebookCallback(
    bool success, bool userCancelled, const std::optional<std::string>& error)
{
    endFlow(_logIn, success, userCancelled, error);
}

void FacebookMobile::pairWithFacebookCallback(bool success, bool userCancelled, const std::optional<std::string>& error)
{
    endFlow(_pairing, success, userCancelled, error);
}

void FacebookMobile::askPermissionsCallback(bool success, bool userCancelled, const std::optional<std::string>& error)
{
    endFlow(_askPermissions, success, userCancelled, error);
}

void FacebookMobile::logout()
{
    record("logout");
    extension().closeSessionAndClearTokenInformation();
}

std::optional<std::string> FacebookMobile::getAccessToken()
{
    return extension().accessToken();
}

double FacebookMobile::getExpirationTimestamp()
{
    return extension().expirationTimestamp();
}

// Caches the first element of the "data" list, an object whose keys are permission names, as in
// {"data": [{"a": 1, "b": 1}]}. A value without "data" replaces the cache with an empty object,
// while an empty or non-list "data" leaves it as it was.
void FacebookMobile::storePermissions(const rt::Value& permissions)
{
    record("storePermissions");
    if (!permissions.isObject() || !permissions.hasOwn("data")) {
        _permissions = rt::Value::newObject();
        return;
    }
    rt::Value data = permissions.get("data");
    if (nonEmptyList(data))
        _permissions = data.at(0);
}

// Looks only at the cache and sends no request. Asking for no names is true even before anything
// has been stored; otherwise each name must be a key of the cache. With {"a": 1, "b": 1} cached,
// ["a"] is true and ["a", "c"] is false.
bool FacebookMobile::hasPermissions(const rt::Value& permissions)
{
    auto names = textList(permissions);
    if (names.empty())
        return true;
    if (!_permissions.isObject() && !_permissions.isArray())
        return false;
    for (const auto& name : names)
        if (!_permissions.hasOwn(name))
            return false;
    return true;
}

void FacebookMobile::askPublishPermissions(
    const rt::Value& permissions, Done successCallback, Done cancelledCallback, Failed errorCallback)
{
    record("askPublishPermissions");
    askPermissions(permissions, std::move(successCallback), std::move(cancelledCallback), std::move(errorCallback));
}

// Works in two steps: the extension's permission dialog, then a graph query that refreshes the
// cache. The flow stays pending across both, and askPermissionsCallback ends it on each path that
// finds the object alive.
void FacebookMobile::askPermissions(const rt::Value& permissions, Done success, Done cancelled, Failed error)
{
    _askPermissions = {std::move(success), std::move(cancelled), std::move(error)};
    _openOrReauthorizeFlowStartTime = rt::getTimer();
    std::weak_ptr<int> alive = _alive;
    // The requested list is captured by value because it is compared with the granted permissions
    // only after the second answer.
    extension().reauthorizeSessionWithPublishPermissions(textList(permissions),
        [this, alive, permissions](bool ok, bool userCancelled, const std::optional<std::string>& message) {
            if (!alive.lock())
                return;
            if (!ok)
                return askPermissionsCallback(false, userCancelled, message);
            // The report says the dialog ended well; what was granted is asked of the network.
            extension().requestWithGraphPath("me", rt::Value::object({{"fields", "permissions"}}), "GET",
                [this, alive, permissions](const rt::Value& reply) {
                    // The object may have been destroyed between the dialog's answer and this one,
                    // so the token is checked again.
                    if (!alive.lock())
                        return;
                    if (reply.isObject() && reply.get("error").isObject()) {
                        // An error is no answer about the permissions, whatever the cache holds.
                        rt::Value message = reply.get("error").get("message");
                        // endFlow passes on only a non-empty text, so a missing or blank message
                        // is replaced to make sure the error callback is chosen.
                        return askPermissionsCallback(false, false,
                            message.isString() && !message.asString().empty() ? message.asString() : "Facebook Error");
                    }
                    if (reply.isObject() && reply.hasOwn("permissions"))
                        storePermissions(reply.get("permissions"));
                    // The comparison must follow the store above, or it would judge by the
                    // permissions known before the dialog.
                    bool granted = hasPermissions(permissions);
                    // Separates a refusal from silence. A reply that lacks a requested permission
                    // ends as cancelled, whereas no reply, with the cache lacking it too, ends as
                    // an error.
                    bool answered = !reply.isNullish();
                    askPermissionsCallback(granted, answered && !granted,
                        answered ? std::nullopt : std::optional<std::string>("Facebook Error"));
                });
        });
}

void FacebookMobile::getMyUserInfo(Callback callback, const rt::Value& fields)
{
    record("getMyUserInfo");
    extension().requestWithGraphPath("me", fieldsParameters(fields), "GET", std::move(callback));
}

void FacebookMobile::getUserInfo(const std::string& facebookUserId, Callback callback, const rt::Value& fields)
{
    record("getUserInfo");
    extension().requestWithGraphPath(facebookUserId, fieldsParameters(fields), "GET", std::move(callback));
}

void FacebookMobile::getFriends(Callback callback)
{
    record("getFriends");
    // A scripted reply is delivered before getFriends returns, and the extension is not contacted.
    if (auto* script = _script.script(); script && script->friendsReply) {
        if (callback)
            callback(*script->friendsReply);
        return;
    }
    extension().requestWithGraphPath("me/friends",
        rt::Value::object({{"fields", "installed,first_name,last_name,picture"}}), "GET", std::move(callback));
}

void FacebookMobile::sendFrictionlessRequest(const std::string& message, const std::optional<std::string>& actionType,
    const std::optional<std::string>& objectId, const rt::Value& friendsArray, Callback callback)
{
    record("sendFrictionlessRequest");
    // With no recipients there is no dialog, and the callback is not called.
    if (!nonEmptyList(friendsArray))
        return;
    rt::Value parameters
        = rt::Value::object({{"message", message}, {"to", joinedIds(friendsArray)}, {"frictionless", "1"}});
    // Optional parameters are left out when absent or empty, so the dialog is not sent blank
    // values.
    if (actionType && !actionType->empty())
        parameters.set("action_type", *actionType);
    if (objectId && !objectId->empty())
        parameters.set("object_id", *objectId);
    extension().dialog("apprequests", parameters, std::move(callback), true);
}

void FacebookMobile::inviteFriends(
    const std::string& message, const rt::Value& friendsArray, Callback callback, const rt::Value& data)
{
    record("inviteFriends");
    // The script comes before the check for recipients, so it answers even for an empty list and
    // receives the list exactly as passed.
    if (auto* script = _script.script(); script && script->requestResult) {
        if (callback)
            callback(script->requestResult(friendsArray));
        return;
    }
    if (!nonEmptyList(friendsArray))
        return;
    rt::Value parameters
        = rt::Value::object({{"message", message}, {"to", joinedIds(friendsArray)}, {"frictionless", "1"}});
    if (!data.isNullish())
        parameters.set("data", data);
    extension().dialog("apprequests", parameters, std::move(callback), true);
}

void FacebookMobile::inviteFriendsWithFilters(const std::string&, const rt::Value&, Callback, const rt::Value&)
{
    record("inviteFriendsWithFilters");
}

// First lists the received requests, then deletes them with one batched call. The reply handler
// captures nothing from the object, so it needs no token.
void FacebookMobile::deleteInvites()
{
    record("deleteInvites");
    extension().requestWithGraphPath("me/apprequests", rt::Value::null(), "GET", [](const rt::Value& reply) {
        if (!reply.isObject() || !reply.hasOwn("data"))
            return;
        rt::Value data = reply.get("data");
        if (!data.isArray())
            return;
        auto batch = rt::Array::create();
        for (const auto& request : data.asArray()->items) {
            // The limit counts the entries collected, not the items seen. With 25 requests that
            // all have ids, 20 go into the batch and 5 remain.
            if (batch->length() >= BATCH_MAX_SIZE)
                break;
            // An item that is not an object, or has no id, is skipped and takes no place in the
            // batch.
            rt::Value id = request.isObject() ? request.get("id") : rt::Value();
            if (id.isNullish())
                continue;
            batch->push(rt::Value::object({{"method", "DELETE"}, {"relative_url", id.toString()}}));
        }
        // Nothing to delete means no second request.
        if (batch->length() == 0)
            return;
        // The rest wait for the next deleteInvites.
        extension().requestWithGraphPath(
            "me", rt::Value::object({{"batch", rt::JSON::stringify(rt::Value(batch))}}), "POST", nullptr);
    });
}

void FacebookMobile::post(const std::string& name, const std::string& picture, const std::string& link,
    const std::string& caption, const std::string& description, const std::optional<std::string>& to, Callback callback,
    const std::string& message, const rt::Value&)
{
    record("post");
    rt::Value parameters = rt::Value::object({{"message", message}, {"name", name}, {"picture", picture},
        {"link", link}, {"caption", caption}, {"description", description}});
    // The recipient is added only when one is named; otherwise the dialog's parameters carry no
    // "to" at all.
    if (to && !to->empty())
        parameters.set("to", *to);
    extension().dialog("feed", parameters, std::move(callback), true);
}

void FacebookMobile::postOGAction(
    const std::string& nameSpace, const std::string& action, const rt::Value& params, const std::string& method)
{
    record("postOGAction");
    // The namespace and its colon go together: "game" and "play" give "me/game:play", and an empty
    // namespace gives "me/play".
    std::string path = "me/" + (nameSpace.empty() ? std::string() : nameSpace + ":") + action;
    extension().requestWithGraphPath(path, params, method, nullptr);
}

void FacebookMobile::queryOpenGraph(const std::string&, const rt::Value&, Callback)
{
    record("queryOpenGraph");
}

void FacebookMobile::postWithGraphApi(const std::string& name, const std::string& picture, const std::string& link,
    const std::string& caption, const std::string& description, const std::optional<std::string>& to, Callback,
    const std::string& message, const rt::Value& actions)
{
    record("postWithGraphApi");
    // Posts to the named user's feed, such as "42/feed" for the id 42, or to "me/feed" when no one
    // is named.
    std::string path = (to && !to->empty() ? *to : std::string("me")) + "/feed";
    extension().requestWithGraphPath(path,
        rt::Value::object({{"name", name}, {"picture", picture}, {"link", link}, {"caption", caption},
            {"description", description}, {"message", message}, {"actions", actions}}),
        "POST", nullptr);
}

// The path is fixed, so the action name passed in plays no part; what is liked has to be described
// by the parameters.
void FacebookMobile::likeOnFacebookAction(const std::string&, const rt::Value& params, Callback callback)
{
    record("likeOnFacebookAction");
    extension().requestWithGraphPath("me/og.likes", params, "POST", std::move(callback));
}

// Takes the id of the like action itself, which is the graph path being deleted, not the id of the
// liked page or object.
void FacebookMobile::unlikeOnFacebookAction(const std::string& likeActionId)
{
    record("unlikeOnFacebookAction");
    extension().requestWithGraphPath(likeActionId, rt::Value::null(), "DELETE", nullptr);
}

// The reply arrives later and fills the cache that isLikingPageOnFacebook reads, so a page not yet
// cached counts as not liked until then.
void FacebookMobile::fetchLikePageOnFacebook(const std::string& pageId)
{
    record("fetchLikePageOnFacebook");
    std::weak_ptr<int> alive = _alive;
    extension().requestWithGraphPath(
        "me/likes/" + pageId, rt::Value::null(), "GET", [this, alive](const rt::Value& reply) {
            if (!alive.lock() || !reply.isObject() || !reply.get("data").isArray())
                return;
            // Ids are stored as text whatever their type in the reply, which matches the string
            // key used for the lookup.
            for (const auto& page : reply.get("data").asArray()->items)
                if (page.isObject() && page.hasOwn("id"))
                    _pagesLiked[page.get("id").toString()] = true;
        });
}

bool FacebookMobile::isLikingPageOnFacebook(const std::string& pageId)
{
    // Uses find because operator[] would add an entry for each page merely asked about.
    auto found = _pagesLiked.find(pageId);
    return found != _pagesLiked.end() && found->second;
}

void FacebookMobile::publishInstall(const std::string& appId)
{
    recorderSeam().record("publishInstall:" + appId);
    // Calls the extension directly instead of this class's activateApp, so a recorder sees one
    // entry, the install with its id.
    extension().activateApp();
}

} // namespace brimble
