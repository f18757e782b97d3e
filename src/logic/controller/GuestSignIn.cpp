/*
 * Runs the guest's sign-in as chains of futures in which a step starts only once the one before it
 * has succeeded. Trying the game leads from the accepted terms through an anonymous user and a
 * session to a first quick game, and leaves a trial flag on the user. Signing up by e-mail or
 * pairing with the social network turns that guest into an account, and on success both clear the
 * flag and go to the main screen. Steps that a test may replace are called on the controller held
 * in _auth, not on this object.
 */
#include "logic/controller/GuestSignIn.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/services/LoginService.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/UserFlagsController.h"

namespace brimble {

using namespace auth;

using Flow = MobileAuthController::Flow;

GuestSignIn::GuestSignIn(MobileAuthController& auth)
    : _auth(auth)
{
}

// The future returned is the one the handlers below are attached to, so the caller sees the same
// success or failure that is handled here.
FuturePtr<rt::Value> GuestSignIn::tryGame()
{
    logEvent("Start without account");
    auto flow = _auth.acceptTermsAndPrivacyViaPopup()
                    ->chain([](const rt::Value&) {
                        // The loading screen comes up only after the acceptance, so a guest who
                        // refuses the terms never sees it.
                        showLoadingScreen();
                        auto created = brim::Brim::loginService().createUserAsAnonymous();
                        created->onSuccess([] {
                            logEvent("Create Account Play Now");
                            GameConstants::isTrial = true;
                        });
                        return created;
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] {
            // The flag is set only when the whole chain has succeeded, session included. Without a
            // flags controller the game starts all the same.
            if (UserFlagsController* flags = UserFlagsController::instance())
                flags->addFlag(SessionController::NEW_TRIAL_ACCOUNT_FLAG);
            startFirstQuickGame();
        })
        ->onError([this](const Failure& failure) {
            // A refused or unanswered acceptance fails without value: nothing to show.
            if (failure.value().isNullish())
                return;
            if (!_auth.mapFlowError(Flow::TryGameAnonymously, failure)) {
                // A failure the common mapping does not know would leave the loading screen up
                // with nothing to tap: take it down and say the server failed.
                removeLoadingScreen();
                _auth.handleGenericError("SERVER_ERROR");
            }
        });
    return flow;
}

// Checks the address and the name, has the address confirmed, pairs it, sends the validation mail,
// sets the name and starts the session, in that order. The lambdas copy email and username because
// they run after this method has returned and its reference parameters may be gone.
FuturePtr<rt::Value> GuestSignIn::signUpByEmail(const std::string& email, const std::string& username)
{
    showLoadingScreen();
    auto flow = bothChecks(_auth._validateEmail(email, true), username)
                    ->chain([this, email](
                                const rt::Value& address) { return _auth._confirmEmail(addressOf(address, email)); })
                    ->chain([this, email](const rt::Value&) {
                        showLoadingScreen();
                        auto paired = _auth._pairEmail(email);
                        paired->onSuccess([] { logEvent("Pair PlayNow Acct with Email"); });
                        return paired;
                    })
                    ->chain([this, email](const rt::Value&) { return _auth._sendValidationEmail(email, true); })
                    ->chain([username](const rt::Value&) { return setUsernameOptional(username); })
                    ->chain([](const rt::Value&) { return startSession(); });
    // The loading screen is removed in onResult, so that it goes away after a failure as well as
    // after a success.
    flow->onSuccess([this] { _auth.deleteTrialFlagAndGoToMainScreen(); })
        ->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::SignupWithTrialAccount, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> GuestSignIn::pairWithFacebook()
{
    auto flow = _auth.pairWithFacebook("Pair PlayNow Acct with Facebook", "Auth");
    // Only the success is handled here; a failed or cancelled pairing leaves the trial flag in
    // place and reaches the caller through the returned future.
    flow->onSuccess([this] { _auth.deleteTrialFlagAndGoToMainScreen(); });
    return flow;
}

void GuestSignIn::deleteTrialFlagAndGoToMainScreen()
{
    // Takes back the flag that tryGame added. The main screen is shown even when there is no flags
    // controller.
    if (UserFlagsController* flags = UserFlagsController::instance())
        flags->deleteFlags({SessionController::NEW_TRIAL_ACCOUNT_FLAG});
    showMainScreen();
}

} // namespace brimble
