/*
 * Connects the session to the player's Facebook account through futures the caller can attach to.
 * Sign-up and log-in go through the platform's login service, while the user info comes from the
 * game's own Facebook interface and is partly copied to the player record before the future
 * completes. Permission checks only read what is granted; the asking methods share one routine
 * that skips the dialog when there is nothing to ask. Callbacks look the game up again when they
 * run instead of holding on to a pointer.
 */
#include "logic/controller/SessionController.h"
#include "logic/controller/SessionLookups.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/services/LoginService.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"

// The session's social-network account: sign-up and log-in through it, its user info, and the
// permissions the sharing features ask for.

namespace brimble {

using namespace session;

FuturePtr<rt::Value> SessionController::signupWithFacebook()
{
    // The error handler uses the controller, so it first checks that the controller still exists.
    // The success handler only logs and needs no such check.
    std::weak_ptr<int> alive = _alive;
    auto future = brim::Brim::loginService().createUserWithFacebook();
    future->onSuccess([](const rt::Value&) { logGameEvent("Create Account Facebook"); });
    future->onError([this, alive](const Failure& error) {
        if (alive.expired())
            return;
        // The sign-up handler is offered as a specific one for the error code; it returns true for
        // the codes it deals with. The caller receives the same future and can react to the
        // failure as well.
        handleError(
            {[this](const std::string& code) { return handleSignupWithFacebookError(code); }}, error.toString());
    });
    return future;
}

// Only success is handled here, by logging it. A failure is left to whoever holds the returned
// future.
FuturePtr<rt::Value> SessionController::loginWithFacebook(const std::optional<std::string>& emailToPair)
{
    auto future = brim::Brim::loginService().loginWithFacebook(emailToPair, std::nullopt);
    future->onSuccess([](const rt::Value&) { logGameEvent("Login Facebook"); });
    return future;
}

bool SessionController::handleSignupWithFacebookError(const std::string& error)
{
    // These three codes share one popup, whose callback logs the player out. For another code,
    // false tells the caller that it is still unhandled.
    if (error != "ACCOUNT_CONFLICT" && error != "INVALID_FB_TOKEN" && error != "USER_ALREADY_EXISTS")
        return false;
    if (IGame* game = IGame::instance()) {
        game->showErrorPopup(
            game->getText("CREATION_ERROR_POPUP_TITLE"), game->getText("CREATION_ERROR_POPUP_BODY"),
            [] {
                if (IGame* g = IGame::instance())
                    g->logout();
            },
            false);
    }
    // The code counts as handled even when there was no game to show the popup.
    return true;
}

FuturePtr<rt::Value> SessionController::fetchFacebookUserInfo()
{
    auto trigger = TriggerFuture<rt::Value>::create();
    IGame* game = IGame::instance();
    // Without a Facebook interface the future is returned already failed, so callers have one way
    // of learning about errors.
    if (!game || !game->facebookInterface()) {
        trigger->fail(rt::Value("GENERIC_ERROR"));
        return trigger;
    }
    rt::Value fields = rt::Value::array({"first_name", "last_name", "email", "third_party_id", "permissions"});
    game->facebookInterface()->getMyUserInfo(
        [trigger](const rt::Value& reply) {
            // A reply is a profile only if it is an object with "id" and without "error". For
            // instance {"error": "X"} fails with "X", while a null reply or an object with neither
            // member fails with "GENERIC_ERROR".
            const bool profile = reply.isObject() && !reply.hasOwn("error") && reply.hasOwn("id");
            if (!profile) {
                rt::Value error = reply.isReferenceType() ? reply.get("error") : rt::Value();
                trigger->fail(rt::Value(error.isNullish() ? std::string("GENERIC_ERROR") : error.toString()));
                return;
            }
            // The third-party id and the permissions are saved before the future completes, so
            // listeners already find them in place. Both are optional, and their absence does not
            // fail the request.
            if (reply.hasOwn("third_party_id")) {
                if (auto user = currentUser())
                    user->setThirdPartyId(reply.get("third_party_id").toString());
            }
            IGame* current = IGame::instance();
            if (reply.hasOwn("permissions") && current && current->facebookInterface())
                current->facebookInterface()->storePermissions(reply.get("permissions"));
            trigger->complete(reply);
        },
        fields);
    return trigger;
}

namespace {

// Tells whether the whole list is granted, according to the game's Facebook interface. No game or
// no interface reads as not granted.
bool facebookHasAll(const std::vector<std::string>& list)
{
    IGame* game = IGame::instance();
    if (!game || !game->facebookInterface())
        return false;
    rt::Value permissions = rt::Value::newArray();
    for (const auto& p : list)
        permissions.asArray()->push(p);
    return game->facebookInterface()->hasPermissions(permissions);
}

} // namespace

bool SessionController::hasFacebookPublishPermissions()
{
    return facebookHasAll(GameConstants::facebookPublishPermissions);
}

bool SessionController::hasFacebookPhotoPermissions()
{
    return facebookHasAll(GameConstants::facebookPhotoPermissions);
}

FuturePtr<rt::Value> SessionController::askFacebookPublishPermissionsIfNecessary(const std::string& trackingRef)
{
    return askFacebookPermissionsIfNecessary(GameConstants::facebookPublishPermissions, "Publish", trackingRef);
}

FuturePtr<rt::Value> SessionController::askFacebookPhotoPermissionsIfNecessary(const std::string& trackingRef)
{
    return askFacebookPermissionsIfNecessary(GameConstants::facebookPhotoPermissions, "Photo", trackingRef);
}

// Completes with null when the player is not logged in with Facebook, when Facebook is
// unavailable, when the permissions are already held, or when they are accepted. Success therefore
// does not prove that they were granted; callers that depend on them must check.
FuturePtr<rt::Value> SessionController::askFacebookPermissionsIfNecessary(
    const std::vector<std::string>& list, const std::string& kind, const std::string& trackingRef)
{
    rt::Value permissions = rt::Value::newArray();
    for (const auto& p : list)
        permissions.asArray()->push(p);
    if (!isLoggedInWithFacebook())
        return Future<rt::Value>::completed(rt::Value::null());
    // This check asks the platform library's Facebook object, whereas the has-permission methods
    // above ask the game's interface.
    std::shared_ptr<brim::IFacebook> facebook = brim::Brim::anes().facebook();
    if (!facebook || facebook->hasPermissions(permissions))
        return Future<rt::Value>::completed(rt::Value::null());
    auto trigger = TriggerFuture<rt::Value>::create();
    // The kind selects the event names: "Photo" gives "Facebook Photo Permissions Requested", then
    // "Accepted" or "Refused" with the same ending pattern.
    const std::string prefix = "Facebook " + kind + " Permissions ";
    auto ref = [trackingRef] { return rt::Value::object({{"ref", trackingRef}}); };
    // Logged before the request goes out, so that it precedes the answer's event even if the
    // answer comes at once.
    logGameEvent(prefix + "Requested", ref());
    facebook->askPublishPermissions(
        permissions,
        [trigger, prefix, ref] {
            logGameEvent(prefix + "Accepted", ref());
            trigger->complete(rt::Value::null());
        },
        [trigger, prefix, ref] {
            // A refusal is the player's own choice, so it fails the future without a popup. The
            // error handler below does show one, then fails with the message it was given.
            logGameEvent(prefix + "Refused", ref());
            trigger->fail(rt::Value("CANCELLED_BY_USER"));
        },
        [trigger](const std::string& message) {
            if (IGame* game = IGame::instance())
                game->showErrorPopup(
                    game->getText("FB_ERROR_POPUP_TITLE"), game->getText("FB_ERROR_POPUP_BODY"), nullptr, false);
            trigger->fail(rt::Value(message));
        });
    return trigger;
}

} // namespace brimble
