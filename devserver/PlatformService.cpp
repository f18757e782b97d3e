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

// The signed-in user as the platform describes a user object.
json userObject(const Accounts::User& account)
{
    json user;
    user["userId"] = account.id;
    for (const char* member :
        {"username", "firstName", "lastName", "pictureUrl", "facebookId", "gender", "birthdate"}) {
        if (account.profile.contains(member))
            user[member] = account.profile[member];
    }
    user["appIds"] = json::array({"Brimble", "Grandwell"});
    user["vip"] = json {{"isActive", false}};
    return user;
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
        reply["users"] = json {{account->id, userObject(*account)}};
    if (wants("contacts"))
        reply["contacts"] = json::object();
    if (wants("pendingReminders"))
        reply["pendingReminders"] = json::object();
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
}

} // namespace devserver
