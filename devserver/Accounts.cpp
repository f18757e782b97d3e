#include "Accounts.h"

#include "Database.h"
#include "Digest.h"
#include "Reply.h"

#include <array>

namespace devserver {

namespace {

constexpr std::array<const char*, 9> PROFILE_MEMBERS {
    "username", "firstName", "lastName", "email", "facebookId", "gender", "birthdate", "locale", "pictureUrl"};

std::optional<std::string> textMember(const nlohmann::json& body, const char* name)
{
    auto found = body.find(name);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string() || found->get<std::string>().empty())
        throw AccountError(std::string("\"") + name + "\" must be a non-empty text");
    return found->get<std::string>();
}

} // namespace

Accounts::Accounts(Database& database)
    : _db(database)
{
    _db.exec("CREATE TABLE IF NOT EXISTS platform_users (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, "
             "profile TEXT NOT NULL)");
}

nlohmann::ordered_json Accounts::seed(const nlohmann::json& body)
{
    if (!body.is_object())
        throw AccountError("the body must be a JSON object");
    for (const auto& [name, value] : body.items()) {
        bool known = name == "userId" || name == "authToken";
        for (const char* member : PROFILE_MEMBERS)
            known = known || name == member;
        if (!known)
            throw AccountError("unknown member \"" + name + "\"");
    }
    std::string id = textMember(body, "userId").value_or(randomHex(12));
    std::string token = textMember(body, "authToken").value_or(randomHex(16));
    nlohmann::ordered_json profile = nlohmann::ordered_json::object();
    for (const char* member : PROFILE_MEMBERS) {
        if (auto value = textMember(body, member))
            profile[member] = *value;
    }
    std::string hash = sha256Hex(token);
    auto holders = _db.query(
        "SELECT id FROM platform_users WHERE token_hash = ? AND id <> ?", nlohmann::json::array({hash, id}));
    if (!holders.empty())
        throw AccountError("another account holds this auth token");
    _db.run("INSERT INTO platform_users (id, token_hash, profile) VALUES (?, ?, ?) "
            "ON CONFLICT (id) DO UPDATE SET token_hash = excluded.token_hash, profile = excluded.profile",
        nlohmann::json::array({id, hash, dumpJson(profile)}));
    nlohmann::ordered_json reply;
    reply["userId"] = id;
    reply["authToken"] = token;
    return reply;
}

std::optional<Accounts::User> Accounts::byToken(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    auto rows = _db.query(
        "SELECT id, profile FROM platform_users WHERE token_hash = ?", nlohmann::json::array({sha256Hex(token)}));
    if (rows.empty())
        return std::nullopt;
    User user;
    user.id = rows.front()["id"].get<std::string>();
    user.profile = nlohmann::ordered_json::parse(rows.front()["profile"].get<std::string>(), nullptr, false);
    if (!user.profile.is_object())
        user.profile = nlohmann::ordered_json::object();
    return user;
}

} // namespace devserver
