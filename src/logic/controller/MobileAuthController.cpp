#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"

namespace brimble {

MobileAuthController::PopUpClass MobileAuthController::confirmEmailPopUpClass;

using namespace auth;

MobileAuthController::MobileAuthController() = default;

MobileAuthController::~MobileAuthController() = default;

bool MobileAuthController::mapFlowError(Flow flow, const Failure& failure, const std::string& email)
{
    std::vector<ErrorHandler> handlers;
    auto emailValidation = [this](const std::string& e) { return handleEmailValidationError(e); };
    switch (flow) {
    case Flow::LoginWithFacebook:
    case Flow::PairWithFacebook:
        handlers = {[this](const std::string& e) { return handleLoginWithFacebookError(e); }};
        break;
    case Flow::LoginWithSSO:
        handlers = {[this](const std::string& e) { return handleLoginWithSSOError(e); }};
        break;
    case Flow::LoginWithEmail:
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
    case Flow::TryGameAnonymously:
        break;
    }
    return handleError(handlers, codeOf(failure));
}

// Shared steps.

FuturePtr<rt::Value> MobileAuthController::_validateEmail(const std::string& email, bool checkAvailability)
{
    auto check = brim::Brim::accountService().validateEmail(email, checkAvailability);
    auto result = TriggerFuture<rt::Value>::create();
    check->onResult([result, email](const Result& outcome) {
        if (outcome.isLeft()) {
            auto error = brim::ServerError::of(outcome.left());
            if (error && error->type().isString() && error->type().asString() == "ALREADY_TAKEN") {
                rt::Value data = error->data();
                bool self = data.isReferenceType() && data.get("takenBySelf").strictEquals(rt::Value(true));
                if (self)
                    result->complete(rt::Value(email));
                else
                    result->fail(rt::Value("USER_ALREADY_EXISTS"));
                return;
            }
            result->fail(outcome.left());
            return;
        }
        const rt::Value& value = outcome.right();
        if (value.isReferenceType() && value.hasOwn("email") && value.get("email").isString()) {
            result->complete(value.get("email"));
            return;
        }
        // A success that does not spell the address back goes on with the address as typed,
        // so the player confirms and pairs what was entered rather than nothing.
        Logger::warn("The e-mail check's reply has no address", "the typed address is used");
        result->complete(rt::Value(email));
    });
    return result;
}

FuturePtr<rt::Value> MobileAuthController::_confirmEmail(const std::string& email)
{
    IScreenManager* manager = screens();
    if (!manager || !confirmEmailPopUpClass)
        return Future<rt::Value>::failed(rt::Value(email));
    return manager->showPopUpWithFuture(confirmEmailPopUpClass, {rt::Value(email)});
}

FuturePtr<rt::Value> MobileAuthController::_askPublishPermissions(bool condition)
{
    SessionController* session = SessionController::instance();
    if (!condition || !session)
        return Future<rt::Value>::completed(rt::Value::null());
    return session->askFacebookPublishPermissionsIfNecessary("auth")->mapResult(
        [](const Result&) { return Result::Right(rt::Value::null()); });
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
    currentTermsAndPrivacyHTML = loadTermsAndPrivacyURL(GameConstants::termsOfUseRawUrl.value_or(std::string()));
}

void MobileAuthController::loadPrivacyPolicy()
{
    currentTermsAndPrivacyHTML = loadTermsAndPrivacyURL(GameConstants::privacyPolicyRawUrl.value_or(std::string()));
}

FuturePtr<rt::Value> MobileAuthController::loadTermsAndPrivacyURL(const std::string& url)
{
    return _terms.loadPage(url);
}

} // namespace brimble
