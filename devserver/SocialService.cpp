#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Digest.h"
#include "Service.h"
#include "Services.h"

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
    auto rows = db.query("SELECT id FROM social_likes WHERE token = ? AND object = ?", nlohmann::json::array({*token, object}));
    if (!rows.empty())
        return graphError("(#3501) User is already associated to the object type object on a unique action type Like. "
                          "Original Action ID: " + std::to_string(rows.front()["id"].get<int64_t>()),
            3501);
    auto added = db.run("INSERT INTO social_likes (token, object) VALUES (?, ?)", nlohmann::json::array({*token, object}));
    return Reply::json(json {{"id", std::to_string(added.lastInsertId)}});
}

// DELETE "/<actionId>": the session's like action goes; any other id is refused.
Reply deleteAction(Call& call)
{
    auto token = session(call);
    if (!token)
        return graphError("An active access token must be used to query information about the current user.", 2500);
    const std::string id = call.path().substr(1);
    bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    auto removed = digits ? likesTable(call).run("DELETE FROM social_likes WHERE token = ? AND id = ?",
                                nlohmann::json::array({*token, std::stoll(id)}))
                          : Database::Changes {};
    if (removed.rows == 0)
        return graphError("(#100) Unsupported delete request.", 100);
    return Reply::json(json {{"success", true}});
}

} // namespace

// The "social" service: the social network's graph API, as far as the client calls it: the like
// actions of songs.
void installSocial(Service& service)
{
    service.routes().add("POST", "/me/og.likes", likeObject);
    service.routes().add("DELETE", "/*", deleteAction);
}

} // namespace devserver
