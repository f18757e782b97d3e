#include "logic/controller/MobileAuthController.h"
#include "logic/controller/MobileAuthSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IGameCenter.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/TextField.h"

namespace brimble {

MobileAuthController::PopUpClass MobileAuthController::confirmEmailPopUpClass;

namespace auth {

IGame* game()
{
    return IGame::instance();
}

IScreenManager* screens()
{
    IGame* g = game();
    return g ? g->screenManager().get() : nullptr;
}

void logEvent(const std::string& name, const rt::Value& properties)
{
    if (IGame* g = game())
        g->logEvent(name, properties);
}

void showLoadingScreen()
{
    if (IGame* g = game())
        g->showLoadingScreen();
}

void removeLoadingScreen()
{
    if (IGame* g = game())
        g->removeLoadingScreen();
}

std::string text(const std::string& key)
{
    IGame* g = game();
    return g ? g->getText(key) : key;
}

void showErrorPopup(const std::string& titleKey, const std::string& body, bool useNative)
{
    if (IGame* g = game())
        g->showErrorPopup(text(titleKey), body, nullptr, useNative);
}

void showTwoButtonPopup(const std::string& titleKey, const std::string& body, std::function<void()> yes,
    std::function<void()> no, const std::optional<std::string>& yesKey, const std::optional<std::string>& noKey)
{
    IScreenManager* manager = screens();
    if (!manager)
        return;
    std::optional<std::string> yesText;
    std::optional<std::string> noText;
    if (yesKey)
        yesText = text(*yesKey);
    if (noKey)
        noText = text(*noKey);
    manager->showTwoButtonPopup(text(titleKey), body, std::move(yes), std::move(no), yesText, noText);
}

void showMainScreen()
{
    if (IGame* g = game())
        g->showMainScreen();
}

// What a returning player sees once signed in: the main screen, the challenge list's special
// event, and the game network's returning-player sign-in.
void enterAsReturningPlayer()
{
    showMainScreen();
    if (SessionController* session = SessionController::instance())
        session->displaySpecialEventIfNecessary();
    if (IGameCenter* center = IGameCenter::current())
        center->authenticateReturningUser();
}

FuturePtr<rt::Value> startSession()
{
    if (SessionController* session = SessionController::instance())
        return session->startSession();
    return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
}

void startFirstQuickGame()
{
    if (QuizController* quiz = QuizController::instance())
        quiz->startQuickGame(true);
    // A new account lands in its first game rather than on the main screen: a link waiting for
    // the session runs from here, over the game, as it would over home.
    if (IGame* g = game(); g && g->deepLinkingController())
        g->deepLinkingController()->landed();
}

// The error code a failure carries: a platform error's type, a code text, or the value as text.
std::string codeOf(const Failure& failure)
{
    if (auto error = brim::ServerError::of(failure)) {
        rt::Value type = error->type();
        return type.isNullish() ? std::string() : type.toString();
    }
    if (failure.value().isNullish())
        return {};
    return failure.toString();
}

std::string replaceFirst(std::string text, const std::string& what, const std::string& with)
{
    auto at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// Both checks start at once; the e-mail check's failure wins, then the user name's; otherwise the
// address the e-mail check gave.
FuturePtr<rt::Value> bothChecks(const FuturePtr<rt::Value>& emailCheck, const std::string& username)
{
    ProfileController* profile = ProfileController::instance();
    FuturePtr<rt::Value> nameCheck
        = profile ? profile->validateUsername(username, true) : Future<rt::Value>::completed(rt::Value::null());
    return emailCheck->chain([nameCheck](const rt::Value& address) {
        return nameCheck->map([address](const rt::Value&) { return address; });
    });
}

FuturePtr<rt::Value> setUsernameOptional(const std::string& username)
{
    ProfileController* profile = ProfileController::instance();
    if (!profile)
        return Future<rt::Value>::completed(rt::Value::null());
    return profile->setUsername(username)->mapResult(
        [](const Either<Failure, rt::Value>&) { return Either<Failure, rt::Value>::Right(rt::Value::null()); });
}

std::string addressOf(const rt::Value& value, const std::string& typed)
{
    return value.isString() ? value.asString() : typed;
}

} // namespace auth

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
