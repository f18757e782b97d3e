#include "brimsdk/services/AccountService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/anes/ISingleSignOn.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimEditableProfile.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/BrimURLRequest.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ReplyAndCustomData.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "brimsdk/utils/BrimTools.h"
#include "brimsdk/utils/BrimUtils.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"

#include <algorithm>

namespace brim {

namespace {

rt::Value text(const std::optional<std::string>& s)
{
    return s ? rt::Value(*s) : rt::Value::null();
}

bool initializationComplete()
{
    try {
        return Brim::initialize()->isComplete();
    } catch (const std::exception&) {
        return false;
    }
}

// A copy of a parameter object: the request layer adds its common members to the object it gets.
rt::Value copyOf(const rt::Value& params)
{
    rt::Value copy = rt::Value::newObject();
    if (params.isObject()) {
        for (const auto& [name, value] : params.asObject()->entries())
            copy.set(name, value);
    }
    return copy;
}

template<typename T> brimble::FuturePtr<T> failedWith(const char* code)
{
    return brimble::Future<T>::failed(rt::Value(code));
}

bool isLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isNameChar(char c)
{
    return isLowerLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Characters, not bytes, of a UTF-8 text.
std::size_t characterCount(std::string_view s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

AccountService::AccountService(TrackingService& trackingService)
    : addedMe(Store::instance().added(BrimMe::staticClassInfo()))
    , updatedMe(Store::instance().updated(BrimMe::staticClassInfo()))
    , changedMe(Store::instance().changed(BrimMe::staticClassInfo()))
    , addedReminder(Store::instance().added(BrimReminder::staticClassInfo()))
    , updatedReminder(Store::instance().updated(BrimReminder::staticClassInfo()))
    , removedReminder(Store::instance().removed(BrimReminder::staticClassInfo()))
    , changedReminder(Store::instance().changed(BrimReminder::staticClassInfo()))
    , processNotifSettings(std::make_shared<brimble::Signal<rt::Value>>())
    , validatedEmail(std::make_shared<brimble::Signal<std::shared_ptr<BrimAccount>>>())
    , _trackingService(trackingService)
{
    validatedEmail->add([](const std::shared_ptr<BrimAccount>& account) {
        if (!account)
            return;
        auto addresses = account->emails();
        for (const auto& reminder :
            Brim::accountService().getCachedRemindersOfType(std::string(BrimReminder::TYPE_EMAIL))) {
            bool confirmed
                = addresses && std::any_of(addresses->items.begin(), addresses->items.end(), [&](const rt::Value& a) {
                      return a.isString() && reminder->content() && a.asString() == *reminder->content();
                  });
            if (confirmed)
                Store::instance().removeModel(reminder);
        }
    });
}

AccountService::MePtr AccountService::loadMeData()
{
    rt::Value meData = Brim::storage().loadObject(ME_DATA_FILE);
    if (!meData.isObject())
        return nullptr;
    if (auto token = CredentialStore::signedInToken(meData))
        meData.set("authToken", rt::Value(*token));
    else if (meData.hasOwn("authToken"))
        meData.asObject()->remove("authToken");
    return processMeData(meData, false);
}

namespace {

// The keychain's session when this application wrote it: its user and token.
std::optional<std::pair<std::string, std::string>> ownKeychainSession(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!parsed.isObject())
        return std::nullopt;
    rt::Value id = parsed.get("userId");
    rt::Value token = parsed.get("authToken");
    rt::Value app = parsed.get("authAppId");
    if (!(id.isString() || id.isNumber()) || id.toString().empty() || !token.isString() || token.asString().empty()
        || !app.isString() || app.asString() != Brim::appId())
        return std::nullopt;
    return std::make_pair(id.toString(), token.asString());
}

// Moves the cached user file out of the way for its rebuilt successor, kept for a look.
void setAsideCachedRecord(IStorageManager& storage, const std::string& why)
{
    rt::File file = storage.resolvePath(AccountService::ME_DATA_FILE);
    if (auto aside = file.setAside())
        BrimLogger::error(
            "AccountService", "the cached user file " + file.name() + " " + why + ": set aside as " + aside->name());
    else
        BrimLogger::error(
            "AccountService", "the cached user file " + file.name() + " " + why + " and could not be set aside");
}

ISingleSignOn* keychain()
{
    try {
        auto sso = Brim::anes().singleSignOn();
        return sso && sso->isSupported() ? sso.get() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

brimble::FuturePtr<AccountService::MePtr> AccountService::restoreMe()
{
    IStorageManager& storage = Brim::storage();
    const bool present = storage.exists(ME_DATA_FILE);
    rt::Value record = storage.loadObject(ME_DATA_FILE);
    bool damaged = false;
    if (present && !UserService::userIdOf(record)) {
        // Kept for a look under another name; its place is free for the rebuilt record.
        damaged = true;
        record = rt::Value::null();
        setAsideCachedRecord(storage, "is unreadable");
    }
    std::optional<std::string> token = CredentialStore::signedInToken(record);
    // One player's record beside another's token would ask the platform for the one while the
    // token acts as the other: the token's user wins, and the record is rebuilt for it.
    auto tokenUser = token ? CredentialStore::signedInTokenUser() : std::nullopt;
    auto recordUser = UserService::userIdOf(record);
    if (tokenUser && recordUser && *tokenUser != *recordUser) {
        damaged = true;
        record = rt::Value::null();
        setAsideCachedRecord(
            storage, "holds user " + *recordUser + " while the stored token is user " + *tokenUser + "'s");
    }

    // A record with its token is the usual start; a token without a readable record is rebuilt.
    std::weak_ptr<int> alive = _alive;
    auto finish = [this, alive, record](const std::optional<std::string>& held) -> brimble::FuturePtr<MePtr> {
        if (alive.expired())
            return brimble::Future<MePtr>::completed(nullptr);
        if (!record.isObject()) {
            if (held)
                return rebuildMe(*held);
            return brimble::Future<MePtr>::completed(nullptr);
        }
        if (held)
            record.set("authToken", rt::Value(*held));
        else if (record.hasOwn("authToken"))
            record.asObject()->remove("authToken");
        // The keychain is shared with the maker's other apps: it is written once the server has
        // shown whose the token is (the client init's own user), never from these local files.
        return brimble::Future<MePtr>::completed(processMeData(record, false, false));
    };
    if (token || (!record.isObject() && !damaged))
        return finish(token);

    // The credential store lost the token (or the record is gone with it): the keychain holds this
    // application's session beside it. Asked before the record is processed, which writes the
    // keychain again.
    ISingleSignOn* sso = keychain();
    if (!sso)
        return finish(std::nullopt);
    auto restored = brimble::TriggerFuture<MePtr>::create();
    std::string recordId = UserService::userIdOf(record).value_or(std::string());
    sso->getLoginCredentials([restored, finish, recordId](const std::optional<std::string>& text) {
        std::optional<std::string> recovered;
        auto session = ownKeychainSession(text);
        if (session && (recordId.empty() || session->first == recordId)) {
            recovered = session->second;
            CredentialStore::instance().storeSignedIn(session->first, *recovered);
            BrimLogger::warn("AccountService", "the stored token was lost: the keychain's session is taken back");
        } else if (!recordId.empty()) {
            BrimLogger::error(
                "AccountService", "the stored token was lost and the keychain holds no session of this user");
        }
        restored->bind(finish(recovered));
    });
    return restored;
}

brimble::FuturePtr<AccountService::MePtr> AccountService::rebuildMe(const std::string& token)
{
    rt::Value params = rt::Value::object({{"appId", rt::Value(Brim::appId())}, {"authToken", rt::Value(token)}});
    Brim::tools().applyDeviceIDs(params);
    auto rebuilt = brimble::TriggerFuture<MePtr>::create();
    std::weak_ptr<int> alive = _alive;
    BrimSDKRequest::callWhileConfiguring("/user/account/authenticate", params, "POST", 0)
        ->onResult([this, alive, rebuilt](const brimble::Either<brimble::Failure, rt::Value>& reply) {
            MePtr me;
            if (!alive.expired() && reply.isRight() && reply.right().isObject())
                me = processMeData(reply.right(), false);
            if (me) {
                BrimLogger::info("AccountService", "the signed-in user's record is rebuilt from the server");
            } else {
                // The token stays: a later start asks again.
                BrimLogger::error("AccountService",
                    "the signed-in user's record could not be rebuilt: "
                        + (reply.isLeft() ? reply.left().value().toString() : std::string("the reply holds no user")));
            }
            rebuilt->complete(me);
        });
    return rebuilt;
}

AccountService::MePtr AccountService::processMeData(const rt::Value& meData, bool dispatch, bool fromServer)
{
    auto id = UserService::userIdOf(meData);
    if (!id)
        return nullptr;
    Store& store = Store::instance();
    auto me = store.getModel<BrimMe>(*id);
    if (!me) {
        me = std::make_shared<BrimMe>(*id);
        store.updateModel(me, false, true);
    }
    me->changeProperty("_account", rt::Value(processAccountData(meData, false)));
    me->changeProperty("_profile", rt::Value(Brim::userService().processProfileData(meData)));
    if (meData.hasOwn("vip")) {
        rt::Value vip = meData.get("vip");
        if (vip.isObject())
            me->changeProperty("_vip", rt::Value(processVipData(vip, me, false)));
        else
            BrimLogger::warn("AccountService", "skipped \"vip\" of the signed-in user: not an object");
    }
    if (meData.hasOwn("data"))
        me->changeDynamicProperty("_data", meData.get("data"));
    if (meData.hasOwn("isAnonymous"))
        me->changeProperty("_isAnonymous", meData.get("isAnonymous"));
    if (me->state() != BrimModel::STATE_IDLE)
        writeMeData(me, fromServer);
    if (fromServer)
        saveLoginCredentials(me);
    store.updateModel(me, dispatch, true);
    return me;
}

AccountService::MePtr AccountService::adoptTokenHolder(const rt::Value& reply)
{
    MePtr current = Brim::meID() ? Brim::me() : nullptr;
    rt::Value users = reply.isObject() ? reply.get("users") : rt::Value::null();
    if (!current || !users.isObject())
        return nullptr;
    for (const auto& [key, entry] : users.asObject()->entries()) {
        if (!entry.isObject() || !entry.hasOwn("emails"))
            continue;
        rt::Value own = copyOf(entry);
        if (!own.hasOwn("userId") && !own.hasOwn("id"))
            own.set("id", rt::Value(key));
        auto id = UserService::userIdOf(own);
        auto token = current->account() ? current->account()->authToken() : std::nullopt;
        if (!id || !token || token->empty())
            return nullptr;
        if (*id == current->id()) {
            // Confirmed: the credential file says so from now on, for the next start's files.
            CredentialStore::instance().storeSignedIn(*id, *token);
            return nullptr;
        }
        setAsideCachedRecord(Brim::storage(),
            "holds user " + current->id() + " while the session token is user " + *id + "'s, who is signed in");
        // The other user's records go: nothing may be asked or written for that user with this token.
        Store& store = Store::instance();
        if (auto account = current->account())
            store.removeModel(account);
        store.removeModel(current);
        own.set("authToken", rt::Value(*token));
        MePtr adopted = processMeData(own, false);
        if (adopted)
            Brim::setMeID(adopted->id());
        return adopted;
    }
    return nullptr;
}

void AccountService::saveLoginCredentials(const MePtr& me)
{
    try {
        auto sso = Brim::anes().singleSignOn();
        if (!sso)
            return;
        // Without a token the text would sign nobody in, and would erase the sign-on another of
        // the maker's apps left there.
        auto token = me->account() ? me->account()->authToken() : std::nullopt;
        if (!token || token->empty())
            return;
        rt::Value credentials = rt::Value::object({{"userId", rt::Value(me->id())},
            {"authToken", text(me->account() ? me->account()->authToken() : std::nullopt)},
            {"authAppId", rt::Value(Brim::appId())}, {"lastConnectionTime", rt::Value(rt::now())}});
        sso->setLoginCredentials(rt::JSON::stringify(credentials));
    } catch (const std::exception&) {
        BrimLogger::error("error attempting to save login credentials");
    }
}

std::shared_ptr<BrimAccount> AccountService::processAccountData(const rt::Value& acctData, bool dispatch)
{
    auto id = UserService::userIdOf(acctData);
    if (!id)
        return nullptr;
    Store& store = Store::instance();
    auto account = store.getModel<BrimAccount>(*id);
    if (!account) {
        account = std::make_shared<BrimAccount>(*id);
        store.updateModel(account, false, true);
    }
    auto list = [&](const char* member) {
        rt::Value value = acctData.get(member);
        if (value.isArray())
            return true;
        BrimLogger::warn("AccountService", std::string("skipped \"") + member + "\" of the account: not a list");
        return false;
    };
    if (acctData.hasOwn("authToken")) {
        rt::Value token = acctData.get("authToken");
        if (account->changeProperty("_authToken", token)) {
            try {
                AppService::instance().processAppData(
                    rt::Value::object({{"id", rt::Value(Brim::appId())}, {"authToken", token}}), true);
            } catch (const std::exception&) {
                // Without a configured application there is no current app to update.
            }
        }
    }
    if (acctData.hasOwn("emails") && list("emails")) {
        if (account->changeIterableProperty("_emails", acctData.get("emails"), true) && initializationComplete())
            BrimSignalQueue::instance().queueSignalWithValue(validatedEmail, rt::Value(account));
    }
    if (acctData.hasOwn("phoneNumbers") && list("phoneNumbers"))
        account->changeIterableProperty("_phoneNumbers", acctData.get("phoneNumbers"), true);
    static constexpr std::pair<const char*, const char*> MEMBERS[] = {{"canEditUsername", "_canEditUserName"},
        {"isNewAppUser", "_isNewAppUser"}, {"locale", "_locale"}, {"hasPushEnabled", "_hasPushEnabled"}};
    for (const auto& [member, field] : MEMBERS) {
        if (acctData.hasOwn(member))
            account->changeProperty(field, acctData.get(member));
    }
    if (acctData.hasOwn("notifSettings"))
        processNotifSettings->dispatch(acctData.get("notifSettings"));
    if (acctData.hasOwn("privacySettings")) {
        rt::Value settings = acctData.get("privacySettings");
        if (settings.isObject()) {
            for (const auto& [name, value] : settings.asObject()->entries()) {
                // Only the flags: any other name would reach another field of the account.
                if (std::find(BrimAccount::SETTING_FLAGS.begin(), BrimAccount::SETTING_FLAGS.end(), name)
                    == BrimAccount::SETTING_FLAGS.end()) {
                    BrimLogger::warn("AccountService", "skipped the unknown privacy setting \"" + name.str() + "\"");
                    continue;
                }
                account->changeProperty("_" + name.str(), value);
            }
        } else {
            BrimLogger::warn("AccountService", "skipped \"privacySettings\": not an object");
        }
    }
    store.updateModel(account, dispatch, true);
    return account;
}

std::shared_ptr<BrimVip> AccountService::processVipData(const rt::Value& vipData, const MePtr& parent, bool dispatch)
{
    if (!parent)
        return nullptr;
    Store& store = Store::instance();
    auto vip = store.getModel<BrimVip>(parent->id());
    if (!vip) {
        vip = std::make_shared<BrimVip>(parent->id());
        store.updateModel(vip, false, true);
    }
    if (vipData.hasOwn("isActive"))
        vip->changeProperty("_isActive", vipData.get("isActive"));
    if (vipData.hasOwn("endDate"))
        vip->changeProperty("_endDate", vipData.get("endDate"));
    store.updateModel(vip, dispatch, true);
    return vip;
}

std::shared_ptr<BrimReminder> AccountService::processReminderData(const rt::Value& remData)
{
    if (!remData.isObject() || !remData.hasOwn("content"))
        return nullptr;
    rt::Value content = remData.get("content");
    if (content.isNullish())
        return nullptr;
    Store& store = Store::instance();
    auto reminder = store.getModel<BrimReminder>(content.toString());
    if (!reminder) {
        reminder = std::make_shared<BrimReminder>(content.toString());
        store.updateModel(reminder, false, true);
    }
    reminder->changeProperty("_content", content);
    for (const char* member : {"type", "deadline", "error"}) {
        if (remData.hasOwn(member))
            reminder->changeProperty(std::string("_") + member, remData.get(member));
    }
    store.updateModel(reminder, false, true);
    return reminder;
}

void AccountService::saveMeData(const MePtr& me)
{
    writeMeData(me, true);
}

void AccountService::writeMeData(const MePtr& me, bool tokenIsTheUsers)
{
    try {
        const auto& profile = me->profile();
        const auto& account = me->account();
        rt::Value data = rt::Value::newObject();
        data.set("userId", rt::Value(me->id()));
        data.set("username", text(profile ? profile->userName() : std::nullopt));
        data.set("facebookId", text(profile ? profile->facebookID() : std::nullopt));
        data.set("pictureUrl", text(profile ? profile->pictureURL() : std::nullopt));
        data.set("firstName", text(profile ? profile->firstName() : std::nullopt));
        data.set("lastName", text(profile ? profile->lastName() : std::nullopt));
        data.set("phoneNumbers", account ? rt::Value(account->phoneNumbers()) : rt::Value::null());
        data.set("emails", account ? rt::Value(account->emails()) : rt::Value::null());
        // The token first: a cached file without it must never stand beside no stored token.
        if (account && account->authToken() && !account->authToken()->empty()) {
            if (tokenIsTheUsers)
                CredentialStore::instance().storeSignedIn(me->id(), *account->authToken());
            else
                CredentialStore::instance().store(CredentialStore::AUTH_TOKEN, *account->authToken());
        }
        Brim::storage().storeObject(ME_DATA_FILE, data);
    } catch (const std::exception& e) {
        BrimLogger::error("failed to save base me data", e);
    }
}

void AccountService::purgeMeData()
{
    // The token first: a token without a cached file is a record to rebuild, never a logout.
    CredentialStore::instance().removeSignedIn();
    Brim::storage().remove(ME_DATA_FILE);
}

brimble::FuturePtr<AccountService::MePtr> AccountService::getMe(bool getCustomData)
{
    MePtr me = Brim::meID() ? Brim::me() : nullptr;
    if (!me) {
        BrimLogger::error("cannot get me without being logged in");
        return brimble::Future<MePtr>::failed();
    }
    if (me->id().empty())
        return failedWith<MePtr>("INVALID_USER_ID");
    auto request = BrimSDKRequest::call(UserService::userPath(me->id(), "get"), rt::Value::null(), "POST", 0);
    request->onSuccess([this](const rt::Value& reply) { processMeData(reply, false); });
    auto custom = getCustomData ? Store::instance().getCustomModels(
                      BrimMe::staticClassInfo(), rt::Value::array({rt::Value(me->id())}), std::string("user"), false)
                                : brimble::Future<Store::ModelList>::completed({});
    return afterReplyAndCustomData<MePtr>(request, custom, [me] { return me; });
}

AccountService::ReminderList AccountService::getCachedReminders() const
{
    return ModelVectors::held<BrimReminder>();
}

AccountService::ReminderList AccountService::getCachedRemindersOfType(const std::optional<std::string>& type) const
{
    ReminderList out;
    for (const auto& reminder : getCachedReminders()) {
        if (!type || reminder->type() == type)
            out.push_back(reminder);
    }
    return out;
}

brimble::FuturePtr<AccountService::MePtr> AccountService::updateMeProfile(const BrimEditableProfile& profile)
{
    MePtr me = Brim::meID() ? Brim::me() : nullptr;
    if (!me || me->id().empty())
        return failedWith<MePtr>("INVALID_USER_ID");
    auto request = BrimSDKRequest::call(UserService::userPath(me->id(), "update"), copyOf(profile.updateMap()));
    auto result = brimble::TriggerFuture<MePtr>::create();
    request->onResult([this, request, result](const brimble::Either<brimble::Failure, rt::Value>& r) {
        if (r.isLeft()) {
            result->fail(r.left());
            return;
        }
        MePtr updated = processMeData(r.right().get("user"), true);
        if (updated)
            result->complete(updated);
        else
            result->fail(rt::Value("INVALID_USER_DATA"));
    });
    return result;
}

brimble::FuturePtr<rt::Value> AccountService::updatePassword(const std::string& password)
{
    return BrimSDKRequest::call("/user/account/password/update",
        rt::Value::object({{"newPasswordHash", rt::Value(Brim::passwordUtils().hash(password))}}), "POST", 0);
}

std::string AccountService::validateUsername(std::string_view username, bool forMe)
{
    if (username.empty())
        return "noFeedback";
    if (forMe && username.starts_with("brim_")) {
        auto meId = Brim::meID();
        if (!meId || username != "brim_" + *meId)
            return "usernameBrim_ReservedError";
    }
    const std::size_t length = characterCount(username);
    bool wellFormed = isLowerLetter(username.front()) && length >= 2 && length <= 25
        && std::all_of(username.begin() + 1, username.end(), isNameChar);
    if (wellFormed)
        return "success";
    if (!isLowerLetter(username.front()))
        return "usernameFirstCharacterError";
    if (length < 2)
        return "usernameTooShort";
    if (length > 25)
        return "usernameTooLong";
    return "usernameDefaultFormatError";
}

brimble::FuturePtr<rt::Value> AccountService::validateUsernameAndCheckAvailability(const std::string& username)
{
    std::string r = validateUsername(username, true);
    if (r != "success")
        return brimble::Future<rt::Value>::failed(rt::Value(r));
    MePtr me = Brim::meID() ? Brim::me() : nullptr;
    if (me && me->profile() && me->profile()->userName() == username)
        return brimble::Future<rt::Value>::completed(rt::Value("success"));
    return BrimSDKRequest::call("/user/username/check", rt::Value::object({{"username", rt::Value(username)}}));
}

brimble::FuturePtr<rt::Value> AccountService::validateEmail(const std::string& email, bool checkAvail)
{
    if (email.empty())
        return failedWith<rt::Value>("noFeedback");
    if (!BrimUtils::static_isValidEmailAddress(email))
        return failedWith<rt::Value>("INVALID_EMAIL");
    if (!checkAvail)
        return brimble::Future<rt::Value>::completed(rt::Value("success"));
    return BrimSDKRequest::call("/user/email/check", rt::Value::object({{"email", rt::Value(email)}}));
}

void AccountService::replaceReminders(const rt::Value& reply)
{
    Store::ModelList kept;
    Store::processMultipleModelsWithData(
        reply, "pendingReminders", [this](const rt::Value& entry) { return processReminderData(entry); }, &kept);
    Store::instance().sync(BrimReminder::staticClassInfo(), &kept);
    BrimSignalQueue::instance().releaseSignalDispatchQueue();
}

brimble::FuturePtr<rt::Value> AccountService::pairEmail(const std::string& email)
{
    auto request = BrimSDKRequest::call("/user/account/pairing/add", rt::Value::object({{"email", rt::Value(email)}}));
    return request->map([this](const rt::Value& reply) {
        replaceReminders(reply);
        return rt::Value::null();
    });
}

brimble::FuturePtr<AccountService::MePtr> AccountService::pairFacebook()
{
    auto result = brimble::TriggerFuture<MePtr>::create();
    auto facebook = Brim::anes().facebook();
    if (!facebook) {
        result->fail(rt::Value("NO_FACEBOOK"));
        return result;
    }
    std::weak_ptr<IFacebook> weakFacebook = facebook;
    facebook->pairWithFacebook(
        [this, weakFacebook, result] {
            auto fb = weakFacebook.lock();
            if (!fb) {
                result->fail(rt::Value("NO_FACEBOOK"));
                return;
            }
            std::string token = fb->getAccessToken().value_or("");
            auto userInfo = brimble::TriggerFuture<rt::Value>::create();
            fb->getMyUserInfo([userInfo](const rt::Value& info) { userInfo->complete(info); });
            auto request
                = BrimSDKRequest::call("/user/account/pairing/add", rt::Value::object({{"fbToken", rt::Value(token)}}));
            request->onResult([this, request, userInfo, result](const brimble::Either<brimble::Failure, rt::Value>& r) {
                if (r.isLeft()) {
                    result->fail(r.left());
                    return;
                }
                rt::Value reply = r.right();
                userInfo->onSuccess([this, reply, result](const rt::Value& info) {
                    MePtr me = Brim::meID() ? Brim::me() : nullptr;
                    if (me && me->profile()) {
                        rt::Value fbId = info.isReferenceType() ? info.get("id") : rt::Value();
                        if (fbId.isNullish())
                            BrimLogger::warn(
                                "AccountService", "the social-network user data has no id; the profile keeps its own");
                        else
                            me->profile()->changeProperty("_facebookID", fbId);
                        Store::instance().updateModel(me->profile(), false, true);
                        Store::instance().updateModel(me, false, true);
                    }
                    replaceReminders(reply);
                    result->complete(me);
                });
            });
        },
        [result] { result->fail(rt::Value("CANCELLED_BY_USER")); },
        [result](const std::string& error) { result->fail(rt::Value(error)); });
    return result;
}

} // namespace brim
