/*
 * Signs users in and out, creates accounts, and gathers the accounts this device could sign in
 * with. The login and creation calls end in `_loggedIn`, which makes the reply's user the current
 * one before it announces the login, while failures are tracked and handed on. Potential accounts
 * come from the keychain and from the platform's device call; both are written to the store, and
 * the sorted list is read from there. Logging out clears the local session without waiting for the
 * server's answer.
 */
#include "brimsdk/services/LoginService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/anes/ISingleSignOn.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/server/ServerRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/BrimStandardEvents.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "brimsdk/utils/BrimTools.h"
#include "brimsdk/utils/BrimUtils.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <cmath>

namespace brim {

namespace {

// The device services the game installed; an empty registry when it installed none.
BrimANEManager& anes()
{
    // Static because a reference to it is returned; its lookups then stand for a device without
    // services.
    static BrimANEManager none;
    BrimANEManager* installed = BrimSdkContext::anesOrNull();
    return installed ? *installed : none;
}

using Result = brimble::Either<brimble::Failure, rt::Value>;

brimble::FuturePtr<rt::Value> failedWith(const char* code)
{
    return brimble::Future<rt::Value>::failed(rt::Value(code));
}

// The code text of a failure: the request layer's error type, or the value itself as text.
std::optional<std::string> errorCode(const brimble::Failure& failure)
{
    // A request error whose type is null gives no code at all, rather than its text.
    if (auto error = ServerError::of(failure)) {
        rt::Value type = error->type();
        return type.isNullish() ? std::nullopt : std::optional<std::string>(type.toString());
    }
    if (failure.value().isNullish())
        return std::nullopt;
    return failure.toString();
}

// May be null, which is why each caller tests the pointer before reporting.
BrimStandardEvents* standardEvents()
{
    return Brim::tracking().events();
}

void trackAttempt(std::string_view method)
{
    if (auto* events = standardEvents())
        events->loginAttempt(std::string(method));
}

void trackError(std::string_view method, const brimble::Failure& failure)
{
    if (auto* events = standardEvents())
        events->loginError(std::string(method), errorCode(failure));
}

std::shared_ptr<IFacebook> facebookBinding()
{
    return anes().facebook();
}

std::optional<std::string> facebookToken()
{
    auto facebook = facebookBinding();
    return facebook ? facebook->getAccessToken() : std::nullopt;
}

std::string osVersion()
{
    auto capabilities = anes().airCapabilities();
    return capabilities ? capabilities->getOSVersion() : std::string();
}

// The three members every account creation sends.
rt::Value creationParams()
{
    return rt::Value::object(
        {{"appId", rt::Value(Brim::appId())}, {"deviceId", rt::Value(Brim::tools().getDeviceID().value_or(""))},
            {"locale", rt::Value(Brim::tools().getDeviceLocale())}});
}

// An entry's member that must be a text: absent (or null) gives nothing; another kind is
// refused with a warning.
bool textMember(const rt::Value& entry, const char* name, std::optional<rt::Value>& out)
{
    // `out` stays empty for an absent member but holds a null value for one that is null.
    // processPotentialAccountData therefore leaves a field alone in the first case and overwrites
    // it with null in the second. The warning is left to the caller.
    if (!entry.hasOwn(name))
        return true;
    rt::Value value = entry.get(name);
    if (value.isNullish() || value.isString()) {
        out = value;
        return true;
    }
    return false;
}

// The keychain text, read: an object whose user id is a text or a number and whose other known
// members have their kinds. Anything else is no account.
std::optional<rt::Value> parseCredentials(const std::string& text, std::string& why)
{
    rt::Value parsed;
    try {
        // The parser throws on malformed text; the exception ends here, and `why` carries the
        // reason to the log without the text itself.
        parsed = rt::JSON::parse(text);
    } catch (const std::exception& e) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!parsed.isObject()) {
        why = "not an object";
        return std::nullopt;
    }
    rt::Value id = parsed.get("userId");
    // A number is accepted, so 42 becomes the id "42"; an empty text is refused.
    if (!(id.isString() || id.isNumber()) || id.toString().empty()) {
        why = "no user id";
        return std::nullopt;
    }
    // One member of the wrong kind rejects the whole text here, whereas
    // processPotentialAccountData skips just that member.
    for (const char* name :
        {"authToken", "authAppId", "username", "firstName", "lastName", "pictureUrl", "facebookId", "email"}) {
        std::optional<rt::Value> ignored;
        if (!textMember(parsed, name, ignored)) {
            why = std::string("\"") + name + "\" is not a text";
            return std::nullopt;
        }
    }
    if (parsed.hasOwn("lastConnectionTime") && !parsed.get("lastConnectionTime").isNumber()) {
        why = "\"lastConnectionTime\" is not a number";
        return std::nullopt;
    }
    return parsed;
}

} // namespace

