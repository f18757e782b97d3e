/*
 * Runs the guest flows as chains of futures, in which each step starts once the one before has
 * succeeded and a failure skips the rest. Starting without an account goes through the terms, the
 * creation of an anonymous user and the session, then marks the player as a trial account and
 * opens the first game. The two ways of turning that guest into a full account both end in
 * deleteTrialFlagAndGoToMainScreen, which takes the mark away again. Failures go to mapFlowError
 * under the name of their flow.
 */
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/services/LoginService.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/UserFlagsController.h"

// The guest account: trying the game without one, and turning it into an account by e-mail or the
// social network.

namespace brimble {

using namespace auth;

FuturePtr<rt::Value> MobileAuthController::tryGameAnonymously()
{
    logEvent("Start without account");
    auto flow = acceptTermsAndPrivacyViaPopup()
                    ->chain([](const rt::Value&) {
                        showLoadingScreen();
                        auto created = brim::Brim::loginService().createUserAsAnonymous();
                        // Hooked on the creation rather than on the whole flow, so the trial state
                        // is set even when startSession fails afterwards.
                        created->onSuccess([] {
                            logEvent("Create Account Play Now");
                            GameConstants::isTrial = true;
                        });
                        return created;
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] {
            if (UserFlagsController* flags = UserFlagsController::instance())
                flags->addFlag(SessionController::NEW_TRIAL_ACCOUNT_FLAG);
            startFirstQuickGame();
        })
        ->onError([this](const Failure& failure) {
            // A refused or unanswered acceptance fails without value: nothing to show.
            if (failure.value().isNullish())
                return;
            if (!mapFlowError(Flow::TryGameAnonymously, failure)) {
                // A failure the common mapping does not know would leave the loading screen up
                // with nothing to tap: take it down and say the server failed.
                removeLoadingScreen();
                handleGenericError("SERVER_ERROR");
            }
        });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::signupWithTrialAccount(const std::string& email, const std::string& username)
{
    showLoadingScreen();
    // The e-mail is paired only after both checks and the confirmation have passed. The session
    // starts last, once the address and the optional username have been handled.
    auto flow
        = bothChecks(_validateEmail(email, true), username)
              ->chain([this, email](const rt::Value& address) { return _confirmEmail(addressOf(address, email)); })
              ->chain([this, email](const rt::Value&) {
                  showLoadingScreen();
                  auto paired = _pairEmail(email);
                  paired->onSuccess([] { logEvent("Pair PlayNow Acct with Email"); });
                  return paired;
              })
              ->chain([this, email](const rt::Value&) { return _sendValidationEmail(email, true); })
              ->chain([username](const rt::Value&) { return setUsernameOptional(username); })
              ->chain([](const rt::Value&) { return startSession(); });
    // onResult runs on either outcome, so the loading screen comes down after a failure too.
    flow->onSuccess([this] { deleteTrialFlagAndGoToMainScreen(); })
        ->onError([this](const Failure& failure) { mapFlowError(Flow::SignupWithTrialAccount, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::pairTrialAccountWithFacebook()
{
    auto flow = pairWithFacebook("Pair PlayNow Acct with Facebook", "Auth");
    flow->onSuccess([this] { deleteTrialFlagAndGoToMainScreen(); });
    return flow;
}

void MobileAuthController::deleteTrialFlagAndGoToMainScreen()
{
    // Without a flags controller the flag is left alone, but the main screen still opens.
    if (UserFlagsController* flags = UserFlagsController::instance())
        flags->deleteFlags({SessionController::NEW_TRIAL_ACCOUNT_FLAG});
    showMainScreen();
}

} // namespace brimble
