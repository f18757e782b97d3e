/*
 * Runs the e-mail flows as chains of futures: a step starts once the one before it succeeds, and a
 * failure skips the rest and reaches the sign-in's mapFlowError with the Flow it belongs to.
 * Address check, confirmation, pairing and validation mail are written once here but called
 * through _auth. The handle functions at the end turn an error code into a popup, some of whose
 * buttons start another flow. Callbacks keep a plain this pointer, so the object has to live as
 * long as a request or popup that may still call back.
 */
#include "logic/controller/EmailSignIn.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IJsonUtil.h"
#include "core/seams/IScreenManager.h"
#include "logic/Errors.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/IAuthNavigation.h"
#include "runtime/json/JSON.h"

namespace brimble {

using namespace auth;

using Result = MobileAuthController::Result;
using Flow = MobileAuthController::Flow;

EmailSignIn::EmailSignIn(MobileAuthController& auth)
    : _auth(auth)
{
}

FuturePtr<rt::Value> EmailSignIn::logIn(const std::string& email, const std::string& password)
{
    logEvent("Login Submit");
    showLoadingScreen();
    auto login = brim::Brim::loginService().logInWithEmail(email, password);
    // Attached to the log-in alone, so the event is logged once the credentials are accepted, even
    // if starting the session then fails.
    login->onSuccess([] { logEvent("Log In With Email"); });
    auto flow = login->chain([](const rt::Value&) { return startSession(); });
    // The typed address goes along with the failure because some log-in errors need it, such as
    // the offer to resend the validation mail.
    flow->onSuccess([] { enterAsReturningPlayer(); })
        ->onError([this, email](const Failure& failure) { _auth.mapFlowError(Flow::LoginWithEmail, failure, email); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> EmailSignIn::signUp(const std::string& email, const std::string& username)
{
    logEvent("Email Signup Submit");
    showLoadingScreen();
    // Nothing is created until the checks have passed and the player has confirmed the address.
    // The account is made with the confirmed address, and the username is set in a later step,
    // once the account exists.
    auto creation = bothChecks(_auth._validateEmail(email, true), username)
                        ->chain([this, email](const rt::Value& address) {
                            return _auth._confirmEmail(addressOf(address, email));
                        })
                        ->chain([](const rt::Value& confirmed) {
                            showLoadingScreen();
                            return brim::Brim::loginService().createUserWithEmail(confirmed.toString());
                        });
    // Listens to the creation, not to the whole flow, so a failure while setting the username or
    // starting the session is not counted as a sign-up error.
    creation->onResult([](const Result& outcome) {
        if (outcome.isRight()) {
            logEvent("Create Account Email");
            return;
        }
        // The code goes through the username grouping, then the e-mail grouping, so that only two
        // names need comparing below. Other codes log nothing here; the flow's error handler still
        // gets the failure.
        Result grouped
            = Errors::groupEmailErrors(Errors::groupUsernameErrors(Result::Left(rt::Value(codeOf(outcome.left())))));
        std::string code = grouped.isLeft() ? codeOf(grouped.left()) : std::string();
        if (code == "INVALID_EMAIL")
            logEvent("Email Signup Err Invalid Email");
        else if (code == "INVALID_USERNAME")
            logEvent("Email Signup Err Invalid Username");
    });
    auto flow = creation->chain([username](const rt::Value&) { return setUsernameOptional(username); })
                    ->chain([](const rt::Value&) { return startSession(); });
    flow->onSuccess([] { startFirstQuickGame(); })
        ->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::SignupWithEmail, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> EmailSignIn::pair(const std::string& email)
{
    showLoadingScreen();
    auto check = _auth._validateEmail(email, true);
    // Takes the loading screen down as soon as the address check settles, so that it does not
    // cover the confirmation popup; the pairing step below puts it up again.
    check->onResult([] { removeLoadingScreen(); });
    auto flow = check
                    ->chain([this, email](
                                const rt::Value& address) { return _auth._confirmEmail(addressOf(address, email)); })
                    ->chain([this](const rt::Value& confirmed) {
                        showLoadingScreen();
                        return _auth._pairEmail(confirmed.toString());
                    })
                    ->chain([this, email](const rt::Value&) { return _auth._sendValidationEmail(email); });
    flow->onSuccess([] {
            if (IScreenManager* manager = screens())
                manager->showOneButtonPopup(
                    text("EMAIL_SENT_POPUP_TITLE"), text("EMAIL_SENT_POPUP_MSG"), nullptr, text("OK_BTN"));
        })
        ->onError([this](const Failure& failure) { _auth.mapFlowError(Flow::PairEmail, failure); })
        ->onResult([] { removeLoadingScreen(); });
    return flow;
}

FuturePtr<rt::Value> EmailSignIn::resetPassword(const std::string& email)
{
    // A separate future, because the caller must hear of the success only after the player closes
    // the popup, while the chain is done when the server answers.
    auto result = TriggerFuture<rt::Value>::create();
    // Availability is not asked for: a reset is for an address that already has an account.
    auto flow = _auth._validateEmail(email, false)->chain([email](const rt::Value&) {
        showLoadingScreen();
        logEvent("Reset Password");
        auto reply = TriggerFuture<rt::Value>::create();
        IGame* g = game();
        ServerCallManager* calls = g ? g->serverCallManager().get() : nullptr;
        // Fails through the reply rather than returning early, so the loading screen and the error
        // mapping are handled as for a server failure.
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
                manager->showOneButtonPopup(
                    text("EMAIL_SENT_POPUP_TITLE"), text("EMAIL_SENT_POPUP_MSG"),
                    [result, value] { result->complete(value); }, text("OK_BTN"));
            } else {
                result->complete(value);
            }
        })
        ->onError([this, result](const Failure& failure) {
            _auth.mapFlowError(Flow::ForgotPassword, failure);
            result->fail(failure);
        });
    return result;
}

FuturePtr<rt::Value> EmailSignIn::validate(const std::string& email, bool checkAvailability)
{
    auto check = brim::Brim::accountService().validateEmail(email, checkAvailability);
    auto result = TriggerFuture<rt::Value>::create();
    check->onResult([result, email](const Result& outcome) {
        if (outcome.isLeft()) {
            auto error = brim::ServerError::of(outcome.left());
            if (error && error->type().isString() && error->type().asString() == "ALREADY_TAKEN") {
                rt::Value data = error->data();
                // Counts as the player's own only when the error's data has takenBySelf equal to
                // the boolean true; missing data, a missing field or the text "true" all mean
                // another account has it.
                bool self = data.isReferenceType() && data.get("takenBySelf").strictEquals(rt::Value(true));
                if (self)
                    result->complete(rt::Value(email));
                else
                    result->fail(rt::Value("USER_ALREADY_EXISTS"));
                return;
            }
            // Other failures keep their original value, so the flow's error mapping sees the
            // platform's own code.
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

FuturePtr<rt::Value> EmailSignIn::confirm(const std::string& email)
{
    IScreenManager* manager = screens();
    // Failing here stops the chain, so no account is created and no address paired without the
    // player's confirmation.
    if (!manager || !MobileAuthController::confirmEmailPopUpClass)
        return Future<rt::Value>::failed(rt::Value(email));
    return manager->showPopUpWithFuture(MobileAuthController::confirmEmailPopUpClass, {rt::Value(email)});
}

FuturePtr<rt::Value> EmailSignIn::pairAddress(const std::string& email)
{
    // mapResult sees failures as well as successes, which lets ALREADY_LINKED become a success
    // with null; pair then goes on to send the validation mail.
    return brim::Brim::accountService().pairEmail(email)->mapResult([](const Result& outcome) {
        if (outcome.isLeft() && codeOf(outcome.left()) == "ALREADY_LINKED")
            return Result::Right(rt::Value::null());
        return outcome;
    });
}

// The server's reply is JSON text whose error field decides the outcome: {"error":"X"} fails the
// future with X, while {} completes it with null.
FuturePtr<rt::Value> EmailSignIn::sendValidationEmail(const std::string& email, bool welcome)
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
            // The game is looked up again because the reply arrives later, when the one that sent
            // the request may be gone. Without its JSON helper the runtime's parser reads the
            // text.
            IGame* current = game();
            std::string raw = body.isString() ? body.asString() : std::string();
            rt::Value reply = current && current->jsonUtil() ? current->jsonUtil()->decode(raw) : rt::JSON::parse(raw);
            if (reply.isReferenceType() && reply.hasOwn("error"))
                error = reply.get("error").toString();
        } catch (const std::exception&) {
            // A reply that cannot be read counts as not sent.
            error = "VERIFICATION_SENDING_FAILED";
        }
        if (error.empty()) {
            logEvent("Validation email sent");
            result->complete(rt::Value::null());
            return;
        }
        // General errors get the first turn; the popup about the mail is for codes that handler
        // does not take. The future fails with the code in both cases.
        if (!_auth.handleGenericError(error)) {
            showErrorPopup("VERIFICATION_SENDING_FAILED_ERROR_POPUP_TITLE",
                replaceFirst(text("VERIFICATION_SENDING_FAILED_ERROR_POPUP_BODY"), "{email}", email));
        }
        result->fail(rt::Value(error));
    });
    return result;
}

bool EmailSignIn::handleLogInError(const std::string& email, const std::string& error)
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
                // Only the success gets a popup here, since sendValidationEmail shows the errors
                // found in the server's reply itself.
                _auth._sendValidationEmail(email)->onSuccess([] {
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
            [this] { _auth.loginWithFacebook(); });
        return true;
    }
    return false;
}

bool EmailSignIn::handleSignUpError(const std::string& error)
{
    // validate gives this code for an address held by another account, so the popup can appear
    // before anything has been created.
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

bool EmailSignIn::handleResetPasswordError(const std::string& error)
{
    if (error != "USER_NOT_FOUND")
        return false;
    showErrorPopup("EMAIL_ERROR_POPUP_TITLE", text("EMAIL_ERROR_POPUP_BODY"));
    return true;
}

// ALREADY_LINKED has no branch because pairAddress turns it into a success.
bool EmailSignIn::handlePairError(const std::string& error)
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

} // namespace brimble
