#include "logic/controller/MobileAuthController.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IGameCenter.h"
#include "core/settings/GameConstants.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "logic/Errors.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/IAuthNavigation.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/UserFlagsController.h"
#include "core/seams/IJsonUtil.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "core/seams/IScreenManager.h"

#include <algorithm>

namespace brimble {

MobileAuthController::PopUpClass MobileAuthController::confirmEmailPopUpClass;

namespace {

IGame* game()
{
    return IGame::instance();
}

IScreenManager* screens()
{
    IGame* g = game();
    return g ? g->screenManager().get() : nullptr;
}

void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null())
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

void showErrorPopup(const std::string& titleKey, const std::string& body, bool useNative = false)
{
    if (IGame* g = game())
        g->showErrorPopup(text(titleKey), body, nullptr, useNative);
}

void showTwoButtonPopup(const std::string& titleKey, const std::string& body, std::function<void()> yes,
    std::function<void()> no = nullptr, const std::optional<std::string>& yesKey = std::nullopt,
    const std::optional<std::string>& noKey = std::nullopt)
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

// Removes the first occurrence of a marker.
void removeFirst(std::string& text, const std::string& marker)
{
    auto at = text.find(marker);
    if (at != std::string::npos)
        text.erase(at, marker.size());
}

// The words of a link as "^.*OPEN(.+)CLOSE.*$" takes them on the sentence's single line: the last
// opening marker with a word before the last closing marker, up to that closing marker; the whole
// sentence when there is no such pair.
std::string between(const std::string& source, const std::string& open, const std::string& close)
{
    if (source.find('\n') != std::string::npos || source.find('\r') != std::string::npos)
        return source;
    auto end = source.rfind(close);
    if (end == std::string::npos || end < open.size() + 1)
        return source;
    auto start = source.rfind(open, end - open.size() - 1);
    if (start == std::string::npos)
        return source;
    return source.substr(start + open.size(), end - start - open.size());
}

// Text field positions (UTF-16 units) in UTF-8 text before a byte offset.
int charCount(const std::string& text, size_t bytes)
{
    int count = 0;
    for (size_t i = 0; i < bytes && i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            count += byte >= 0xF0 ? 2 : 1;
    }
    return count;
}

} // namespace

struct MobileAuthController::LinkedField {
    std::weak_ptr<rt::TextField> field;
    Links links;
    rt::ListenerId listener {};
};

MobileAuthController::MobileAuthController() = default;

MobileAuthController::~MobileAuthController()
{
    for (const auto& linked : _linkedFields)
        if (auto field = linked->field.lock())
            field->removeEventListener(linked->listener);
}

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
        handlers = {emailValidation, [this, email](const std::string& e) { return handleLoginWithEmailError(email, e); }};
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

// Log-in and sign-up flows.