LoginService& LoginService::instance()
{
    // Registers the reset the first time the instance is asked for; being static, it happens once.
    static const rt::testing::ResetOnce resetRegistration {"brim::LoginService", &LoginService::resetForTesting};
    return ServiceSingleton<LoginService>::instance();
}

LoginService::LoginService()
    : addedPotentialAccount(Store::instance().added(BrimPotentialAccount::staticClassInfo()))
    , updatedPotentialAccount(Store::instance().updated(BrimPotentialAccount::staticClassInfo()))
    , changedPotentialAccount(Store::instance().changed(BrimPotentialAccount::staticClassInfo()))
    , loggingIn(std::make_shared<brimble::Signal<>>())
    , loggedIn(std::make_shared<brimble::Signal<MePtr>>())
    , loggingOut(std::make_shared<brimble::Signal<>>())
    , loggedOut(std::make_shared<brimble::Signal<>>())
{
    ServiceSingleton<LoginService>::claim("LoginService should only be accessed via Brim.loginService");
}

// The common end of a successful request, for `_login` and loginWithFacebook. It can still fail,
// with SERVER_ERROR, when the reply names no user.
brimble::FuturePtr<rt::Value> LoginService::_loggedIn(const rt::Value& reply, std::string_view method)
{
    // Set in the reply itself, so that processMeData below reads it along with the rest.
    if (reply.isObject() && method == LOGIN_METHOD_ANONYMOUS)
        reply.set("isAnonymous", rt::Value(true));
    // A reply without the user's id makes no record: nothing changes and the login fails.
    MePtr me = reply.isObject() ? Brim::accountService().processMeData(reply, false) : nullptr;
    if (!me) {
        BrimLogger::error("LoginService", "the login reply holds no user id");
        brimble::Failure failure(rt::Value("SERVER_ERROR"));
        trackError(method, failure);
        return brimble::Future<rt::Value>::failed(failure);
    }
    // The id is set before the queued signals and `loggedIn` go out, so listeners already find the
    // new user through Brim::me().
    Brim::setMeID(me->id());
    Brim::signalQueue().releaseSignalDispatchQueue();
    loggedIn->dispatch(me);
    if (auto* events = standardEvents())
        events->loginSuccess(std::string(method), me->id());
    return brimble::Future<rt::Value>::completed(rt::Value(me));
}

// The shared path of email and stored-token logins and of all account creations: announce, track
// the attempt, send, then pass on the failure or finish in `_loggedIn`. Input must be checked
// before calling it, since the announcement goes out at once.
brimble::FuturePtr<rt::Value> LoginService::_login(
    const std::string& path, const rt::Value& params, std::string_view loginMethod)
{
    loggingIn->dispatch();
    trackAttempt(loginMethod);
    // A copy, because the view may no longer point to live text when the reply arrives.
    std::string method(loginMethod);
    auto request = BrimSDKRequest::call(path, params, "POST", 0);
    return request->chainResult([this, method](const Result& result) {
        if (result.isLeft()) {
            trackError(method, result.getLeft());
            return brimble::Future<rt::Value>::failed(result.getLeft());
        }
        return _loggedIn(result.getRight(), method);
    });
}

