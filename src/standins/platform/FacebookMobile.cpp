/*
 * Answers session questions from the token held by the Facebook extension object, and notes
 * requests by name in one call list. The friends request and the invitation dialog can also hand
 * back a reply scripted by a test. The like and unlike actions go further: they send a real
 * request to the graph URL through sendGraphRequest, which reads the token when it sends. Each
 * loader stays in a member while its request is open, and both of its outcomes end in one shared
 * finishing step.
 */
#include "platform/FacebookMobile.h"

#include "platform/native/Facebook.h"

#include "app/settings/GameConfig.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/Text.h"

namespace brimble {

void FacebookMobile::initFacebook(const std::string&)
{
    record("initFacebook");
}

void FacebookMobile::activateApp()
{
    record("activateApp");
}

void FacebookMobile::registerSuffix(const std::string&)
{
    record("registerSuffix");
}

bool FacebookMobile::isLogIn()
{
    // Asks the extension afresh each time, so a token set or dropped elsewhere shows at once. The
    // presence of a token decides, not its content.
    return Facebook::getInstance().accessToken().has_value();
}

void FacebookMobile::loginWithFacebook(Done, Done, Failed)
{
    // None of the three callbacks is called or kept, so a caller must not wait for one.
    record("loginWithFacebook");
}

void FacebookMobile::pairWithFacebook(Done, Done, Failed)
{
    record("pairWithFacebook");
}

void FacebookMobile::logout()
{
    record("logout");
    // Later graph requests find no session. One already sent holds its own copy of the token and
    // can still be answered.
    Facebook::getInstance().setAccessToken(std::nullopt);
}

std::optional<std::string> FacebookMobile::getAccessToken()
{
    return Facebook::getInstance().accessToken();
}

void FacebookMobile::storePermissions(const rt::Value&)
{
    record("storePermissions");
}

void FacebookMobile::askPublishPermissions(const rt::Value&, Done, Done, Failed)
{
    record("askPublishPermissions");
}

void FacebookMobile::getMyUserInfo(Callback, const rt::Value&)
{
    record("getMyUserInfo");
}

void FacebookMobile::getUserInfo(const std::string&, Callback, const rt::Value&)
{
    record("getUserInfo");
}

void FacebookMobile::getFriends(Callback callback)
{
    record("getFriends");
    // A scripted reply arrives before this method returns, so the caller must be ready for it by
    // then.
    if (scriptedFriendsReply && callback)
        callback(*scriptedFriendsReply);
}

void FacebookMobile::inviteFriends(const std::string&, const rt::Value& friendsArray, Callback callback, const rt::Value&)
{
    record("inviteFriends");
    // The script computes its result from the very ids passed in, and the callback gets it within
    // this call.
    if (scriptedRequestResult && callback)
        callback(scriptedRequestResult(friendsArray));
}

void FacebookMobile::inviteFriendsWithFilters(const std::string&, const rt::Value&, Callback, const rt::Value&)
{
    record("inviteFriendsWithFilters");
}

void FacebookMobile::deleteInvites()
{
    record("deleteInvites");
}

void FacebookMobile::post(const std::string&, const std::string&, const std::string&, const std::string&,
    const std::string&, const std::optional<std::string>&, Callback, const std::string&, const rt::Value&)
{
    record("post");
}

void FacebookMobile::postWithGraphApi(const std::string&, const std::string&, const std::string&, const std::string&,
    const std::string&, const std::optional<std::string>&, Callback, const std::string&, const rt::Value&)
{
    record("postWithGraphApi");
}

void FacebookMobile::postOGAction(const std::string&, const std::string&, const rt::Value&, const std::string&)
{
    record("postOGAction");
}

void FacebookMobile::queryOpenGraph(const std::string&, const rt::Value&, Callback)
{
    record("queryOpenGraph");
}

void FacebookMobile::likeOnFacebookAction(const std::string&, const rt::Value& params, Callback callback)
{
    record("likeOnFacebookAction");
    // The like action is always the Open Graph like, whatever the action names.
    auto variables = std::make_shared<rt::URLVariables>();
    // Each parameter is sent as text. Parameters that are not an object add nothing, and the
    // request then carries the token alone.
    if (params.isObject())
        for (const auto& [name, value] : params.asObject()->entries())
            variables->set(name, rt::Value(value.toString()));
    sendGraphRequest("me/og.likes", rt::URLRequestMethod::POST, variables, std::move(callback));
}

void FacebookMobile::unlikeOnFacebookAction(const std::string& likeActionId)
{
    record("unlikeOnFacebookAction");
    // The id becomes a single path segment, so it is encoded first: "a/b" would go out as "a%2Fb".
    // With no callback, the outcome is not reported to anyone.
    sendGraphRequest(rt::encodeURIComponent(likeActionId), rt::URLRequestMethod::DELETE,
        std::make_shared<rt::URLVariables>(), nullptr);
}

void FacebookMobile::sendGraphRequest(
    const std::string& path, std::string_view method, std::shared_ptr<rt::URLVariables> variables, Callback callback)
{
    auto token = getAccessToken();
    // Without a session nothing is sent, and the callback runs before this method returns, unlike
    // the later reply to a request that was sent.
    if (!token) {
        if (callback)
            callback(rt::Value::object({{"error", rt::Value::object({{"message", "no social-network session"}})}}));
        return;
    }
    // The token travels in the request only; it is never written to the log.
    variables->set("access_token", rt::Value(*token));
    // The slash is added here, so `path` comes without a leading one and already encoded:
    // "me/og.likes" gives GRAPH_URL/me/og.likes.
    rt::URLRequest request(GameConfig::GRAPH_URL + "/" + path);
    request.setMethod(method);
    // A DELETE carries its variables in the query string, any other method as the request's data.
    if (method == rt::URLRequestMethod::DELETE)
        request.setUrl(request.url() + "?" + variables->toString());
    else
        request.setData(variables);
    // Answered requests are let go here, never inside their own loader's events.
    std::erase_if(_graphLoaders, [](const GraphRequest& r) { return *r.answered; });
    auto loader = rt::URLLoader::create();
    auto answered = std::make_shared<bool>(false);
    // The local pointer ends with this method, so this entry is what keeps the loader alive until
    // its events arrive.
    _graphLoaders.push_back({loader, answered});
    // The listeners belong to the loader, so a shared pointer inside them would make it own itself
    // and never be freed.
    std::weak_ptr<rt::URLLoader> weakLoader = loader;
    // Holds `_alive` weakly: once the adapter is destroyed the pointer expires, and a late event
    // does nothing. The shared `answered` flag lets only the first outcome through and also marks
    // the entry for removal by a later request.
    auto finish = [callback, answered, alive = std::weak_ptr<int>(_alive)](bool failed, const std::string& text) {
        if (alive.expired() || *answered)
            return;
        *answered = true;
        if (!callback)
            return;
        rt::Value reply;
        try {
            reply = rt::JSON::parse(text);
        } catch (const std::exception&) {
            reply = rt::Value();
        }
        // `failed` matters only when the body is not an object. A failed request whose body is
        // {"error": {...}} passes that body on unchanged, while a completed one with the body 5
        // becomes "unreadable graph reply".
        if (!reply.isObject())
            reply = rt::Value::object({{"error", rt::Value::object({{"message",
                failed ? "the graph request failed" : "unreadable graph reply"}})}});
        callback(reply);
    };
    loader->addEventListener(rt::Event::COMPLETE, [finish, weakLoader](rt::Event&) {
        auto done = weakLoader.lock();
        finish(false, done && done->data().isString() ? done->data().asString() : std::string());
    });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [finish, weakLoader](rt::Event&) {
        auto done = weakLoader.lock();
        finish(true, done && done->data().isString() ? done->data().asString() : std::string());
    });
    // Loading starts only after both listeners are in place, so neither outcome can be missed.
    loader->load(request);
}

void FacebookMobile::fetchLikePageOnFacebook(const std::string&)
{
    record("fetchLikePageOnFacebook");
}

void FacebookMobile::publishInstall(const std::string& appId)
{
    record("publishInstall");
    // Keeps repeats too: publishing the same id twice leaves two entries.
    _publishedInstalls.push_back(appId);
}

void FacebookMobile::openDeferredAppLink()
{
    record("openDeferredAppLink");
}

void FacebookMobile::clearOpenOrReauthorizeSessionCallbacks()
{
    record("clearOpenOrReauthorizeSessionCallbacks");
    // The login methods here keep no callbacks, so resetting the marker is all there is to undo.
    _flowInProgress = NO_FLOW;
}

} // namespace brimble
