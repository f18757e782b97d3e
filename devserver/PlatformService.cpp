#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Reply.h"
#include "Service.h"
#include "Services.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* API_VERSION = "1.3.0";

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
    for (const char* member :
        {"username", "firstName", "lastName", "pictureUrl", "facebookId", "gender", "birthdate", "location",
            "description"}) {
        if (account.profile.contains(member))
            user[member] = account.profile[member];
    }
    user["appIds"] = json::array({"Brimble", "Grandwell"});
    user["vip"] = json {{"isActive", false}};
    return user;
}

constexpr const char* PRIVACY_FLAGS[] = {"contactRequestEmail", "contactRequestNotif", "newFriendEmail",
    "newFriendNotif", "newGroupMessageNotif", "newMessageNotif", "newVersionEmail", "newVersionNotif",
    "appearInSearch", "showBirthdate", "showGender", "showLocation", "showLastName"};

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
    json privacy = json::object();
    for (const char* flag : PRIVACY_FLAGS)
        privacy[flag] = false;
    me["privacySettings"] = privacy;
    me["data"] = json::object();
    me["isAnonymous"] = false;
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

// The local form check of an address: something, an at sign, a domain with a dot.
bool looksLikeEmail(const std::string& email)
{
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = email.rfind('.');
    return dot != std::string::npos && dot > at + 1 && dot + 1 < email.size();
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

json usernameCheck(Call& call)
{
    std::string username = requiredText(call, "username");
    auto caller = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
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
    all["Grandwell"] = app("Grandwell", "Natterly", 0);
    return all;
}

// "/client/init": the signed-in user's platform data, by the kinds named in "fields".
json clientInit(Call& call)
{
    auto account = Accounts(call.app.database()).byToken(formValue(call.form, "authToken").value_or(""));
    if (!account)
        return apiError("INVALID_AUTH_TOKEN");
    std::vector<std::string> fields = requestedFields(call);
    auto wants = [&](const char* kind) { return std::find(fields.begin(), fields.end(), kind) != fields.end(); };
    json reply;
    if (wants("users"))
        reply["users"] = json {{account->id, meObject(*account)}};
    if (wants("contacts"))
        reply["contacts"] = json::object();
    if (wants("pendingReminders"))
        reply["pendingReminders"] = pendingReminders(*account);
    if (wants("app")) {
        reply["app"] = apps(call, wants("appsActivity"));
        reply["availableAppIds"] = json::array({"Brimble", "Flickory"});
    }
    auto ms
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    reply["updateTime"] = std::to_string(ms.count());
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
    addApi(service, "/user/get", usersGet);
    addApi(service, "/user/*", userById);
    addApi(service, "/user/account/password/update", passwordUpdate);
    addApi(service, "/user/username/check", usernameCheck);
    addApi(service, "/user/email/check", emailCheck);
    addApi(service, "/user/account/pairing/add", pairingAdd);
}

} // namespace devserver