brimble::FuturePtr<rt::Value> LoginService::logInWithEmail(const std::string& email, const std::string& password)
{
    // Refused before `_login`, so a malformed address sends no `loggingIn` signal and is not
    // tracked as an attempt.
    if (!BrimUtils::static_isValidEmailAddress(email))
        return failedWith("INVALID_EMAIL");
    // The password itself is not put in the request, only its hash.
    rt::Value params = rt::Value::object({{"email", rt::Value(email)},
        {"passwordHash", rt::Value(Brim::passwordUtils().hash(password))}, {"appId", rt::Value(Brim::appId())}});
    Brim::tools().applyDeviceIDs(params);
    return _login("/user/account/authenticate", params, LOGIN_METHOD_EMAIL);
}

brimble::FuturePtr<rt::Value> LoginService::loginWithSSO(const PotentialAccountPtr& account)
{
    // Empty texts count as missing. Both the token and its app id must be filled, although only
    // the token is sent.
    auto filled = [](const std::optional<std::string>& s) { return s && !s->empty(); };
    if (!account || !filled(account->_authToken) || !filled(account->_authAppId)) {
        BrimLogger::warn("BrimPotentialAccount( " + (account ? account->id() : std::string("null"))
            + " ) has no login information!");
        return failedWith("INVALID_INPUT");
    }
    rt::Value params
        = rt::Value::object({{"appId", rt::Value(Brim::appId())}, {"authToken", rt::Value(*account->_authToken)}});
    Brim::tools().applyDeviceIDs(params);
    return _login("/user/account/authenticate", params, LOGIN_METHOD_SSO);
}

brimble::FuturePtr<rt::Value> LoginService::loginWithFacebook(
    const std::optional<std::string>& emailToPair, const std::optional<std::string>& expectedAccountId)
{
    const std::string method(LOGIN_METHOD_FACEBOOK);
    // The login runs in steps: the binding's sign-in settles `signIn`, then `token` stands for the
    // optional account check and the platform's answer, and the last step finishes or tracks. A
    // failure in any step skips the following ones and reaches the last.
    auto signIn = brimble::TriggerFuture<rt::Value>::create();
    loggingIn->dispatch();
    trackAttempt(method);
    auto facebook = facebookBinding();
    if (!facebook) {
        // Without a binding the future has failed already when the chain is attached, so the step
        // that uses `facebook` does not run.
        signIn->fail(rt::Value("FACEBOOK_ERROR"));
    } else {
        facebook->loginWithFacebook([signIn] { signIn->complete(rt::Value::null()); },
            [signIn] { signIn->fail(rt::Value("CANCELLED_BY_USER")); },
            [signIn](const std::string& error) {
                // Only APPLICATION_TURNED_OFF is told apart, as CANCELLED_BY_SYSTEM; any other
                // error text becomes FACEBOOK_ERROR. A cancel by the user has its own callback and
                // code.
                signIn->fail(rt::Value(error == "APPLICATION_TURNED_OFF" ? "CANCELLED_BY_SYSTEM" : "FACEBOOK_ERROR"));
            });
    }
    auto tokenStep = signIn->chain([facebook, emailToPair, expectedAccountId] {
        auto token = brimble::TriggerFuture<rt::Value>::create();
        // The binding keeps the answer's callback: it must not keep itself alive through it.
        std::weak_ptr<IFacebook> binding = facebook;
        // Runs at once or after the account check. If the binding is gone by then, the request
        // goes out with an empty token.
        auto send = [binding, emailToPair, token] {
            auto facebook = binding.lock();
            rt::Value params = rt::Value::object(
                {{"fbToken", rt::Value(facebook ? facebook->getAccessToken().value_or("") : std::string())},
                    {"appId", rt::Value(Brim::appId())}});
            if (emailToPair && !emailToPair->empty())
                params.set("emailToPair", rt::Value(*emailToPair));
            Brim::tools().applyDeviceIDs(params);
            // Ties `token` to the request, so the platform's reply or failure becomes the outcome
            // of this step.
            token->bind(BrimSDKRequest::call("/user/account/authenticate", params, "POST", 0));
        };
        if (expectedAccountId && !expectedAccountId->empty()) {
            facebook->getMyUserInfo([token, send, expected = *expectedAccountId](const rt::Value& info) {
                // Ids are compared as text, so a number 42 matches an expected "42". On a mismatch
                // the platform is not asked.
                if (info.isObject() && info.hasOwn("id") && info.get("id").toString() != expected) {
                    token->fail(rt::Value("NOT_EXPECTED_ACCOUNT"));
                    return;
                }
                send();
            });
        } else {
            send();
        }
        return token;
    });
    return tokenStep->chainResult([this, method](const Result& result) {
        // Failures of the sign-in, the account check and the request all arrive here, so each is
        // tracked once.
        if (result.isLeft()) {
            trackError(method, result.getLeft());
            return brimble::Future<rt::Value>::failed(result.getLeft());
        }
        return _loggedIn(result.getRight(), method);
    });
}

