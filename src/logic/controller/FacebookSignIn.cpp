/*
 * Runs the Facebook log-in, sign-up and pairing as chains of futures that lead up to starting the
 * session, and decides what the player is offered when a log-in or pairing fails. A log-in that
 * finds no account leads to the sign-up screen, with the player's Facebook details left in fields
 * of _auth; a pairing conflict can lead to a log-out and a fresh log-in. Callbacks hold a plain
 * this pointer, so the object has to outlive the requests and popups it starts.
 */
#include "logic/controller/FacebookSignIn.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/IAuthNavigation.h"
#include "logic/controller/SessionController.h"

namespace brimble {

using namespace auth;

using Result = MobileAuthController::Result;
using Flow = MobileAuthController::Flow;

FacebookSignIn::FacebookSignIn(MobileAuthController& auth)
    : _auth(auth)
{
}

FuturePtr<rt::Value> FacebookSignIn::logIn()
{
    logEvent("Facebook");
    showLoadingScreen();
    SessionController* session = SessionController::instance();
    if (!session)
        return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
    auto flow = session->loginWithFacebook()
                    ->chain([](const rt::Value&) {
                        // Looked up again because the session controller may have gone while the
                        // log-in was running.
                        SessionController* s = SessionController::instance();
                        return s ? s->fetchFacebookUserInfo() : Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
                    })
                    ->chain([this](const rt::Value&) {
                        // Comes before the session start but cannot stop it: askPublishPermissions
                        // below succeeds even when the player refuses.
                        return _auth._askPublishPermissions(GameConstants::facebookAskPublishPermissionsOnLogin);
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { enterAsReturningPlayer(); })
        ->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::LoginWithFacebook, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> FacebookSignIn::signUp()
{
    showLoadingScreen();
    SessionController* session = SessionController::instance();
    if (!session)
        return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
    auto flow = session->signupWithFacebook()
                    ->chain([this](const rt::Value&) {
                        return _auth._askPublishPermissions(GameConstants::facebookAskPublishPermissionsOnSignup);
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    // Unlike the log-in, no error mapping is attached: a failure reaches the caller only through
    // the returned future.
    flow->onSuccess([] { startFirstQuickGame(); })->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> FacebookSignIn::pair(const std::string& trackingEvent, const std::string& trackingRef)
{
    logEvent("Facebook");
    showLoadingScreen();
    auto pairing = brim::Brim::accountService().pairFacebook()->map(
        [](const brim::AccountService::MePtr&) { return rt::Value::null(); });
    // Logged once the pairing is accepted, whether or not the session then starts.
    pairing->onSuccess([trackingEvent, trackingRef] {
        logEvent(trackingEvent, rt::Value::object({{"ref", rt::Value(trackingRef)}}));
    });
    auto chain = pairing->chain([](const rt::Value&) { return startSession(); });
    chain->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::PairWithFacebook, failure); })
        ->onResult([] { removeLoadingScreen(); });
    // Gets successes and failures alike and may replace the outcome: after a conflict the caller
    // receives what the player's answer leads to instead of the pairing error.
    return chain->chainResult([this](const Result& outcome) { return _auth.handlePairWithFacebookError(outcome); });
}

// A success gives an empty code and, like any error but the two named here, is passed on
// unchanged. For those two the returned future stays open until the player answers the popup.
FuturePtr<rt::Value> FacebookSignIn::handlePairError(const Result& result)
{
    std::string code = result.isLeft() ? codeOf(result.left()) : std::string();
    if (code != "LINKED_TO_ANOTHER_ACCOUNT" && code != "ALREADY_LINKED")
        return Future<rt::Value>::completedEither(result);
    logEvent("Facebook Acct Conflict");
    auto answer = TriggerFuture<rt::Value>::create();
    auto confirm = [this, answer] {
        logEvent("Login In Flow - Facebook Err");
        showLoadingScreen();
        // The current account is left before the other one is entered. If the log-out fails, no
        // log-in is tried and the answer carries that failure.
        brim::Brim::loginService().logOut()->onResult([this, answer](const Result& loggedOut) {
            removeLoadingScreen();
            if (loggedOut.isLeft()) {
                answer->fail(loggedOut.left());
                return;
            }
            _auth.loginWithFacebook()->onResult([answer](const Result& login) { answer->completeEither(login); });
        });
    };
    auto refuse = [answer] {
        // Without this the Facebook account that caused the conflict could stay signed in after
        // the player has refused it.
        if (auto facebook = brim::Brim::anes().facebook())
            facebook->logout();
        answer->fail();
    };
    showTwoButtonPopup(
        "TWO_ACCOUNT_USER_ERROR_POPUP_TITLE", text("TWO_ACCOUNT_USER_ERROR_POPUP_BODY"), confirm, refuse);
    return answer;
}

bool FacebookSignIn::handleLogInError(const std::string& error)
{
    if (error == "CANCELLED_BY_USER") {
        logEvent("Refuse Install Facebook");
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showPermissionRefusedScreen();
        return true;
    }
    if (error == "CANCELLED_BY_SYSTEM") {
        showErrorPopup("FB_CANCELLED_BY_SYSTEM_POPUP_TITLE",
            replaceFirst(text("FB_CANCELLED_BY_SYSTEM_POPUP_BODY"), "{break}", "\n\n"), true);
        return true;
    }
    if (error == "FACEBOOK_ERROR" || error == "INVALID_FB_TOKEN") {
        showTwoButtonPopup(
            "FB_ERROR_POPUP_TITLE", text("FB_ERROR_POPUP_BODY"),
            [this] {
                // Switched off before the call so that the retry already runs without it; being
                // static, it stays off for later log-ins until something sets it.
                GameConstants::facebookIOS6FlowActivated = false;
                _auth.loginWithFacebook();
            },
            nullptr, "RETRY_BTN", "CANCEL_BTN");
        return true;
    }
    if (error == "USER_NOT_FOUND") {
        // The Facebook account has no platform account yet: offer the Facebook sign-up.
        showLoadingScreen();
        SessionController* session = SessionController::instance();
        auto info = session ? session->fetchFacebookUserInfo() : Future<rt::Value>::failed();
        info->onResult([this](const Result& outcome) {
            // A failed fetch gives an empty value, which is no object, so it takes the branch that
            // clears the details. The sign-up screen is asked for either way.
            const rt::Value me = outcome.isRight() ? outcome.right() : rt::Value();
            if (me.isObject()) {
                if (me.hasOwn("id"))
                    _auth.currentFacebookID = me.get("id").toString();
                if (me.hasOwn("email"))
                    _auth.currentFacebookEmail = me.get("email").toString();
                rt::Value first = me.get("first_name");
                rt::Value last = me.get("last_name");
                _auth.currentFacebookName = first.isString() ? first.asString() : std::string();
                if (last.isString() && !last.asString().empty()) {
                    const std::string& l = last.asString();
                    // The first character, whole even when it takes several bytes.
                    size_t len = 1;
                    // UTF-8 continuation bytes have the top bits 10. For "Öz" the second byte 0x96
                    // is one and z is not, so len ends at 2 and the first name "Ada" gives "Ada
                    // Ö.".
                    while (len < l.size() && (static_cast<unsigned char>(l[len]) & 0xC0) == 0x80)
                        ++len;
                    _auth.currentFacebookName += " " + l.substr(0, len) + ".";
                }
            } else {
                _auth.currentFacebookID.clear();
                _auth.currentFacebookEmail.clear();
                _auth.currentFacebookName.clear();
            }
            removeLoadingScreen();
            if (IAuthNavigation* navigation = IAuthNavigation::instance())
                navigation->showSignUpWithFacebookScreen();
        });
        // Can be returned while the fetch is still running: true means the error was taken, not
        // that the screen is open.
        return true;
    }
    if (error == "ACCOUNT_CONFLICT") {
        logEvent("Facebook Acct Conflict");
        showErrorPopup("FB_ERROR_POPUP_TITLE", text("FB_ERROR_POPUP_BODY"));
        return true;
    }
    return false;
}

FuturePtr<rt::Value> FacebookSignIn::askPublishPermissions(bool condition)
{
    SessionController* session = SessionController::instance();
    if (!condition || !session)
        return Future<rt::Value>::completed(rt::Value::null());
    // Refusals and failures become a success with null, so that the permission question does not
    // end a log-in or sign-up.
    return session->askFacebookPublishPermissionsIfNecessary("auth")->mapResult(
        [](const Result&) { return Result::Right(rt::Value::null()); });
}

} // namespace brimble