FuturePtr<rt::Value> MobileAuthController::loginWithFacebook()
{
    logEvent("Facebook");
    showLoadingScreen();
    SessionController* session = SessionController::instance();
    if (!session)
        return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
    auto flow = session->loginWithFacebook()
                    ->chain([](const rt::Value&) {
                        SessionController* s = SessionController::instance();
                        return s ? s->fetchFacebookUserInfo() : Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
                    })
                    ->chain([this](const rt::Value&) {
                        return _askPublishPermissions(GameConstants::facebookAskPublishPermissionsOnLogin);
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { enterAsReturningPlayer(); })
        ->onError([this](const Failure& failure) {
            mapFlowError(Flow::LoginWithFacebook, failure);
        })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::signupWithFacebook()
{
    showLoadingScreen();
    SessionController* session = SessionController::instance();
    if (!session)
        return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
    auto flow = session->signupWithFacebook()
                    ->chain([this](const rt::Value&) {
                        return _askPublishPermissions(GameConstants::facebookAskPublishPermissionsOnSignup);
                    })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { startFirstQuickGame(); })->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::loginWithSSO(const PotentialAccountPtr& account)
{
    logEvent("SSO");
    showLoadingScreen();
    auto flow = brim::Brim::loginService().loginWithSSO(account)->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] {
            enterAsReturningPlayer();
            logEvent("Login SSO");
        })
        ->onError([this](const Failure& failure) {
            mapFlowError(Flow::LoginWithSSO, failure);
        })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::loginWithEmail(const std::string& email, const std::string& password)
{
    logEvent("Login Submit");
    showLoadingScreen();
    auto login = brim::Brim::loginService().logInWithEmail(email, password);
    login->onSuccess([] { logEvent("Log In With Email"); });
    auto flow = login->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { enterAsReturningPlayer(); })
        ->onError([this, email](const Failure& failure) { mapFlowError(Flow::LoginWithEmail, failure, email); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

namespace {

// Both checks start at once; the e-mail check's failure wins, then the user name's; otherwise the
// address the e-mail check gave.
FuturePtr<rt::Value> bothChecks(const FuturePtr<rt::Value>& emailCheck, const std::string& username)
{
    ProfileController* profile = ProfileController::instance();
    FuturePtr<rt::Value> nameCheck = profile ? profile->validateUsername(username, true)
                                             : Future<rt::Value>::completed(rt::Value::null());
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

} // namespace

FuturePtr<rt::Value> MobileAuthController::signupWithEmail(const std::string& email, const std::string& username)
{
    logEvent("Email Signup Submit");
    showLoadingScreen();
    auto creation = bothChecks(_validateEmail(email, true), username)
                        ->chain([this, email](const rt::Value& address) { return _confirmEmail(addressOf(address, email)); })
                        ->chain([](const rt::Value& confirmed) {
                            showLoadingScreen();
                            return brim::Brim::loginService().createUserWithEmail(confirmed.toString());
                        });
    creation->onResult([](const Result& outcome) {
        if (outcome.isRight()) {
            logEvent("Create Account Email");
            return;
        }
        Result grouped = Errors::groupEmailErrors(Errors::groupUsernameErrors(Result::Left(rt::Value(codeOf(outcome.left())))));
        std::string code = grouped.isLeft() ? codeOf(grouped.left()) : std::string();
        if (code == "INVALID_EMAIL")
            logEvent("Email Signup Err Invalid Email");
        else if (code == "INVALID_USERNAME")
            logEvent("Email Signup Err Invalid Username");
    });
    auto flow = creation->chain([username](const rt::Value&) { return setUsernameOptional(username); })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { startFirstQuickGame(); })
        ->onError([this](const Failure& failure) { mapFlowError(Flow::SignupWithEmail, failure); })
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
    if (account->facebookId() && !account->facebookId()->empty()) {
        loginWithFacebook();
        return;
    }
    std::string email = account->email().value_or(std::string());
    auto openLogIn = [this, email] {
        currentEmailInput = email;
        if (IAuthNavigation* navigation = IAuthNavigation::instance())
            navigation->showLogInScreen();
    };
    if (account->canLoginWithSSO()) {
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

// The guest account and pairings.

FuturePtr<rt::Value> MobileAuthController::tryGameAnonymously()
{
    logEvent("Start without account");
    auto flow = acceptTermsAndPrivacyViaPopup()
                    ->chain([](const rt::Value&) {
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
    auto flow = bothChecks(_validateEmail(email, true), username)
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
    if (UserFlagsController* flags = UserFlagsController::instance())
        flags->deleteFlags({SessionController::NEW_TRIAL_ACCOUNT_FLAG});
    showMainScreen();
}

FuturePtr<rt::Value> MobileAuthController::pairWithFacebook(const std::string& trackingEvent, const std::string& trackingRef)
{
    logEvent("Facebook");
    showLoadingScreen();
    auto pairing = brim::Brim::accountService().pairFacebook()->map(
        [](const brim::AccountService::MePtr&) { return rt::Value::null(); });
    pairing->onSuccess([trackingEvent, trackingRef] {
        logEvent(trackingEvent, rt::Value::object({{"ref", rt::Value(trackingRef)}}));
    });
    auto chain = pairing->chain([](const rt::Value&) { return startSession(); });
    chain->onError([this](const Failure& failure) { mapFlowError(Flow::PairWithFacebook, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return chain->chainResult([this](const Result& outcome) { return handlePairWithFacebookError(outcome); });
}

FuturePtr<rt::Value> MobileAuthController::handlePairWithFacebookError(const Result& result)
{
    std::string code = result.isLeft() ? codeOf(result.left()) : std::string();
    if (code != "LINKED_TO_ANOTHER_ACCOUNT" && code != "ALREADY_LINKED")
        return Future<rt::Value>::completedEither(result);
    logEvent("Facebook Acct Conflict");
    auto answer = TriggerFuture<rt::Value>::create();
    auto confirm = [this, answer] {
        logEvent("Login In Flow - Facebook Err");
        showLoadingScreen();
        brim::Brim::loginService().logOut()->onResult([this, answer](const Result& loggedOut) {
            removeLoadingScreen();
            if (loggedOut.isLeft()) {
                answer->fail(loggedOut.left());
                return;
            }
            loginWithFacebook()->onResult([answer](const Result& login) { answer->completeEither(login); });
        });
    };
    auto refuse = [answer] {
        if (auto facebook = brim::Brim::anes().facebook())
            facebook->logout();
        answer->fail();
    };
    showTwoButtonPopup(
        "TWO_ACCOUNT_USER_ERROR_POPUP_TITLE", text("TWO_ACCOUNT_USER_ERROR_POPUP_BODY"), confirm, refuse);
    return answer;
}

FuturePtr<rt::Value> MobileAuthController::pairEmail(const std::string& email)
{
    showLoadingScreen();
    auto check = _validateEmail(email, true);
    check->onResult([] { removeLoadingScreen(); });
    auto flow = check->chain([this, email](const rt::Value& address) { return _confirmEmail(addressOf(address, email)); })
                    ->chain([this](const rt::Value& confirmed) {
                        showLoadingScreen();
                        return _pairEmail(confirmed.toString());
                    })
                    ->chain([this, email](const rt::Value&) { return _sendValidationEmail(email); });
    flow->onSuccess([] {
            if (IScreenManager* manager = screens())
                manager->showOneButtonPopup(text("EMAIL_SENT_POPUP_TITLE"), text("EMAIL_SENT_POPUP_MSG"), nullptr,
                    text("OK_BTN"));
        })
        ->onError([this](const Failure& failure) { mapFlowError(Flow::PairEmail, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> MobileAuthController::forgotPassword(const std::string& email)
{
    auto result = TriggerFuture<rt::Value>::create();
    auto flow = _validateEmail(email, false)->chain([email](const rt::Value&) {
        showLoadingScreen();
        logEvent("Reset Password");
        auto reply = TriggerFuture<rt::Value>::create();
        IGame* g = game();
        ServerCallManager* calls = g ? g->serverCallManager().get() : nullptr;
        if (!calls) {
            reply->fail(rt::Value("GENERIC_ERROR"));
        } else {
            calls->sendPasswordResetInstructions(
                rt::Value::object({{"email", rt::Value(email)}}), ServerCallManager::futureToCallback(reply));
        }
        reply->onResult([] { removeLoadingScreen(); });
        return FuturePtr<rt::Value>(reply);
    });
    flow->onSuccess([result](const rt::Value& value) {
            if (IScreenManager* manager = screens()) {
                manager->showOneButtonPopup(text("EMAIL_SENT_POPUP_TITLE"), text("EMAIL_SENT_POPUP_MSG"),
                    [result, value] { result->complete(value); }, text("OK_BTN"));
            } else {
                result->complete(value);
            }
        })
        ->onError([this, result](const Failure& failure) {
            mapFlowError(Flow::ForgotPassword, failure);
            result->fail(failure);
        });
    return result;
}

FuturePtr<rt::Value> MobileAuthController::_pairEmail(const std::string& email)
{
    return brim::Brim::accountService().pairEmail(email)->mapResult([](const Result& outcome) {
        if (outcome.isLeft() && codeOf(outcome.left()) == "ALREADY_LINKED")
            return Result::Right(rt::Value::null());
        return outcome;
    });
}

FuturePtr<rt::Value> MobileAuthController::_sendValidationEmail(const std::string& email, bool welcome)
{
    auto result = TriggerFuture<rt::Value>::create();
    IGame* g = game();
    ServerCallManager* calls = g ? g->serverCallManager().get() : nullptr;
    if (!calls) {
        result->fail(rt::Value("VERIFICATION_SENDING_FAILED"));
        return result;
    }
    rt::Value data = rt::Value::object({{"email", rt::Value(email)}, {"userId", rt::Value(g->getUserId())},
        {"mailType", rt::Value(welcome ? "welcome" : "verify")}});
    calls->sendValidationEmail(data, [this, result, email](const rt::Value& body) {
        std::string error;
        try {
            IGame* current = game();
            std::string raw = body.isString() ? body.asString() : std::string();
            rt::Value reply = current && current->jsonUtil() ? current->jsonUtil()->decode(raw) : rt::JSON::parse(raw);
            if (reply.isReferenceType() && reply.hasOwn("error"))
                error = reply.get("error").toString();
        } catch (const std::exception&) {
            error = "VERIFICATION_SENDING_FAILED";
        }
        if (error.empty()) {
            logEvent("Validation email sent");
            result->complete(rt::Value::null());
            return;
        }
        if (!handleGenericError(error)) {
            showErrorPopup("VERIFICATION_SENDING_FAILED_ERROR_POPUP_TITLE",
                replaceFirst(text("VERIFICATION_SENDING_FAILED_ERROR_POPUP_BODY"), "{email}", email));
        }
        result->fail(rt::Value(error));
    });
    return result;
}

// The error mapping.

bool MobileAuthController::handleLoginWithFacebookError(const std::string& error)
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
        showTwoButtonPopup("FB_ERROR_POPUP_TITLE", text("FB_ERROR_POPUP_BODY"),
            [this] {
                GameConstants::facebookIOS6FlowActivated = false;
                loginWithFacebook();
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
            const rt::Value me = outcome.isRight() ? outcome.right() : rt::Value();
            if (me.isObject()) {
                if (me.hasOwn("id"))
                    currentFacebookID = me.get("id").toString();
                if (me.hasOwn("email"))
                    currentFacebookEmail = me.get("email").toString();
                rt::Value first = me.get("first_name");
                rt::Value last = me.get("last_name");
                currentFacebookName = first.isString() ? first.asString() : std::string();
                if (last.isString() && !last.asString().empty()) {
                    const std::string& l = last.asString();
                    // The first character, whole even when it takes several bytes.
                    size_t len = 1;
                    while (len < l.size() && (static_cast<unsigned char>(l[len]) & 0xC0) == 0x80)
                        ++len;
                    currentFacebookName += " " + l.substr(0, len) + ".";
                }
            } else {
                currentFacebookID.clear();
                currentFacebookEmail.clear();
                currentFacebookName.clear();
            }
            removeLoadingScreen();
            if (IAuthNavigation* navigation = IAuthNavigation::instance())
                navigation->showSignUpWithFacebookScreen();
        });
        return true;
    }
    if (error == "ACCOUNT_CONFLICT") {
        logEvent("Facebook Acct Conflict");
        showErrorPopup("FB_ERROR_POPUP_TITLE", text("FB_ERROR_POPUP_BODY"));
        return true;
    }
    return false;
}

bool MobileAuthController::handleLoginWithEmailError(const std::string& email, const std::string& error)
{
    if (error == "INVALID_PASSWORD") {
        logEvent("Login Flow Err Wrong Password");
        showErrorPopup("WRONG_PWD_ERROR_POPUP_TITLE", text("WRONG_PWD_ERROR_POPUP_BODY"));
        return true;
    }
    if (error == "TOO_FREQUENT_ATTEMPTS") {
        logEvent("Login Flow Err Too Freq Attempts");
        showErrorPopup(
            "LOGIN_TOO_FREQUENT_ATTEMPTS_ERROR_POP_TITLE", text("LOGIN_TOO_FREQUENT_ATTEMPTS_ERROR_POP_BODY"));
        return true;
    }
    if (error == "USER_NOT_FOUND") {
        logEvent("Login Flow Err Acct Not Exist");
        showTwoButtonPopup("EMAIL_DOESNT_EXIST_ERROR_POPUP_TITLE", text("EMAIL_DOESNT_EXIST_ERROR_POPUP_BODY"), [] {
            logEvent("Email Signup - Log In Flow Err");
            if (IAuthNavigation* navigation = IAuthNavigation::instance())
                navigation->showSignUpWithEmailScreen();
        });
        return true;
    }
    if (error == "REQUIRE_VERIFIED_EMAIL") {
        logEvent("Login Flow Err Email Not Verified");
        showTwoButtonPopup(
            "VERIFIED_EMAIL_REQUIRED_ERROR_POPUP_TITLE", text("VERIFIED_EMAIL_REQUIRED_ERROR_POPUP_BODY"),
            [this, email] {
                _sendValidationEmail(email)->onSuccess([] {
                    if (IScreenManager* manager = screens())
                        manager->showOneButtonPopup(
                            text("EMAIL_SENT_POPUP_TITLE"), text("EMAIL_SENT_POPUP_MSG"), nullptr, text("OK_BTN"));
                });
            },
            nullptr, "RESEND_BTN", "CANCEL_BTN");
        return true;
    }
    if (error == "ACCOUNT_CONFLICT") {
        logEvent("Login Flow Err Account Conflict");
        // The address is put in as plain text: the popup shows it as typed, never as markup.
        showTwoButtonPopup("ACCOUNT_CONFLICT_EMAIL_ERROR_POPUP_TITLE",
            replaceFirst(text("ACCOUNT_CONFLICT_EMAIL_ERROR_POPUP_BODY"), "{email}", email),
            [this] { loginWithFacebook(); });
        return true;
    }
    return false;
}

bool MobileAuthController::handleSignupWithEmailError(const std::string& error)
{
    if (error != "USER_ALREADY_EXISTS")
        return false;
    logEvent("Email Signup Err Email Taken");
    showTwoButtonPopup(
        "EMAIL_ALREADY_EXIST_ERROR_POPUP_TITLE", text("EMAIL_ALREADY_EXIST_ERROR_PROMPT_LOGIN_POPUP_BODY"), [] {
            logEvent("Login In Flow - Email Err");
            if (IAuthNavigation* navigation = IAuthNavigation::instance())
                navigation->showLogInScreen();
        });
    return true;
}

bool MobileAuthController::handleForgotPasswordError(const std::string& error)
{
    if (error != "USER_NOT_FOUND")
        return false;
    showErrorPopup("EMAIL_ERROR_POPUP_TITLE", text("EMAIL_ERROR_POPUP_BODY"));
    return true;
}

bool MobileAuthController::handlePairEmailError(const std::string& error)
{
    if (error == "LINKED_TO_ANOTHER_ACCOUNT") {
        showErrorPopup("EMAIL_ALREADY_EXIST_ERROR_POPUP_TITLE", text("EMAIL_ALREADY_EXIST_ERROR_POPUP_BODY"));
        return true;
    }
    if (error == "TOO_MANY_EMAILS") {
        showErrorPopup("TOO_MANY_EMAILS_ERROR_POPUP_TITLE", text("TOO_MANY_EMAILS_ERROR_POPUP_BODY"));
        return true;
    }
    return false;
}

bool MobileAuthController::handleLoginWithSSOError(const std::string& error)
{
    logEvent("Login SSO Error");
    Logger::error("Error login with SSO", error);
    return false;
}

// Terms and privacy.

FuturePtr<rt::Value> MobileAuthController::acceptTermsAndPrivacyViaPopup()
{
    auto future = TriggerFuture<rt::Value>::create();
    IScreenManager* manager = screens();
    if (!manager) {
        future->fail();
        return future;
    }
    manager->showTwoButtonPopup(text("TERMS_AND_PRIVACY_POPUP_TITLE"), text("TERMS_AND_PRIVACY_POPUP_BODY"),
        [future] { future->complete(rt::Value::null()); }, [future] { future->fail(); }, text("AGREE"),
        text("CANCEL_BTN"), false, [](const std::shared_ptr<rt::TextField>&) { });
    // The body keeps its markers through the text processor; the links are made on the field
    // once the popup stands, and a link tapped there ends the acceptance as Cancel does.
    if (auto popup = manager->getCurrentPopUp()) {
        std::function<std::shared_ptr<rt::TextField>(const rt::DisplayObjectContainer&)> find;
        find = [&find](const rt::DisplayObjectContainer& parent) -> std::shared_ptr<rt::TextField> {
            for (int i = 0; i < parent.numChildren(); ++i) {
                auto child = parent.getChildAt(i);
                if (auto field = std::dynamic_pointer_cast<rt::TextField>(child); field && field->name() == "text")
                    return field;
                if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
                    if (auto found = find(*container))
                        return found;
            }
            return nullptr;
        };
        if (auto body = find(*popup)) {
            addTermsAndPrivacyLinks(body);
            for (auto& linked : _linkedFields)
                if (linked->field.lock() == body)
                    _pendingAcceptance = {body, future};
        }
    }
    return future;
}

std::pair<std::string, MobileAuthController::Links> MobileAuthController::makeLinks(const std::string& source)
{
    std::string shown = source;
    removeFirst(shown, "{termsLink}");
    removeFirst(shown, "{/termsLink}");
    removeFirst(shown, "{privacyLink}");
    removeFirst(shown, "{/privacyLink}");
    Links links;
    links.termsText = between(source, "{termsLink}", "{/termsLink}");
    links.privacyText = between(source, "{privacyLink}", "{/privacyLink}");
    // A link whose words are not in the shown text (markers nested in it) starts before the
    // first character and spans as many characters as its words.
    auto place = [&shown](const std::string& words, int& start, int& end) {
        auto at = shown.find(words);
        start = at == std::string::npos ? -1 : charCount(shown, at);
        end = start + charCount(words, words.size());
    };
    place(links.termsText, links.termsStart, links.termsEnd);
    place(links.privacyText, links.privacyStart, links.privacyEnd);
    return {shown, links};
}

std::string MobileAuthController::linkAt(const Links& links, int index)
{
    if (index < 0)
        return {};
    if (links.termsStart <= index && index <= links.termsEnd)
        return "terms";
    if (links.privacyStart <= index && index <= links.privacyEnd)
        return "privacy";
    return {};
}

void MobileAuthController::addTermsAndPrivacyLinks(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    // Forget fields that are gone, and the earlier links of this field.
    std::erase_if(_linkedFields, [&textfield](const std::shared_ptr<LinkedField>& linked) {
        auto field = linked->field.lock();
        if (field && field == textfield)
            field->removeEventListener(linked->listener);
        return !field || field == textfield;
    });
    auto [shown, links] = makeLinks(textfield->text());
    textfield->setText(shown);
    auto linked = std::make_shared<LinkedField>();
    linked->field = textfield;
    linked->links = links;
    std::weak_ptr<LinkedField> weak = linked;
    linked->listener = textfield->addEventListener("click", [this, weak](rt::MouseEvent& event) {
        if (auto l = weak.lock())
            onLinkedFieldClick(l, event);
    });
    _linkedFields.push_back(linked);
    rt::TextFormat format = textfield->defaultTextFormat();
    format.underline = true;
    format.color = LINK_COLOR;
    // Only the part of a range that lies on the text is drawn as a link.
    const int length = textfield->length();
    auto style = [&](int start, int end) {
        start = std::max(start, 0);
        end = std::min(end, length);
        if (end > start)
            textfield->setTextFormat(format, start, end);
    };
    style(links.termsStart, links.termsEnd);
    style(links.privacyStart, links.privacyEnd);
}

void MobileAuthController::onLinkedFieldClick(const std::shared_ptr<LinkedField>& linked, rt::MouseEvent& event)
{
    auto field = linked->field.lock();
    if (!field)
        return;
    std::string hit = linkAt(linked->links, field->getCharIndexAtPoint(event.localX, event.localY));
    if (hit.empty())
        return;
    field->removeEventListener(linked->listener);
    std::erase(_linkedFields, linked);
    if (IScreenManager* manager = screens())
        manager->removePopup();
    // The acceptance popup closed without an answer: its flow ends as on Cancel.
    if (_pendingAcceptance.field.lock() == field) {
        if (auto pending = _pendingAcceptance.future.lock())
            pending->fail();
    }
    _pendingAcceptance = {};
    if (hit == "terms")
        loadTermsOfUse();
    else
        loadPrivacyPolicy();
    if (IAuthNavigation* navigation = IAuthNavigation::instance())
        navigation->showTermsAndPrivacyScreen();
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
    auto future = TriggerFuture<rt::Value>::create();
    if (url.empty()) {
        future->fail();
        return future;
    }
    auto loader = rt::URLLoader::create();
    // The controller keeps the loader until it ends, so the page's future is always answered.
    _loaders.push_back(loader);
    std::weak_ptr<rt::URLLoader> weak = loader;
    auto finish = [this, weak] {
        if (auto l = weak.lock())
            std::erase(_loaders, l);
    };
    loader->addEventListener("complete", [future, weak, finish] {
        auto l = weak.lock();
        if (l && l->data().isString())
            future->complete(l->data());
        else
            future->fail();
        finish();
    });
    loader->addEventListener("ioError", [future, finish] {
        future->fail();
        finish();
    });
    loader->addEventListener("securityError", [future, finish] {
        future->fail();
        finish();
    });
    try {
        loader->load(rt::URLRequest(url));
    } catch (const std::exception& error) {
        Logger::warn("The terms page cannot be asked for", error.what());
        future->fail();
        finish();
    }
    return future;
}

} // namespace brimble