brimble::FuturePtr<rt::Value> LoginService::createUserAsAnonymous()
{
    return _login("/user/account/create", creationParams(), LOGIN_METHOD_ANONYMOUS);
}

brimble::FuturePtr<rt::Value> LoginService::createUserWithFacebook()
{
    // Uses the token the binding holds already and opens no sign-in of its own; without one the
    // creation is refused before anything is announced.
    auto token = facebookToken();
    if (!token || token->empty())
        return failedWith("INVALID_FB_TOKEN");
    rt::Value params = rt::Value::object({{"fbToken", rt::Value(*token)}});
    rt::Value common = creationParams();
    for (const char* name : {"appId", "deviceId", "locale"})
        params.set(name, common.get(name));
    return _login("/user/account/create", params, LOGIN_METHOD_FACEBOOK);
}

brimble::FuturePtr<rt::Value> LoginService::createUserWithEmail(const std::string& email)
{
    if (!BrimUtils::static_isValidEmailAddress(email))
        return failedWith("INVALID_EMAIL");
    rt::Value params = rt::Value::object({{"email", rt::Value(email)}});
    rt::Value common = creationParams();
    for (const char* name : {"appId", "deviceId", "locale"})
        params.set(name, common.get(name));
    return _login("/user/account/create", params, LOGIN_METHOD_EMAIL);
}

brimble::FuturePtr<rt::Value> LoginService::isUserLoggedIn()
{
    // Waits for the configuration first, as the current user is asked for only after it. The
    // answer lies in success or failure; neither carries a value.
    return Brim::configured()->chain([] {
        return Brim::me() ? brimble::Future<rt::Value>::completed(rt::Value::null())
                          : brimble::Future<rt::Value>::failed();
    });
}

brimble::FuturePtr<rt::Value> LoginService::logOut()
{
    MePtr me = Brim::me();
    // With nobody signed in, `loggedOut` is still sent and the call succeeds with null, but there
    // is no `loggingOut` and no request.
    if (!me) {
        loggedOut->dispatch();
        return brimble::Future<rt::Value>::completed(rt::Value::null());
    }
    loggingOut->dispatch();
    // Pending calls are purged before the logout request is made; the other way round the purge
    // would meet that request too.
    ServerRequest::purgeCalls();
    BrimSDKRequest::purgeCalls();
    rt::Value params = rt::Value::newObject();
    Brim::tools().applyDeviceIDs(params);
    // The device ids and the user's id are collected before Brim::reset() below; the callback uses
    // this copy.
    const std::string userId = me->id();
    auto request = BrimSDKRequest::call("/user/account/logout", params, "POST", 0);
    // The callback holds the signal itself instead of `this`, so it does not depend on the service
    // still being there when the answer comes.
    std::shared_ptr<brimble::Signal<>> done = loggedOut;
    auto result = request->mapResult([done, userId](const Result& outcome) {
        // Sent whether the server accepted the logout or not; only the returned future tells the
        // two apart.
        done->dispatch();
        return outcome.isLeft() ? Result::Left(outcome.getLeft()) : Result::Right(rt::Value(userId));
    });
    // The stored credentials and the session are dropped right after sending, so a slow or failing
    // server does not keep the user signed in here.
    if (auto sso = anes().singleSignOn())
        sso->removeLoginCredentials();
    Brim::reset();
    return result;
}

