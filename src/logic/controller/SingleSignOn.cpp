/*
 * Signs a remembered account in with its token and starts the game session, or picks the way in
 * that suits what the account holds. A choice that leads to another sign-in goes back through the
 * controller held by reference, which also maps errors and must therefore outlive a running flow.
 * Screens open through the navigation instance, and nothing opens when there is none.
 */
#include "logic/controller/SingleSignOn.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "logic/controller/IAuthNavigation.h"

namespace brimble {

using namespace auth;

using Flow = MobileAuthController::Flow;

SingleSignOn::SingleSignOn(MobileAuthController& auth)
    : _auth(auth)
{
}

FuturePtr<rt::Value> SingleSignOn::logIn(const std::shared_ptr<brim::BrimPotentialAccount>& account)
{
    logEvent("SSO");
    showLoadingScreen();
    // The session starts only once the token login has succeeded; a failure of either step fails
    // the flow and reaches the same error mapping.
    auto flow
        = brim::Brim::loginService().loginWithSSO(account)->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] {
            enterAsReturningPlayer();
            logEvent("Login SSO");
        })
        ->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::LoginWithSSO, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

void SingleSignOn::logInWithPotentialAccount(const std::shared_ptr<brim::BrimPotentialAccount>& account)
{
    logEvent("Welcome Back Login");
    if (!account) {
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showWelcomeScreen();
        return;
    }
    if (account->facebookId() && !account->facebookId()->empty()) {
        _auth.loginWithFacebook();
        return;
    }
    std::string email = account->email().value_or(std::string());
    // The address is captured by value because this also serves as the error handler, which can
    // run after this method has returned.
    auto openLogIn = [this, email] {
        _auth.currentEmailInput = email;
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showLogInScreen();
    };
    if (account->canLoginWithSSO()) {
        _auth.loginWithSSO(account)->onError(openLogIn);
        return;
    }
    if (!email.empty()) {
        openLogIn();
        return;
    }
    if (IAuthNavigation* navigation = IAuthNavigation::instance())
        navigation->showWelcomeScreen();
}

bool SingleSignOn::handleLogInError(const std::string& error)
{
    logEvent("Login SSO Error");
    Logger::error("Error login with SSO", error);
    return false;
}

} // namespace brimble
