#include "platform/FacebookMobile.h"

#include "platform/native/Facebook.h"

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
    return Facebook::getInstance().accessToken().has_value();
}

void FacebookMobile::loginWithFacebook(Done, Done, Failed)
{
    record("loginWithFacebook");
}

void FacebookMobile::pairWithFacebook(Done, Done, Failed)
{
    record("pairWithFacebook");
}

void FacebookMobile::logout()
{
    record("logout");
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
    if (scriptedFriendsReply && callback)
        callback(*scriptedFriendsReply);
}

void FacebookMobile::inviteFriends(const std::string&, const rt::Value& friendsArray, Callback callback, const rt::Value&)
{
    record("inviteFriends");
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

void FacebookMobile::likeOnFacebookAction(const std::string&, const rt::Value&, Callback)
{
    record("likeOnFacebookAction");
}

void FacebookMobile::unlikeOnFacebookAction(const std::string&)
{
    record("unlikeOnFacebookAction");
}

void FacebookMobile::fetchLikePageOnFacebook(const std::string&)
{
    record("fetchLikePageOnFacebook");
}

void FacebookMobile::publishInstall(const std::string& appId)
{
    record("publishInstall");
    _publishedInstalls.push_back(appId);
}

void FacebookMobile::openDeferredAppLink()
{
    record("openDeferredAppLink");
}

void FacebookMobile::clearOpenOrReauthorizeSessionCallbacks()
{
    record("clearOpenOrReauthorizeSessionCallbacks");
    _flowInProgress = NO_FLOW;
}

} // namespace brimble
