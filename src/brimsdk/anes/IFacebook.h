/*
 * Abstract boundary between the library and a social-network SDK: session, permissions, profiles,
 * friends, posts and likes. Immediate queries return values, while calls with a longer course
 * report through the callbacks passed in.
 */
#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <optional>
#include <string>

namespace brim {

// The social-network SDK. Texts that may be absent are optional; lists, parameters and profiles
// are dynamic values; callbacks receive what the SDK answers.
class IFacebook {
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~IFacebook() = default;

    using Callback = std::function<void(const rt::Value&)>;
    using Done = std::function<void()>;
    using Failed = std::function<void(const std::string& error)>;

    virtual void initFacebook(const std::string& facebookId) = 0;
    virtual void activateApp() = 0;
    virtual void registerSuffix(const std::string& suffix) = 0;
    virtual bool isLogIn() = 0;
    // Asked apart from isLogIn; nothing here makes one the negation of the other, so an
    // implementation must answer both.
    virtual bool isLogOut() = 0;
    virtual double getExpirationTimestamp() = 0;
    virtual bool isFacebookSupported() = 0;

    // success takes nothing (the caller then reads getAccessToken), cancelled nothing, error the error text.
    virtual void loginWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) = 0;
    virtual void pairWithFacebook(Done successCallback, Done cancelledCallback, Failed errorCallback) = 0;
    virtual void logout() = 0;
    // Null when there is no session.
    virtual std::optional<std::string> getAccessToken() = 0;

    virtual void storePermissions(const rt::Value& permissions) = 0;
    virtual bool hasPermissions(const rt::Value& permissions) = 0;
    // The answer arrives through one of the callbacks, unlike hasPermissions, which returns it at
    // once.
    virtual void askPublishPermissions(
        const rt::Value& permissions, Done successCallback, Done cancelledCallback, Failed errorCallback)
        = 0;

    // The callbacks receive a profile object.
    virtual void getMyUserInfo(Callback callback, const rt::Value& fields = rt::Value::null()) = 0;
    // Default arguments follow the static type of the call, so an override should repeat the same
    // null default or leave it out.
    virtual void getUserInfo(
        const std::string& facebookUserId, Callback callback, const rt::Value& fields = rt::Value::null())
        = 0;
    virtual void getFriends(Callback callback) = 0;
    // An omitted callback is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so implementations must test it first.
    virtual void inviteFriends(const std::string& message, const rt::Value& friendsArray = rt::Value::null(),
        Callback callback = nullptr, const rt::Value& data = rt::Value::null())
        = 0;
    virtual void deleteInvites() = 0;

    // The recipient comes before the callback, so a caller who wants only the callback must still
    // pass std::nullopt for it.
    virtual void post(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to = std::nullopt,
        Callback callback = nullptr, const std::string& message = "", const rt::Value& source = rt::Value::null())
        = 0;
    // Differs from post in its last parameter, actions instead of source. Both are rt::Value, so
    // mixing up the two calls still compiles.
    virtual void postWithGraphApi(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to = std::nullopt,
        Callback callback = nullptr, const std::string& message = "", const rt::Value& actions = rt::Value::null())
        = 0;

    virtual std::string openGraphNameSpace() = 0;
    // There is no callback, so this interface gives the caller no result.
    virtual void postOGAction(const std::string& nameSpace, const std::string& action, const rt::Value& params,
        const std::string& method = "POST")
        = 0;
    virtual void queryOpenGraph(const std::string& actionURL, const rt::Value& params, Callback callback) = 0;
    virtual void likeOnFacebookAction(const std::string& action, const rt::Value& params, Callback callback = nullptr)
        = 0;
    // Takes the id of the like action, not the page id used by the two methods below.
    virtual void unlikeOnFacebookAction(const std::string& likeActionId) = 0;
    virtual void fetchLikePageOnFacebook(const std::string& pageId) = 0;
    virtual bool isLikingPageOnFacebook(const std::string& pageId) = 0;
};

} // namespace brim
