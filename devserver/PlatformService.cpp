#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Clock.h"
#include "Database.h"
#include "Devices.h"
#include "GameEndpoints.h"
#include "Live.h"
#include "Mailbox.h"
#include "PlatformChats.h"
#include "PlatformContacts.h"
#include "PlatformGames.h"
#include "Realtime.h"
#include "Reply.h"
#include "Service.h"
#include "Services.h"
#include "SocialNetwork.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>

namespace devserver {

namespace {

std::optional<std::string> usernameRuleError(const std::string& username, const std::string& callerId);

using json = nlohmann::ordered_json;

constexpr const char* API_VERSION = "1.3.0";
// The longest tracking event name taken: the analytics SDK's bound for its own event names.
constexpr size_t MAX_EVENT_NAME_BYTES = 255;

// A failed platform call: the platform answers errors as 200 with the code in "error".
json apiError(const std::string& code)
{
    return json {{"error", code}};
}

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A call refused with this error code (an unknown token, ...).
struct Refused {
    std::string code;
};

using ApiHandler = std::function<json(Call&)>;

// The platform API envelope: POST to "/api" + path with form fields, "apiVersion" "1.3.0" in
// every call, a JSON reply; refusals and bad parameters are error replies, not HTTP errors.
void addApi(Service& service, const std::string& path, ApiHandler handler)
{
    service.routes().add("POST", "/api" + path, [handler = std::move(handler)](Call& call) {
        auto version = formValue(call.form, "apiVersion");
        if (!version || *version != API_VERSION)
            return Reply::json(apiError("DEPRECATED_API_VERSION"));
        try {
            return Reply::json(handler(call));
        } catch (const Refused& refused) {
            return Reply::json(apiError(refused.code));
        } catch (const BadInput&) {
            return Reply::json(apiError("INVALID_INPUT"));
        } catch (const json::exception&) {
            return Reply::json(apiError("INVALID_INPUT"));
        }
    });
}

// A form field holding JSON text (nested parameters travel so); it must be an object.
json jsonField(const Call& call, std::string_view name)
{
    auto text = formValue(call.form, name);
    if (!text)
        throw BadInput("missing field");
    json value = json::parse(*text);
    if (!value.is_object())
        throw BadInput("not an object");
    return value;
}

std::string idText(const json& id)
{
    if (id.is_string())
        return id.get<std::string>();
    if (id.is_number_integer() || id.is_number_unsigned())
        return id.dump();
    throw BadInput("bad id");
}

void ensureModels(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS platform_models (field TEXT NOT NULL, id TEXT NOT NULL, "
            "data TEXT NOT NULL, PRIMARY KEY (field, id))");
}

json storedModel(Database& db, const std::string& field, const std::string& id)
{
    auto rows = db.query("SELECT data FROM platform_models WHERE field = ? AND id = ?", json::array({field, id}));
    if (rows.empty())
        return json::object();
    json data = json::parse(rows.front()["data"].get<std::string>(), nullptr, false);
    return data.is_object() ? data : json::object();
}

// "batch": {field: [ids]} gives {"update": {field: {id: fields}}}, unknown ids as empty objects.
json modelsGet(Call& call)
{
    json batch = jsonField(call, "batch");
    Database& db = call.app.database();
    ensureModels(db);
    json update = json::object();
    for (auto& [field, ids] : batch.items()) {
        if (!ids.is_array())
            throw BadInput("ids must be a list");
        json byId = json::object();
        for (const auto& id : ids) {
            std::string key = idText(id);
            byId[key] = storedModel(db, field, key);
        }
        update[field] = std::move(byId);
    }
    return json {{"update", std::move(update)}};
}

// "update": {field: {id: {"data": fields}}} merges the fields into what is stored and answers
// the models as they now are, in the same shape as "/models/get".
json modelsSet(Call& call)
{
    json request = jsonField(call, "update");
    Database& db = call.app.database();
    ensureModels(db);
    json update = json::object();
    for (auto& [field, models] : request.items()) {
        if (!models.is_object())
            throw BadInput("models must be an object");
        json byId = json::object();
        for (auto& [id, entry] : models.items()) {
            if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_object())
                throw BadInput("entry needs data");
            json stored = storedModel(db, field, id);
            for (auto& [key, value] : entry["data"].items())
                stored[key] = value;
            db.run("INSERT INTO platform_models (field, id, data) VALUES (?, ?, ?) "
                   "ON CONFLICT (field, id) DO UPDATE SET data = excluded.data",
                json::array({field, id, dumpJson(stored)}));
            byId[id] = std::move(stored);
        }
        update[field] = std::move(byId);
    }
    return json {{"update", std::move(update)}};
}

// The requested kinds: the JSON text of a list of names; none when absent.
std::vector<std::string> requestedFields(const Call& call)
{
    std::vector<std::string> fields;
    auto text = formValue(call.form, "fields");
    if (!text)
        return fields;
    json value = json::parse(*text);
    if (!value.is_array())
        throw BadInput("fields must be a list");
    for (const auto& item : value) {
        if (!item.is_string())
            throw BadInput("fields must be names");
        fields.push_back(item.get<std::string>());
    }
    return fields;
}

// Any user as the platform shows it to others.
json userObject(const Accounts::User& account)
{
    json user;
    user["userId"] = account.id;
    for (const char* member : {"username", "firstName", "lastName", "pictureUrl", "facebookId", "gender", "birthdate",
             "location", "description"}) {
        if (account.profile.contains(member))
            user[member] = account.profile[member];
    }
    user["appIds"] = json::array({"Brimble", "Grandwell"});
    // VIP time comes from the game server's rewards ("vipEndDate", seconds).
    int64_t vipEnd = account.profile.contains("vipEndDate") && account.profile["vipEndDate"].is_number_integer()
        ? account.profile["vipEndDate"].get<int64_t>()
        : 0;
    if (vipEnd > 0)
        user["vip"] = json {{"isActive", vipEnd > nowSeconds()}, {"endDate", std::to_string(vipEnd)}};
    else
        user["vip"] = json {{"isActive", false}};
    return user;
}

constexpr const char* PRIVACY_FLAGS[] = {"contactRequestEmail", "contactRequestNotif", "newFriendEmail",
    "newFriendNotif", "newGroupMessageNotif", "newMessageNotif", "newVersionEmail", "newVersionNotif", "appearInSearch",
    "showBirthdate", "showGender", "showLocation", "showLastName"};

// The signed-in user's own record: the user object with the account, settings, VIP state, the
// app's data and the guest mark. The token is not in it: the client has it.
json meObject(const Accounts::User& account)
{
    json me = userObject(account);
    me["emails"] = account.emails;
    me["phoneNumbers"] = json::array();
    me["canEditUsername"] = account.canEditUsername;
    if (account.profile.contains("locale"))
        me["locale"] = account.profile["locale"];
    // The flags the account changed ("/user/account/update"), the others off.
    const json stored = account.profile.contains("privacySettings") && account.profile["privacySettings"].is_object()
        ? json(account.profile["privacySettings"])
        : json::object();
    json privacy = json::object();
    for (const char* flag : PRIVACY_FLAGS)
        privacy[flag] = stored.contains(flag) && stored[flag].is_boolean() ? stored[flag].get<bool>() : false;
    me["privacySettings"] = privacy;
    me["data"] = json::object();
    me["isAnonymous"] = account.profile.value("isAnonymous", false);
    return me;
}

json pendingReminders(const Accounts::User& account)
{
    json reminders = json::object();
    for (const auto& email : account.pendingEmails)
        reminders[email] = json {{"content", email}, {"type", "email"}};
    return reminders;
}

// The account of the call's token; an unknown or missing token is refused.
Accounts::User signedIn(Call& call)
{
    auto account = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    if (!account)
        throw Refused {"AUTHENTICATION_FAILED"};
    return *account;
}

std::string requiredText(const Call& call, std::string_view name)
{
    auto value = formValue(call.form, name);
    if (!value || value->empty())
        throw BadInput("missing field");
    return *value;
}

// The local form check of an address: a local part of the characters an address may hold
// unquoted, an at sign, a domain of labels joined by dots with at least one dot. Markup, quotes,
// blanks and control characters are refused: the address is shown and mailed to as it stands.
bool looksLikeEmail(const std::string& email)
{
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = email.rfind('.');
    if (dot == std::string::npos || dot <= at + 1 || dot + 1 >= email.size())
        return false;
    // Bytes past ASCII are the UTF-8 of international addresses.
    auto wide = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    // Not the ampersand, which would start a character reference where the address is shown.
    constexpr std::string_view LOCAL_MARKS = "!#$%'*+-/=?^_`{|}~.";
    for (size_t i = 0; i < at; ++i) {
        char c = email[i];
        if (!alnum(c) && !wide(c) && LOCAL_MARKS.find(c) == std::string_view::npos)
            return false;
    }
    for (size_t i = at + 1; i < email.size(); ++i) {
        char c = email[i];
        bool label = alnum(c) || wide(c) || c == '-';
        if (!label && !(c == '.' && email[i - 1] != '.' && email[i - 1] != '@'))
            return false;
    }
    return true;
}

// "/user/{id}/get" and "/user/{id}/update": the id is one path segment.
json userById(Call& call)
{
    const std::string prefix = "/api/user/";
    std::string rest = call.request.path.substr(prefix.size());
    auto slash = rest.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return apiError("INVALID_INPUT");
    std::string id = rest.substr(0, slash);
    std::string action = rest.substr(slash + 1);
    Accounts::User me = signedIn(call);
    Accounts accounts(call.app.database());
    if (action == "get") {
        if (id == me.id)
            return meObject(me);
        auto other = accounts.byId(id);
        if (!other)
            return apiError("USER_NOT_FOUND");
        return userObject(*other);
    }
    if (action == "report")
        return reportUser(call, me.id, id);
    if (action != "update")
        return apiError("INVALID_INPUT");
    if (id != me.id)
        return apiError("PERMISSION_DENIED");
    json profile = me.profile;
    if (auto username = formValue(call.form, "username")) {
        bool changes = !profile.contains("username") || profile["username"] != *username;
        if (changes) {
            if (!me.canEditUsername)
                return apiError("USERNAME_LOCKED");
            if (auto error = usernameRuleError(*username, me.id))
                return apiError(*error);
            auto holder = accounts.holderOfUsername(*username);
            if (holder && *holder != me.id)
                return apiError("ALREADY_TAKEN");
            profile["username"] = *username;
        }
    }
    for (const char* member : {"firstName", "lastName", "gender", "birthdate", "description", "location"}) {
        if (auto value = formValue(call.form, member))
            profile[member] = *value;
    }
    accounts.updateProfile(me.id, profile);
    me.profile = profile;
    return json {{"user", meObject(me)}};
}

// "/user/account/update": the account's settings; here its privacy flags ("privacySettings",
// the JSON text of an object of booleans, e.g. {"showLocation": true}), kept and sent back in the
// me object. A flag this platform does not have or a value that is no boolean is refused, and
// nothing changes.
json accountUpdate(Call& call)
{
    Accounts::User me = signedIn(call);
    json changes = jsonField(call, "privacySettings");
    json stored = me.profile.contains("privacySettings") && me.profile["privacySettings"].is_object()
        ? json(me.profile["privacySettings"])
        : json::object();
    for (const auto& item : changes.items()) {
        const std::string& flag = item.key();
        const json& value = item.value();
        bool listed
            = std::any_of(std::begin(PRIVACY_FLAGS), std::end(PRIVACY_FLAGS), [&](const char* f) { return flag == f; });
        if (!listed || !value.is_boolean())
            throw BadInput("bad privacy flag " + flag);
        stored[flag] = value;
    }
    me.profile["privacySettings"] = stored;
    Accounts(call.app.database()).updateProfile(me.id, me.profile);
    return json {{"user", meObject(me)}};
}

// "/user/get": the users of "userIds" (the JSON text of a list) that exist, keyed by id.
json usersGet(Call& call)
{
    Accounts::User me = signedIn(call);
    auto text = formValue(call.form, "userIds");
    json ids = text ? json::parse(*text) : json::array();
    if (!ids.is_array())
        throw BadInput("userIds must be a list");
    Accounts accounts(call.app.database());
    json users = json::object();
    for (const auto& id : ids) {
        std::string key = idText(id);
        if (key == me.id) {
            users[key] = meObject(me);
        } else if (auto other = accounts.byId(key)) {
            users[key] = userObject(*other);
        }
    }
    return json {{"users", users}};
}

json passwordUpdate(Call& call)
{
    Accounts::User me = signedIn(call);
    std::string hash = requiredText(call, "newPasswordHash");
    if (me.emails.empty())
        return apiError("REQUIRE_VERIFIED_EMAIL");
    Accounts(call.app.database()).setPassword(me.id, hash);
    return json {{"success", true}};
}

// The rules a user name must meet whichever client sends it: the game's own reserved prefix, the
// platform's prefix reserved to each account's default name, and the format. None when it passes.
std::optional<std::string> usernameRuleError(const std::string& username, const std::string& callerId)
{
    if (username.rfind("kiv_", 0) == 0)
        return "ALREADY_TAKEN";
    if (username.rfind("brim_", 0) == 0 && (callerId.empty() || username != "brim_" + callerId))
        return "usernameBrim_ReservedError";
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto allowed = [&](char c) { return lower(c) || (c >= '0' && c <= '9') || c == '_' || c == '.'; };
    bool formatOk = username.size() >= 2 && username.size() <= 25 && lower(username[0]);
    for (std::size_t i = 1; formatOk && i < username.size(); ++i)
        formatOk = allowed(username[i]);
    if (formatOk || username.rfind("brim_", 0) == 0)
        return std::nullopt;
    if (username.empty() || !lower(username[0]))
        return "usernameFirstCharacterError";
    if (username.size() < 2)
        return "usernameTooShort";
    if (username.size() >= 25)
        return "usernameTooLong";
    return "usernameDefaultFormatError";
}

json usernameCheck(Call& call)
{
    std::string username = requiredText(call, "username");
    auto caller = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    if (auto error = usernameRuleError(username, caller ? caller->id : std::string()))
        return apiError(*error);
    auto holder = Accounts(call.app.database()).holderOfUsername(username);
    if (holder && (!caller || *holder != caller->id))
        return apiError("ALREADY_TAKEN");
    return json {{"available", true}};
}

json emailCheck(Call& call)
{
    std::string email = requiredText(call, "email");
    if (!looksLikeEmail(email))
        return apiError("INVALID_EMAIL");
    auto caller = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    auto holder = Accounts(call.app.database()).holderOfEmail(email);
    if (holder) {
        json error = apiError("ALREADY_TAKEN");
        error["takenBySelf"] = caller && *holder == caller->id;
        return error;
    }
    return json {{"available", true}};
}

// "email" adds a pending address; "fbToken" links the social-network account of the token.
json pairingAdd(Call& call)
{
    Accounts::User me = signedIn(call);
    Accounts accounts(call.app.database());
    if (auto email = formValue(call.form, "email")) {
        if (!looksLikeEmail(*email))
            return apiError("INVALID_EMAIL");
        auto holder = accounts.holderOfEmail(*email);
        if (holder && *holder != me.id)
            return apiError("LINKED_TO_ANOTHER_ACCOUNT");
        bool known = std::find(me.emails.begin(), me.emails.end(), *email) != me.emails.end()
            || std::find(me.pendingEmails.begin(), me.pendingEmails.end(), *email) != me.pendingEmails.end();
        if (!known && me.emails.size() + me.pendingEmails.size() >= Accounts::MAX_EMAILS)
            return apiError("TOO_MANY_EMAILS");
        if (!known)
            accounts.addPendingEmail(me.id, *email);
    } else if (auto fbToken = formValue(call.form, "fbToken")) {
        auto facebookId = accounts.facebookIdOfToken(*fbToken);
        if (!facebookId)
            return apiError("INVALID_FB_TOKEN");
        accounts.setFacebookId(me.id, *facebookId);
    } else {
        throw BadInput("nothing to pair");
    }
    auto updated = accounts.byId(me.id);
    return json {{"pendingReminders", pendingReminders(updated ? *updated : me)}};
}

// The maker's family of apps; the game's own app is served by this service.
json apps(const Call& call, bool withActivity)
{
    auto app = [&](const char* id, const char* name, int pending) {
        json entry;
        entry["appName"] = name;
        entry["iconUrl"] = std::string("https://cdn.brimble.example/apps/") + id + "/icon.png";
        entry["installUrl"] = std::string("https://apps.brimble.example/install/") + id;
        if (withActivity)
            entry["nbPendingEvents"] = pending;
        return entry;
    };
    json all;
    all["Brimble"] = app("Brimble", "Brimble", 0);
    std::string own = call.app.service(call.service)->url();
    all["Brimble"]["host"] = own.substr(own.find("://") + 3);
    all["Flickory"] = app("Flickory", "Flickory", 2);
    all["Flickory"]["openUrls"] = json::array({"flickory://"});
    // The other apps' hosts are names of their own on this same service, which tells the app by
    // the host addressed.
    std::string port = own.substr(own.rfind(':'));
    all["Flickory"]["host"] = "flickory.apps.localhost" + port;
    all["Grandwell"] = app("Grandwell", "Natterly", 0);
    return all;
}

// The device of a call: the keys of its "deviceIds" (the JSON text of an object), none without.
std::vector<std::string> deviceKeys(const Call& call)
{
    auto text = formValue(call.form, "deviceIds");
    if (!text)
        return {};
    json ids = json::parse(*text, nullptr, false);
    if (!ids.is_object())
        throw BadInput("deviceIds must be an object");
    return Devices::keysOf(ids);
}

// The signed-in user's own record with the new token of a login or creation.
json loggedIn(Call& call, const std::string& userId, const std::string& appId, const std::string& method,
    std::vector<std::string> devices)
{
    Accounts accounts(call.app.database());
    std::string token = accounts.issueToken(userId, appId);
    Devices(call.app.database()).record(devices, userId, method, nowMilliseconds());
    auto account = accounts.byId(userId);
    if (!account)
        throw Refused {"USER_NOT_FOUND"};
    json me = meObject(*account);
    me["authToken"] = token;
    return me;
}

std::string appOf(const Call& call)
{
    return requiredText(call, "appId");
}

// "/user/account/authenticate": by e-mail and password hash, by a token of any app of the family,
// or by a social-network access token.
json authenticate(Call& call)
{
    Accounts accounts(call.app.database());
    const std::string appId = appOf(call);
    std::vector<std::string> devices = deviceKeys(call);
    if (auto email = formValue(call.form, "email")) {
        std::string hash = requiredText(call, "passwordHash");
        const int64_t now = nowMilliseconds();
        const int64_t window = static_cast<int64_t>(call.app.options().loginWindowSeconds) * 1000;
        // Failures dated after now were recorded before the clock was set back: they lie outside
        // the window, or a lock-out would outlast it by as much as the clock went back.
        if (accounts.loginFailuresBetween(*email, now - window, now) >= 5)
            return apiError("TOO_FREQUENT_ATTEMPTS");
        auto holder = accounts.holderOfEmail(*email);
        if (!holder) {
            if (accounts.holderOfPendingEmail(*email))
                return apiError("REQUIRE_VERIFIED_EMAIL");
            return apiError("USER_NOT_FOUND");
        }
        if (!accounts.checkPassword(*holder, hash)) {
            accounts.recordLoginFailure(*email, now);
            return apiError("INVALID_PASSWORD");
        }
        accounts.clearLoginFailures(*email);
        return loggedIn(call, *holder, appId, "email", devices);
    }
    if (auto token = formValue(call.form, "authToken")) {
        auto account = accounts.byToken(*token);
        if (!account)
            return apiError("AUTHENTICATION_FAILED");
        return loggedIn(call, account->id, appId, "sso", devices);
    }
    std::string fbToken = requiredText(call, "fbToken");
    auto facebookId = accounts.facebookIdOfToken(fbToken);
    if (!facebookId)
        return apiError("INVALID_FB_TOKEN");
    auto holder = accounts.holderOfFacebookId(*facebookId);
    auto emailToPair = formValue(call.form, "emailToPair");
    if (holder) {
        if (emailToPair && !emailToPair->empty()) {
            auto other = accounts.holderOfEmail(*emailToPair);
            if (other && *other != *holder)
                return apiError("ACCOUNT_CONFLICT");
        }
        return loggedIn(call, *holder, appId, "facebook", devices);
    }
    if (!emailToPair || emailToPair->empty())
        return apiError("USER_NOT_FOUND");
    auto byEmail = accounts.holderOfEmail(*emailToPair);
    if (!byEmail)
        return apiError("USER_NOT_FOUND");
    accounts.setFacebookId(*byEmail, *facebookId);
    return loggedIn(call, *byEmail, appId, "facebook", devices);
}

// "/user/account/create": a guest, an e-mail account waiting for its confirmation, or a
// social-network account.
json createAccount(Call& call)
{
    Accounts accounts(call.app.database());
    const std::string appId = appOf(call);
    std::vector<std::string> devices;
    if (auto deviceId = formValue(call.form, "deviceId"); deviceId && !deviceId->empty())
        devices.push_back(Devices::keyOfDeviceId(*deviceId));
    json seed = json::object();
    seed["appId"] = appId;
    if (auto locale = formValue(call.form, "locale"); locale && !locale->empty())
        seed["locale"] = *locale;
    std::string method = "anonymous";
    if (auto email = formValue(call.form, "email")) {
        if (!looksLikeEmail(*email))
            return apiError("INVALID_EMAIL");
        if (accounts.holderOfEmail(*email) || accounts.holderOfPendingEmail(*email))
            return apiError("USER_ALREADY_EXISTS");
        seed["emails"] = json::array();
        seed["pendingEmails"] = json::array({*email});
        method = "email";
    } else if (auto fbToken = formValue(call.form, "fbToken")) {
        auto facebookId = accounts.facebookIdOfToken(*fbToken);
        if (!facebookId)
            return apiError("INVALID_FB_TOKEN");
        if (accounts.holderOfFacebookId(*facebookId))
            return apiError("USER_ALREADY_EXISTS");
        seed["facebookId"] = *facebookId;
        // The account is named as the social network names its holder: without it the account
        // would be nameless wherever it is offered again (the welcome back, others' lists).
        if (auto holder = SocialNetwork(call.app.database()).account(*facebookId)) {
            for (const auto& [from, to] :
                {std::pair {"first_name", "firstName"}, std::pair {"last_name", "lastName"}}) {
                if (holder->profile.contains(from) && holder->profile[from].is_string()
                    && !holder->profile[from].get<std::string>().empty())
                    seed[to] = holder->profile[from].get<std::string>();
            }
        }
        method = "facebook";
    }
    json made = accounts.seed(seed);
    const std::string userId = made["userId"].get<std::string>();
    // The seeding token is not handed out: the login's own token is.
    accounts.revokeToken(made["authToken"].get<std::string>());
    // The sign-up tells the player that the activation link is on its way: it is.
    if (method == "email")
        Mailbox(call.app).deliverConfirmation(userId, seed["pendingEmails"][0].get<std::string>());
    if (method == "anonymous") {
        auto account = accounts.byId(userId);
        json profile = account ? account->profile : json::object();
        profile["username"] = "brim_" + userId;
        profile["isAnonymous"] = true;
        accounts.updateProfile(userId, profile);
    }
    return loggedIn(call, userId, appId, method, devices);
}

// "/user/account/logout": the token sent is no longer valid.
json logout(Call& call)
{
    Accounts::User me = signedIn(call);
    Accounts(call.app.database()).revokeToken(formValue(call.form, "authToken").value_or(""));
    Devices(call.app.database()).record(deviceKeys(call), me.id, "logout", nowMilliseconds());
    return json {{"success", true}};
}

// "/client/device/init": the apps and the accounts seen with any id of this device, plus the
// account of a live keychain token. Never a token.
json deviceInit(Call& call)
{
    Accounts accounts(call.app.database());
    std::vector<Devices::Sighting> seen = Devices(call.app.database()).accountsOf(deviceKeys(call));
    if (auto token = formValue(call.form, "authToken")) {
        if (auto account = accounts.byToken(*token)) {
            bool known = std::any_of(
                seen.begin(), seen.end(), [&](const Devices::Sighting& s) { return s.userId == account->id; });
            if (!known)
                seen.push_back({account->id, 0, {"sso"}});
        }
    }
    json list = json::array();
    for (const auto& sighting : seen) {
        auto account = accounts.byId(sighting.userId);
        if (!account)
            continue;
        json entry;
        entry["userId"] = account->id;
        for (const char* member : {"username", "firstName", "lastName", "pictureUrl", "facebookId"}) {
            if (account->profile.contains(member))
                entry[member] = account->profile[member];
        }
        // An account whose address still waits for its confirmation logs in with that address
        // too: offered without it, its holder could not pick it on the welcome back.
        if (!account->emails.empty())
            entry["email"] = account->emails.front();
        else if (!account->pendingEmails.empty())
            entry["email"] = account->pendingEmails.front();
        if (sighting.lastMs > 0)
            entry["lastConnectionTime"] = sighting.lastMs;
        entry["appIds"] = accounts.appIdsOf(account->id);
        json methods = json::array();
        if (account->hasPassword)
            methods.push_back("email");
        if (account->profile.contains("facebookId"))
            methods.push_back("facebook");
        entry["loginMethods"] = methods;
        list.push_back(std::move(entry));
    }
    return json {{"apps", apps(call, false)}, {"accounts", list}};
}

// "/client/refresh": what changed since "latestUpdateTime"; here the account's own records.
json clientRefresh(Call& call)
{
    Accounts::User account = signedIn(call);
    std::string since = requiredText(call, "latestUpdateTime");
    if (since.find_first_not_of("0123456789") != std::string::npos)
        throw BadInput("latestUpdateTime must be a time");
    json reply;
    reply["users"] = json {{account.id, meObject(account)}};
    reply["pendingReminders"] = pendingReminders(account);
    reply["contacts"] = contactsOf(call.app, account.id, false);
    reply["groups"] = groupsOf(call.app, account.id);
    reply["delete"] = json {{"group", json::object()}, {"contact", json::object()}};
    reply["suggestedContactsCount"] = suggestedCountOf(call.app, account.id);
    reply["channel"] = realtimeChannelData(call.app, account.id);
    reply["updateTime"] = std::to_string(nowMilliseconds());
    return reply;
}

// "/realtime/subscribe": the publish/subscribe key and the account's channels.
json realtimeSubscribeCall(Call& call)
{
    Accounts::User account = signedIn(call);
    json reply;
    reply["updateTime"] = std::to_string(nowMilliseconds());
    reply["refreshRate"] = 15000;
    reply["channel"] = realtimeChannelData(call.app, account.id);
    return reply;
}

// "/tracking/event/batch": events with a name and a whole-second time, kept with the app, the
// session, the install and the user of the token (none without a known one).
json trackingBatch(Call& call)
{
    auto text = formValue(call.form, "eventData");
    if (!text)
        throw BadInput("missing eventData");
    json events = json::parse(*text);
    if (!events.is_array())
        throw BadInput("eventData must be a list");
    for (const auto& event : events) {
        if (!event.is_object() || !event.contains("eventName") || !event["eventName"].is_string()
            || !event.contains("eventTime") || !event["eventTime"].is_number_integer())
            throw BadInput("each event needs a name and an integer time");
        // A name as the client makes them; the events table keeps it whole.
        if (event["eventName"].get_ref<const std::string&>().size() > MAX_EVENT_NAME_BYTES)
            throw BadInput("an event name is longer than " + std::to_string(MAX_EVENT_NAME_BYTES) + " bytes");
    }
    auto account = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    Database& db = call.app.database();
    db.exec("CREATE TABLE IF NOT EXISTS platform_tracking_events (seq INTEGER PRIMARY KEY, app_id TEXT, "
            "session_id TEXT, install_id TEXT, user_id TEXT, event_name TEXT NOT NULL, event_time INTEGER NOT NULL, "
            "data TEXT NOT NULL)");
    auto optional = [&](std::string_view name) -> json {
        auto value = formValue(call.form, name);
        return value ? json(*value) : json();
    };
    for (const auto& event : events) {
        json install = event.contains("installId") && event["installId"].is_string() ? event["installId"] : json();
        db.run("INSERT INTO platform_tracking_events (app_id, session_id, install_id, user_id, event_name, "
               "event_time, data) VALUES (?, ?, ?, ?, ?, ?, ?)",
            json::array({optional("appId"), optional("sessionId"), install, account ? json(account->id) : json(),
                event["eventName"], event["eventTime"], dumpJson(event)}));
    }
    return json {{"received", events.size()}};
}

// "/client/init": the signed-in user's platform data, by the kinds named in "fields".
json clientInit(Call& call)
{
    auto account = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    if (!account)
        return apiError("AUTHENTICATION_FAILED");
    Devices(call.app.database()).record(deviceKeys(call), account->id, "init", nowMilliseconds());
    std::vector<std::string> fields = requestedFields(call);
    auto wants = [&](const char* kind) { return std::find(fields.begin(), fields.end(), kind) != fields.end(); };
    json reply;
    if (wants("users"))
        reply["users"] = json {{account->id, meObject(*account)}};
    if (wants("contacts")) {
        reply["contacts"] = contactsOf(call.app, account->id, false);
        reply["suggestedContactsCount"] = suggestedCountOf(call.app, account->id);
    }
    if (wants("groups"))
        reply["groups"] = groupsOf(call.app, account->id);
    if (wants("pendingReminders"))
        reply["pendingReminders"] = pendingReminders(*account);
    if (wants("channel"))
        reply["channel"] = realtimeChannelData(call.app, account->id);
    if (wants("app")) {
        reply["app"] = apps(call, wants("appsActivity"));
        reply["availableAppIds"] = json::array({"Brimble", "Flickory"});
    }
    reply["updateTime"] = std::to_string(nowMilliseconds());
    reply["delete"] = json {{"group", json::object()}, {"contact", json::object()}};
    reply["refreshRate"] = 15000;
    return reply;
}

} // namespace

