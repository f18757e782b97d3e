/*
 * Signs in a remembered account by single sign-on and decides which way in a remembered account
 * gets. loginWithPotentialAccount tries the social network first, then single sign-on, then the
 * log-in screen with the e-mail filled in, and falls back to the welcome screen.
 */
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "logic/controller/IAuthNavigation.h"

// Single sign-on with an account the device remembers, and the welcome-back choice of a remembered
// account.

namespace brimble {

using namespace auth;

FuturePtr<rt::Value> MobileAuthController::loginWithSSO(const PotentialAccountPtr& account)
{
    logEvent("SSO");
    showLoadingScreen();
    auto flow
        = brim::Brim::loginService().loginWithSSO(account)->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] {
            enterAsReturningPlayer();
            logEvent("Login SSO");
        })
        ->onError([this](const Failure& failure) { mapFlowError(Flow::LoginWithSSO, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

void MobileAuthController::loginWithPotentialAccount(const PotentialAccountPtr& account)
{
    logEvent("Welcome Back Login");
    if (!account) {
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showWelcomeScreen();
        return;
    }
    // An id that is present but empty counts as no social network account.
    if (account->facebookId() && !account->facebookId()->empty()) {
        loginWithFacebook();
        return;
    }
    // A missing address becomes empty text, so a failed single sign-on may open the log-in screen
    // with nothing filled in.
    std::string email = account->email().value_or(std::string());
    auto openLogIn = [this, email] {
        currentEmailInput = email;
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showLogInScreen();
    };
    if (account->canLoginWithSSO()) {
        // This handler is added to the one inside loginWithSSO, so a failure is mapped there and
        // also leads to the log-in screen.
        loginWithSSO(account)->onError(openLogIn);
        return;
    }
    if (!email.empty()) {
        openLogIn();
        return;
    }
    if (IAuthNavigation* navigation = IAuthNavigation::instance())
        navigation->showWelcomeScreen();
}

bool MobileAuthController::handleLoginWithSSOError(const std::string& error)
{
    logEvent("Login SSO Error");
    Logger::error("Error login with SSO", error);
    return false;
}

} // namespace brimble