// Reads the keychain text into the store and adds its token to the parameters of the device call.
// Missing, empty or unreadable text leaves both unchanged.
void LoginService::_readCredentials(const std::optional<std::string>& text, rt::Value& params)
{
    if (!text || text->empty())
        return;
    std::string why;
    auto parsed = parseCredentials(*text, why);
    // The text holds a token: only its length goes to the log.
    if (!parsed) {
        BrimLogger::error("could not convert credentials", why + " (" + std::to_string(text->size()) + " characters)");
        return;
    }
    if (parsed->hasOwn("authToken") && parsed->get("authToken").isString())
        params.set("authToken", parsed->get("authToken"));
    // The account is stored even when the text holds no token.
    processPotentialAccountData(*parsed);
}

brimble::FuturePtr<rt::Value> LoginService::getPotentialAccounts()
{
    rt::Value params = rt::Value::object({{"appId", rt::Value(Brim::appId())}});
    Brim::tools().applyDeviceIDs(params);
    params.set("deviceType", rt::Value(Brim::tools().deviceType()));
    params.set("deviceOSVersion", rt::Value(osVersion()));

    // Lets the device call wait for the keychain, whose answer comes through a callback. It is
    // completed whether or not the text was usable, and at once without keychain support.
    auto keychain = brimble::TriggerFuture<rt::Value>::create();
    auto sso = anes().singleSignOn();
    if (sso && sso->isSupported()) {
        // The captured `params` shares its object with the copy the request uses below, so a token
        // set here is sent along.
        sso->getLoginCredentials([this, keychain, params](const std::optional<std::string>& text) mutable {
            _readCredentials(text, params);
            keychain->complete(rt::Value::null());
        });
    } else {
        keychain->complete(rt::Value::null());
    }
    return keychain->chain([params] { return BrimSDKRequest::call("/client/device/init", params, "POST", 0); })
        ->map([this](const rt::Value& reply) {
            if (reply.isObject()) {
                Store::processMultipleModelsWithData(reply, "apps", [](const rt::Value& entry) -> BrimModelPtr {
                    return Brim::appService().processAppData(entry, true);
                });
                rt::Value accounts = reply.get("accounts");
                auto each = [this](const rt::Value& entry) { processPotentialAccountData(entry); };
                // Accounts are taken from a list or from an object's values, whose keys are
                // ignored. A present member of another kind, null included, is skipped with a
                // warning, and the call still succeeds.
                if (accounts.isArray()) {
                    for (const auto& entry : accounts.asArray()->items)
                        each(entry);
                } else if (accounts.isObject()) {
                    for (const auto& [key, entry] : accounts.asObject()->entries())
                        each(entry);
                } else if (reply.hasOwn("accounts")) {
                    BrimLogger::warn("LoginService", "skipped \"accounts\" of the device's accounts: not a list");
                }
            }
            // Queued signals are released only after all the apps and accounts are in the store.
            Brim::signalQueue().releaseSignalDispatchQueue();
            rt::Value list = rt::Value::newArray();
            // The result is read back from the store, so it also holds the keychain's account and
            // those known from earlier, the latest connection first.
            for (const auto& account : getCachedPotentialAccounts(true))
                list.asArray()->items.push_back(rt::Value(account));
            return list;
        });
}

LoginService::PotentialAccounts LoginService::getCachedPotentialAccounts(bool sortByTime) const
{
    // Sorting works on this local list of pointers.
    PotentialAccounts accounts = ModelVectors::held<BrimPotentialAccount>();
    if (sortByTime)
        sortByLastConnectionTime(accounts);
    return accounts;
}

