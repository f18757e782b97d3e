#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Digest.h"
#include "Service.h"
#include "Services.h"
#include "SocialNetwork.h"

#include <algorithm>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// A graph API refusal; the social network answers them as {"error": {...}}.
Reply graphError(const std::string& message, int code)
{
    json error;
    error["message"] = message;
    error["type"] = "OAuthException";
    error["code"] = code;
    return Reply::json(json {{"error", error}});
}

Database& likesTable(Call& call)
{
    Database& db = call.app.database();
    db.exec("CREATE TABLE IF NOT EXISTS social_likes (id INTEGER PRIMARY KEY AUTOINCREMENT, token TEXT NOT NULL, "
            "object TEXT NOT NULL)");
    return db;
}

// The session the request names; only a hash of it is kept.
std::optional<std::string> session(Call& call)
{
    auto token = call.param("access_token");
    if (!token || token->empty())
        return std::nullopt;
    return sha256Hex(*token);
}

// POST "/me/og.likes" with `object`: a like action of the object, whose id is answered; an object
// the session already likes is refused with the id of that like.
Reply likeObject(Call& call)
{
    auto token = session(call);
    if (!token)
        return graphError("An active access token must be used to query information about the current user.", 2500);
    const std::string object = call.param("object").value_or("");
    if (object.empty())
        return graphError("(#100) The parameter object is required", 100);
    Database& db = likesTable(call);
    auto rows = db.query(
        "SELECT id FROM social_likes WHERE token = ? AND object = ?", nlohmann::json::array({*token, object}));
    if (!rows.empty())
        return graphError("(#3501) User is already associated to the object type object on a unique action type Like. "
                          "Original Action ID: "
                + std::to_string(rows.front()["id"].get<int64_t>()),
            3501);
    auto added
        = db.run("INSERT INTO social_likes (token, object) VALUES (?, ?)", nlohmann::json::array({*token, object}));
    return Reply::json(json {{"id", std::to_string(added.lastInsertId)}});
}

// DELETE "/<actionId>": the session's like action goes; any other id is refused.
Reply deleteAction(Call& call)
{
    auto token = session(call);
    if (!token)
        return graphError("An active access token must be used to query information about the current user.", 2500);
    const std::string id = call.path().substr(1);
    if (id.find('_') != std::string::npos) {
        SocialNetwork social(call.app.database());
        auto holder = social.holder(call.param("access_token").value_or(""));
        if (!holder)
            return graphError("Invalid OAuth access token.", 190);
        if (!social.deleteRequest(holder->id, id))
            return graphError("(#100) Unsupported delete request.", 100);
        return Reply::json(json {{"success", true}});
    }
    bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    auto removed = digits ? likesTable(call).run("DELETE FROM social_likes WHERE token = ? AND id = ?",
                       nlohmann::json::array({*token, std::stoll(id)}))
                          : Database::Changes {};
    if (removed.rows == 0)
        return graphError("(#100) Unsupported delete request.", 100);
    return Reply::json(json {{"success", true}});
}

// A refusal as the graph API sends it: status 400 and {"error": {"message", "type", "code"}}.
Reply refused(const std::string& message, int code)
{
    Reply reply = graphError(message, code);
    reply.status = 400;
    return reply;
}

Reply invalidToken()
{
    return refused("Invalid OAuth access token.", 190);
}

// A missing permission: 200 for what publishes, 10 for what the player's data needs.
Reply missingPermission(const std::string& permission)
{
    if (permission == "publish_actions")
        return refused("(#200) The user hasn't authorized the application to perform this action", 200);
    return refused("(#10) Requires extended permission: " + permission, 10);
}

bool holds(const SocialNetwork::Account& account, const std::string& permission)
{
    return std::find(account.permissions.begin(), account.permissions.end(), permission) != account.permissions.end();
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(start, end - start);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty())
            out.push_back(item);
        start = end + 1;
    }
    return out;
}

// The permissions in the old list form: one object whose members are the granted names.
json permissionList(const SocialNetwork::Account& account)
{
    json granted = json::object();
    for (const auto& p : account.permissions)
        granted[p] = 1;
    return json {{"data", json::array({granted})}};
}

json profileFields(const SocialNetwork::Account& account, const std::optional<std::string>& fields)
{
    std::vector<std::string> wanted = fields ? splitList(*fields) : std::vector<std::string> {"id", "name"};
    json out;
    out["id"] = account.id;
    for (const auto& field : wanted) {
        if (field == "permissions")
            out["permissions"] = permissionList(account);
        else if (field == "installed") {
            // The graph names only the accounts that use the app.
            if (account.profile.value("installed", true))
                out["installed"] = true;
        } else if (field == "picture")
            out["picture"] = json {{"data", {{"url", "https://graph.localhost/" + account.id + "/picture"}}}};
        else if (account.profile.contains(field))
            out[field] = account.profile[field];
    }
    return out;
}