// The "platform" service: the platform server of the maker, and the application hosts that speak
// its API (the app host of the tests and the local game is this service's address). Paths the
// client calls and that have no handler yet are scripted by the tests.
void installPlatform(Service& service)
{
    addApi(service, "/models/get", modelsGet);
    addApi(service, "/models/set", modelsSet);
    addApi(service, "/client/init", clientInit);
    addApi(service, "/client/refresh", clientRefresh);
    addApi(service, "/client/device/init", deviceInit);
    addApi(service, "/user/account/authenticate", authenticate);
    addApi(service, "/user/account/create", createAccount);
    addApi(service, "/user/account/logout", logout);
    addApi(service, "/tracking/event/batch", trackingBatch);
    addApi(service, "/realtime/subscribe", realtimeSubscribeCall);
    addApi(service, "/user/get", usersGet);
    addApi(service, "/user/account/update", accountUpdate);
    addApi(service, "/user/*", userById);
    addApi(service, "/user/account/password/update", passwordUpdate);
    addApi(service, "/user/username/check", usernameCheck);
    addApi(service, "/user/email/check", emailCheck);
    addApi(service, "/user/account/pairing/add", pairingAdd);
    installLive(service);
    installPlatformChats(service);
    installPlatformContacts(service);
    installPlatformGames(service);
}

void addPlatformApi(Service& service, const std::string& path, std::function<json(Call&)> handler)
{
    addApi(service, path, std::move(handler));
}

std::string platformCaller(Call& call)
{
    return signedIn(call).id;
}

std::optional<json> platformUserObject(App& app, const std::string& userId)
{
    auto account = Accounts(app.database()).byId(userId);
    if (!account)
        return std::nullopt;
    return userObject(*account);
}

void refusePlatformCall(const std::string& code)
{
    throw Refused {code};
}

} // namespace devserver