void LoginService::sortByLastConnectionTime(PotentialAccounts& accounts)
{
    // A time that is not a number has no place among the others: such accounts follow, in the
    // order they came.
    std::stable_sort(accounts.begin(), accounts.end(), [](const PotentialAccountPtr& a, const PotentialAccountPtr& b) {
        const double ta = a->lastConnectionTime();
        const double tb = b->lastConnectionTime();
        // Every comparison with NaN is false, which would make it equal to all other times and
        // break the ordering the sort requires. With this test NaN, 5, 9 becomes 9, 5, NaN.
        if (std::isnan(ta) || std::isnan(tb))
            return !std::isnan(ta) && std::isnan(tb);
        return ta > tb;
    });
}

// Creates or updates the potential account of one entry, from the keychain or from the platform.
// Only the user id is required; an absent member, or one of the wrong kind, leaves the field as it
// was, so the two sources can complete each other.
LoginService::PotentialAccountPtr LoginService::processPotentialAccountData(const rt::Value& acctData)
{
    if (!acctData.isObject() || !acctData.hasOwn("userId"))
        return nullptr;
    rt::Value idValue = acctData.get("userId");
    if (!(idValue.isString() || idValue.isNumber()) || idValue.toString().empty()) {
        BrimLogger::warn("LoginService", "skipped an account entry: its user id is not a text");
        return nullptr;
    }
    // The text form is the store's key, so 42 and "42" name the same account.
    const std::string id = idValue.toString();
    Store& store = Store::instance();
    auto account = store.getModel<BrimPotentialAccount>(id);
    if (!account) {
        account = std::make_shared<BrimPotentialAccount>(id);
        store.updateModel(account, false, false);
    }
    auto text = [&](const char* member, const char* field) {
        std::optional<rt::Value> value;
        if (!textMember(acctData, member, value)) {
            BrimLogger::warn("LoginService", std::string("skipped \"") + member + "\" of an account: not a text");
            return;
        }
        // Tests whether the member was there, not whether it is null: a null is written.
        if (value)
            account->changeProperty(field, *value);
    };
    text("username", "_username");
    text("firstName", "_firstName");
    text("lastName", "_lastName");
    text("pictureUrl", "_pictureURL");
    text("facebookId", "_facebookId");
    text("email", "_email");
    if (acctData.hasOwn("lastConnectionTime")) {
        rt::Value time = acctData.get("lastConnectionTime");
        if (time.isNumber())
            account->changeProperty("_lastConnectionTime", time);
        else
            BrimLogger::warn("LoginService", "skipped \"lastConnectionTime\" of an account: not a number");
    }
    // Null means absent or not a list, and the caller then leaves the field alone. An empty list
    // is returned as such and empties the field.
    auto list = [&](const char* member) -> std::shared_ptr<rt::Array> {
        if (!acctData.hasOwn(member))
            return nullptr;
        rt::Value value = acctData.get(member);
        if (!value.isArray()) {
            BrimLogger::warn("LoginService", std::string("skipped \"") + member + "\" of an account: not a list");
            return nullptr;
        }
        return value.asArray();
    };
    if (auto appIds = list("appIds")) {
        rt::Value apps = rt::Value::newArray();
        for (const auto& appId : appIds->items) {
            // An entry that is not a text is dropped without a warning, and the rest of the list
            // still counts.
            if (!appId.isString())
                continue;
            // Creates the app's model when needed, so the account refers to app models instead of
            // bare ids; ids that give no app are left out.
            if (auto app = Brim::appService().processAppData(rt::Value::object({{"appId", appId}}), true))
                apps.asArray()->items.push_back(rt::Value(app));
        }
        account->changeIterableProperty("_apps", apps, false);
    }
    if (auto methods = list("loginMethods")) {
        rt::Value names = rt::Value::newArray();
        for (const auto& name : methods->items) {
            if (name.isString())
                names.asArray()->items.push_back(name);
        }
        // The new list replaces the old one as a whole; with ["email", 3] only "email" is kept.
        account->changeIterableProperty("_loginMethods", names, true);
    }
    text("authToken", "_authToken");
    text("authAppId", "_authAppId");
    // Stored once more after the fields are filled, again with dispatching off.
    store.updateModel(account, false, false);
    return account;
}

void LoginService::resetForTesting()
{
    ServiceSingleton<LoginService>::reset();
}

} // namespace brim