// The fields a post or a dialog keeps: every text field but the token.
json keptFields(const Call& call)
{
    json out = json::object();
    for (const auto& fields : {&call.query, &call.form})
        for (const auto& [name, value] : *fields)
            if (name != "access_token")
                out[name] = value;
    return out;
}

Reply batch(Call& call, SocialNetwork& social, const SocialNetwork::Account& me)
{
    auto parsed = nlohmann::json::parse(call.param("batch").value_or(""), nullptr, false);
    if (!parsed.is_array())
        return refused("(#100) The parameter batch must be a JSON list", 100);
    json answers = json::array();
    for (const auto& item : parsed) {
        bool removed = item.is_object() && item.value("method", "") == "DELETE" && item.contains("relative_url")
            && item["relative_url"].is_string() && social.deleteRequest(me.id, item["relative_url"].get<std::string>());
        answers.push_back(json {{"code", removed ? 200 : 400}, {"body", removed ? "true" : "false"}});
    }
    return Reply::json(answers);
}

// Every other GET of the graph: the player, another account, friends, permissions, requests, likes.
Reply graphGet(Call& call)
{
    SocialNetwork social(call.app.database());
    auto me = social.holder(call.param("access_token").value_or(""));
    if (!me)
        return invalidToken();
    const std::string& path = call.path();
    if (path == "/me")
        return Reply::json(profileFields(*me, call.param("fields")));
    if (path == "/me/permissions")
        return Reply::json(permissionList(*me));
    if (path == "/me/friends") {
        json data = json::array();
        for (const auto& id : me->friends)
            if (auto other = social.account(id))
                data.push_back(profileFields(*other, call.param("fields")));
        return Reply::json(json {{"data", data}});
    }
    if (path == "/me/apprequests") {
        json data = json::array();
        for (auto& request : social.requestsTo(me->id))
            data.push_back(request);
        return Reply::json(json {{"data", data}});
    }
    if (path.rfind("/me/likes/", 0) == 0) {
        if (!holds(*me, "user_likes"))
            return missingPermission("user_likes");
        std::string page = path.substr(std::string("/me/likes/").size());
        json data = json::array();
        if (std::find(me->likes.begin(), me->likes.end(), page) != me->likes.end())
            data.push_back(json {{"id", page}});
        return Reply::json(json {{"data", data}});
    }
    if (path == "/fql") {
        json data = json::array();
        for (const auto& id : me->friends)
            if (auto other = social.account(id))
                data.push_back(json {{"uid", id}, {"name", other->profile["name"]}, {"mutual_friend_count", 0}});
        return Reply::json(json {{"data", data}});
    }
    std::string id = path.substr(1);
    if (auto other = id.find('/') == std::string::npos ? social.account(id) : std::nullopt)
        return Reply::json(profileFields(*other, call.param("fields")));
    return refused("(#803) Some of the aliases you requested do not exist: " + id, 803);
}

// The request's token: a query or form field, or a part of a multipart body.
std::string tokenOf(const Call& call)
{
    if (auto token = call.param("access_token"))
        return *token;
    for (const auto& part : call.parts)
        if (part.name == "access_token" && part.filename.empty())
            return part.content;
    return {};
}

// Every POST of the graph but the likes: the batch, wall posts, albums, photos, Open Graph actions.
Reply graphPost(Call& call)
{
    SocialNetwork social(call.app.database());
    auto me = social.holder(tokenOf(call));
    if (!me)
        return invalidToken();
    const std::string& path = call.path();
    if (path == "/me" && call.param("batch"))
        return batch(call, social, *me);
    if (!holds(*me, "publish_actions"))
        return missingPermission("publish_actions");
    if (path == "/me/albums") {
        if (call.param("name").value_or("").empty())
            return refused("(#100) The parameter name is required", 100);
        return Reply::json(json {{"id", social.addAlbum(me->id, keptFields(call))}});
    }
    auto slash = path.find('/', 1);
    std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
    if (rest == "/feed") {
        std::string target = first == "me" ? me->id : first;
        if (!social.account(target))
            return refused("(#100) Invalid target: " + target, 100);
        return Reply::json(json {{"id", social.addPost(me->id, target, keptFields(call))}});
    }
    if (rest == "/photos") {
        if (!social.albumOf(me->id, first))
            return refused("(#100) Invalid album id", 100);
        const httplib::MultipartFormData* file = nullptr;
        for (const auto& part : call.parts)
            if (part.name == "Filedata")
                file = &part;
        bool jpeg = file && file->content.size() > 3 && static_cast<unsigned char>(file->content[0]) == 0xFF
            && static_cast<unsigned char>(file->content[1]) == 0xD8
            && static_cast<unsigned char>(file->content[2]) == 0xFF;
        if (!jpeg)
            return refused("(#324) Requires upload file: a JPEG in \"Filedata\"", 324);
        json fields = json::object();
        for (const auto& part : call.parts)
            if (part.filename.empty() && part.name != "access_token")
                fields[part.name] = part.content;
        fields["bytes"] = file->content.size();
        std::string id = social.addPhoto(me->id, first, fields);
        return Reply::json(json {{"id", id}, {"post_id", me->id + "_" + id}});
    }
    if (first == "me" && rest.size() > 1 && rest.find('/', 1) == std::string::npos)
        return Reply::json(json {{"id", social.addPost(me->id, rest.substr(1), keptFields(call))}});
    return refused("(#100) Unknown path components: " + path, 100);
}

