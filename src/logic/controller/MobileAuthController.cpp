/*
 * Forwards the sign-in operations to five helper objects, one each for e-mail, the social network,
 * single sign-on, the guest account and the terms. The helpers hold no copy of the flow table: a
 * failure comes back to mapFlowError, which picks the handlers for that flow and passes them with
 * the failure's code to handleError. Most of those handlers are again one-line forwards to the
 * helper that knows the codes. Calls go through the controller's virtual methods, so an override
 * of one sees the mapping's calls too.
 */
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "core/settings/GameConstants.h"

namespace brimble {

// Empty until a maker is assigned; calling an empty std::function throws.
MobileAuthController::PopUpClass MobileAuthController::confirmEmailPopUpClass;

using namespace auth;

// The helpers are given *this while the controller is still being built, in the order the header
// declares them, so a helper's constructor cannot use the helpers declared after it.
MobileAuthController::MobileAuthController() = default;

MobileAuthController::~MobileAuthController() = default;

// The order of a list matters, because the first handler that recognises a code should claim it.
// For a sign-up, "INVALID_EMAIL" belongs to the address check, "usernameTooShort" to the user-name
// check and "USER_ALREADY_EXISTS" to the sign-up's own handler.
bool MobileAuthController::mapFlowError(Flow flow, const Failure& failure, const std::string& email)
{
    std::vector<ErrorHandler> handlers;
    auto emailValidation = [this](const std::string& e) { return handleEmailValidationError(e); };
    switch (flow) {
    // Pairing shares the log-in's handler here. handlePairWithFacebookError cannot stand in this
    // list, since it takes a whole result and returns a future instead of a bool.
    case Flow::LoginWithFacebook:
    case Flow::PairWithFacebook:
        handlers = {[this](const std::string& e) { return handleLoginWithFacebookError(e); }};
        break;
    case Flow::LoginWithSSO:
        handlers = {[this](const std::string& e) { return handleLoginWithSSOError(e); }};
        break;
    case Flow::LoginWithEmail:
        // The log-in handler needs the typed address beside the code, so the lambda carries its
        // own copy.
        handlers
            = {emailValidation, [this, email](const std::string& e) { return handleLoginWithEmailError(email, e); }};
        break;
    case Flow::SignupWithEmail:
    case Flow::SignupWithTrialAccount:
        handlers = {emailValidation, [this](const std::string& e) { return handleUsernameValidationError(e); },
            [this](const std::string& e) { return handleSignupWithEmailError(e); }};
        break;
    case Flow::PairEmail:
        handlers = {emailValidation, [this](const std::string& e) { return handlePairEmailError(e); }};
        break;
    case Flow::ForgotPassword:
        handlers = {emailValidation, [this](const std::string& e) { return handleForgotPasswordError(e); }};
        break;
    // With no handlers of its own, this flow shows something just for the common codes:
    // "DEPRECATED_API_VERSION" gets a popup, "USER_NOT_FOUND" gets none.
    case Flow::TryGameAnonymously:
        break;
    }
    return handleError(handlers, codeOf(failure));
}

// Terms and privacy.

FuturePtr<rt::Value> MobileAuthController::acceptTermsAndPrivacyViaPopup()
{
    return _terms.acceptViaPopup();
}

void MobileAuthController::addTermsAndPrivacyLinks(const std::shared_ptr<rt::TextField>& textfield)
{
    _terms.addLinks(textfield);
}

void MobileAuthController::loadTermsOfUse()
{
    // An unset address is passed on as an empty string instead of throwing. The future is kept so
    // that a screen can follow the page while it loads.
    currentTermsAndPrivacyHTML = loadTermsAndPrivacyURL(GameConstants::termsOfUseRawUrl.value_or(std::string()));
}

void MobileAuthController::loadPrivacyPolicy()
{
    // Uses the same field as the terms of use, so whichever page was asked for last is the one a
    // screen finds there.
    currentTermsAndPrivacyHTML = loadTermsAndPrivacyURL(GameConstants::privacyPolicyRawUrl.value_or(std::string()));
}

FuturePtr<rt::Value> MobileAuthController::loadTermsAndPrivacyURL(const std::string& url)
{
    return _terms.loadPage(url);
}

// Signing in by e-mail.

FuturePtr<rt::Value> MobileAuthController::loginWithEmail(const std::string& email, const std::string& password)
{
    return _email.logIn(email, password);
}

FuturePtr<rt::Value> MobileAuthController::signupWithEmail(const std::string& email, const std::string& username)
{
    return _email.signUp(email, username);
}

FuturePtr<rt::Value> MobileAuthController::pairEmail(const std::string& email)
{
    return _email.pair(email);
}

FuturePtr<rt::Value> MobileAuthController::forgotPassword(const std::string& email)
{
    return _email.resetPassword(email);
}

FuturePtr<rt::Value> MobileAuthController::_validateEmail(const std::string& email, bool checkAvailability)
{
    return _email.validate(email, checkAvailability);
}

FuturePtr<rt::Value> MobileAuthController::_confirmEmail(const std::string& email)
{
    return _email.confirm(email);
}

FuturePtr<rt::Value> MobileAuthController::_sendValidationEmail(const std::string& email, bool welcome)
{
    return _email.sendValidationEmail(email, welcome);
}

FuturePtr<rt::Value> MobileAuthController::_pairEmail(const std::string& email)
{
    // Not the same step as pairEmail: that one runs pair, this one pairAddress.
    return _email.pairAddress(email);
}

bool MobileAuthController::handleSignupWithEmailError(const std::string& error)
{
    return _email.handleSignUpError(error);
}

bool MobileAuthController::handleLoginWithEmailError(const std::string& email, const std::string& error)
{
    return _email.handleLogInError(email, error);
}

bool MobileAuthController::handleForgotPasswordError(const std::string& error)
{
    return _email.handleResetPasswordError(error);
}

bool MobileAuthController::handlePairEmailError(const std::string& error)
{
    return _email.handlePairError(error);
}

// Signing in through the social network.

FuturePtr<rt::Value> MobileAuthController::loginWithFacebook()
{
    return _facebook.logIn();
}

FuturePtr<rt::Value> MobileAuthController::pairWithFacebook(
    const std::string& trackingEvent, const std::string& trackingRef)
{
    return _facebook.pair(trackingEvent, trackingRef);
}

FuturePtr<rt::Value> MobileAuthController::signupWithFacebook()
{
    return _facebook.signUp();
}

FuturePtr<rt::Value> MobileAuthController::_askPublishPermissions(bool condition)
{
    return _facebook.askPublishPermissions(condition);
}

bool MobileAuthController::handleLoginWithFacebookError(const std::string& error)
{
    return _facebook.handleLogInError(error);
}

FuturePtr<rt::Value> MobileAuthController::handlePairWithFacebookError(const Result& result)
{
    // Stands outside mapFlowError: the caller passes the whole result and waits on the returned
    // future.
    return _facebook.handlePairError(result);
}

// Single sign-on and the remembered accounts.

FuturePtr<rt::Value> MobileAuthController::loginWithSSO(const PotentialAccountPtr& account)
{
    return _sso.logIn(account);
}

void MobileAuthController::loginWithPotentialAccount(const PotentialAccountPtr& account)
{
    // Returns nothing, so the caller cannot wait for the outcome as it can with loginWithSSO.
    _sso.logInWithPotentialAccount(account);
}

bool MobileAuthController::handleLoginWithSSOError(const std::string& error)
{
    return _sso.handleLogInError(error);
}

// The guest account.

FuturePtr<rt::Value> MobileAuthController::tryGameAnonymously()
{
    return _guest.tryGame();
}

FuturePtr<rt::Value> MobileAuthController::pairTrialAccountWithFacebook()
{
    return _guest.pairWithFacebook();
}

FuturePtr<rt::Value> MobileAuthController::signupWithTrialAccount(const std::string& email, const std::string& username)
{
    return _guest.signUpByEmail(email, username);
}

void MobileAuthController::deleteTrialFlagAndGoToMainScreen()
{
    _guest.deleteTrialFlagAndGoToMainScreen();
}

} // namespace brimble