// "/dialog/oauth": the login of the account signed in on the device (a new one for a device nobody
// seeded), with the asked permissions granted; with a live token of that account it widens that
// session instead.
Reply oauthDialog(Call& call)
{
    SocialNetwork social(call.app.database());
    const std::string device = call.param("device").value_or("");
    if (device.empty())
        return refused("No account is signed in to the social network on this device", 1);
    auto account = social.accountOfDevice(device);
    if (!account) {
        // A device nobody seeded belongs to a new account of its own, as a new player's phone would.
        social.seed(nlohmann::json {{"device", device}, {"firstName", "New"}, {"lastName", "Player"}});
        account = social.accountOfDevice(device);
    }
    auto scope = splitList(call.param("scope").value_or(""));
    std::string token;
    auto current = social.holder(call.param("access_token").value_or(""));
    if (current && current->id == account->id) {
        social.grant(account->id, scope);
        token = *call.param("access_token");
    } else {
        token = social.issueToken(account->id, scope);
    }
    auto granted = social.account(account->id);
    json answer;
    answer["access_token"] = token;
    answer["expires_in"] = 5183999;
    answer["user_id"] = account->id;
    answer["permissions"] = granted->permissions;
    return Reply::json(answer);
}

// The web dialogs: a feed post or app requests, each as the player confirmed it; the answer is the
// dialog's result address.
Reply webDialog(Call& call)
{
    SocialNetwork social(call.app.database());
    auto me = social.holder(call.param("access_token").value_or(""));
    if (!me)
        return invalidToken();
    const std::string& path = call.path();
    if (path == "/dialog/feed") {
        std::string to = call.param("to").value_or("");
        std::string target = to.empty() ? me->id : to;
        if (!social.account(target))
            return refused("(#100) Invalid target: " + target, 100);
        return Reply::json(
            json {{"result_url", "fbconnect://success?post_id=" + social.addPost(me->id, target, keptFields(call))}});
    }
    if (path == "/dialog/apprequests") {
        std::string result = "fbconnect://success?request=";
        std::vector<std::string> sent;
        for (const auto& to : splitList(call.param("to").value_or("")))
            if (social.account(to))
                sent.push_back(social.addRequest(to, me->id, call.param("message").value_or("")));
        if (sent.empty())
            return refused("(#100) No valid recipient", 100);
        result += sent.front().substr(0, sent.front().find('_'));
        int index = 0;
        for (const auto& id : sent)
            result += "&to%5B" + std::to_string(index++) + "%5D=" + id.substr(id.find('_') + 1);
        return Reply::json(json {{"result_url", result}});
    }
    if (path == "/dialog/share") {
        std::string id = social.addPost(me->id, me->id, keptFields(call));
        return Reply::json(json {{"results", {{"completionGesture", "post"}, {"postId", id}}}});
    }
    return refused("(#100) Unknown dialog " + path.substr(std::string("/dialog/").size()), 100);
}

// The install's deferred app link, given once per device.
Reply deferredAppLink(Call& call)
{
    SocialNetwork social(call.app.database());
    auto url = social.takeAppLink(call.param("device").value_or(""));
    return Reply::json(url ? json {{"url", *url}} : json::object());
}

} // namespace

// The "social" service: the social network's graph API and dialogs as far as the client uses
// them: login, permissions, the player and friends, app requests, wall posts, albums and photos,
// Open Graph actions and likes, and deferred app links.
void installSocial(Service& service)
{
    service.routes().add("POST", "/me/og.likes", likeObject);
    service.routes().add("DELETE", "/*", deleteAction);
    service.routes().add("GET", "/dialog/oauth", oauthDialog);
    service.routes().add("GET", "/dialog/*", webDialog);
    service.routes().add("GET", "/applinks/deferred", deferredAppLink);
    service.routes().add("GET", "/*", graphGet);
    service.routes().add("POST", "/*", graphPost);
}

} // namespace devserver
