/*
 * Keeps accounts, token hashes and login failures in SQL tables, with each account's profile and
 * address lists held as JSON text in its row. Rows turn into a User in userOf, which byId calls
 * and byToken reaches through byId. Changes go back as plain UPDATEs, or as a read, a change and a
 * rewrite of the whole profile or list. Tokens are hashed before each lookup or write, so their
 * plain text exists only in what the caller passed or got back.
 */
#include "Accounts.h"

#include "Database.h"
#include "Digest.h"
#include "Reply.h"

#include <algorithm>
#include <array>

namespace devserver {

namespace {

// Used twice by seed, to accept names and to copy values, so a name added here is both accepted
// and stored.
constexpr std::array<const char*, 9> PROFILE_MEMBERS {
    "username", "firstName", "lastName", "email", "facebookId", "gender", "birthdate", "locale", "pictureUrl"};
constexpr const char* DEFAULT_APP = "Brimble";

// Absent and null both give nullopt, which lets seed fall back with value_or, while an empty text
// is refused. With "userId" null an id is made up; with "userId" set to "" the call throws.
std::optional<std::string> textMember(const nlohmann::json& body, const char* name)
{
    auto found = body.find(name);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string() || found->get<std::string>().empty())
        throw AccountError(std::string("\"") + name + "\" must be a non-empty text");
    return found->get<std::string>();
}

// An absent list gives nullopt and an empty one an empty vector, a difference seed relies on for
// "emails". One bad item refuses the whole list.
std::optional<std::vector<std::string>> textList(const nlohmann::json& body, const char* name)
{
    auto found = body.find(name);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_array())
        throw AccountError(std::string("\"") + name + "\" must be a list of texts");
    std::vector<std::string> out;
    for (const auto& item : *found) {
        if (!item.is_string() || item.get<std::string>().empty())
            throw AccountError(std::string("\"") + name + "\" must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::vector<std::string> listOf(const nlohmann::ordered_json& row, const char* column)
{
    std::vector<std::string> out;
    // On a const JSON object, operator[] needs an existing key, so contains has to be asked first.
    if (!row.contains(column) || !row[column].is_string())
        return out;
    // The false turns parse exceptions off: unreadable text gives a discarded value, which is no
    // array, and so reads as an empty list.
    auto list = nlohmann::json::parse(row[column].get<std::string>(), nullptr, false);
    if (!list.is_array())
        return out;
    for (const auto& item : list) {
        if (item.is_string())
            out.push_back(item.get<std::string>());
    }
    return out;
}

nlohmann::json jsonList(const std::vector<std::string>& items)
{
    // Starting from array() makes an empty vector come out as [] where a default JSON value would
    // come out as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : items)
        list.push_back(item);
    return list;
}

// Expects a row selected with USER_COLUMNS. The appId stays empty, because it belongs to a token
// and not to the account; byToken fills it in.
Accounts::User userOf(const nlohmann::ordered_json& row)
{
    Accounts::User user;
    user.id = row["id"].get<std::string>();
    user.profile = nlohmann::ordered_json::parse(row["profile"].get<std::string>(), nullptr, false);
    // Text that did not parse as an object becomes an empty one, so callers can index the profile
    // by member name.
    if (!user.profile.is_object())
        user.profile = nlohmann::ordered_json::object();
    user.emails = listOf(row, "emails");
    user.pendingEmails = listOf(row, "pending_emails");
    // NULL and 0 both read as false, other integers as true.
    user.canEditUsername = row["can_edit_username"].is_number() && row["can_edit_username"].get<int64_t>() != 0;
    user.hasPassword = row["password"].is_string();
    return user;
}

// Must name every column userOf reads, since it takes most of them from the row without asking
// whether they are there.
constexpr const char* USER_COLUMNS = "id, profile, emails, pending_emails, can_edit_username, password";

} // namespace

Accounts::Accounts(Database& database)
    : _db(database)
{
    // IF NOT EXISTS lets this run over a state file from an earlier start, but it also leaves
    // existing tables as they are: a column added to this text does not reach them. The login
    // failures have no key, so two failures in the same millisecond count as two rows.
    _db.exec("CREATE TABLE IF NOT EXISTS platform_accounts (id TEXT PRIMARY KEY, profile TEXT NOT NULL, "
             "emails TEXT NOT NULL DEFAULT '[]', pending_emails TEXT NOT NULL DEFAULT '[]', "
             "can_edit_username INTEGER NOT NULL DEFAULT 1, password TEXT);"
             "CREATE TABLE IF NOT EXISTS platform_tokens (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
             "app_id TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS platform_fb_tokens (token_hash TEXT PRIMARY KEY, facebook_id TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS platform_login_failures (email TEXT NOT NULL, at_ms INTEGER NOT NULL)");
}

// Every check that throws AccountError comes before the first write, so a refused body leaves the
// tables unchanged.
nlohmann::ordered_json Accounts::seed(const nlohmann::json& body)
{
    if (!body.is_object())
        throw AccountError("the body must be a JSON object");
    // Refusing unknown names brings a misspelt member such as "userName" to light, where ignoring
    // it would store an account without a user name.
    for (const auto& [name, value] : body.items()) {
        bool known = name == "userId" || name == "authToken" || name == "appId" || name == "passwordHash"
            || name == "emails" || name == "pendingEmails" || name == "canEditUsername";
        for (const char* member : PROFILE_MEMBERS)
            known = known || name == member;
        if (!known)
            throw AccountError("unknown member \"" + name + "\"");
    }
    auto canEdit = body.find("canEditUsername");
    if (canEdit != body.end() && !canEdit->is_boolean())
        throw AccountError("\"canEditUsername\" must be a boolean");
    std::string id = textMember(body, "userId").value_or(randomHex(12));
    std::string token = textMember(body, "authToken").value_or(randomHex(16));
    std::string appId = textMember(body, "appId").value_or(DEFAULT_APP);
    auto passwordHash = textMember(body, "passwordHash");
    nlohmann::ordered_json profile = nlohmann::ordered_json::object();
    for (const char* member : PROFILE_MEMBERS) {
        if (auto value = textMember(body, member))
            profile[member] = *value;
    }
    // Without "emails", the profile's "email" becomes the one confirmed address. An explicit empty
    // list is kept: "email" together with "emails" set to [] leaves the account with no confirmed
    // address.
    auto emails = textList(body, "emails");
    if (!emails && profile.contains("email"))
        emails = std::vector<std::string> {profile["email"].get<std::string>()};
    std::vector<std::string> pending = textList(body, "pendingEmails").value_or(std::vector<std::string> {});

    std::string hash = sha256Hex(token);
    // The account's own id is left out of the search, so repeating the same seeding call with the
    // same token is accepted.
    auto holders = _db.query(
        "SELECT user_id FROM platform_tokens WHERE token_hash = ? AND user_id <> ?", nlohmann::json::array({hash, id}));
    if (!holders.empty())
        throw AccountError("another account holds this auth token");
    // For an existing id the profile and both lists are replaced, not merged: members left out of
    // the body are gone, and an absent "canEditUsername" sets the column back to 1. The password
    // is not among the columns, so it survives a seeding without "passwordHash".
    _db.run("INSERT INTO platform_accounts (id, profile, emails, pending_emails, can_edit_username) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET profile = excluded.profile, "
            "emails = excluded.emails, pending_emails = excluded.pending_emails, "
            "can_edit_username = excluded.can_edit_username",
        nlohmann::json::array({id, dumpJson(profile), dumpJson(jsonList(emails.value_or(std::vector<std::string> {}))),
            dumpJson(jsonList(pending)), canEdit == body.end() || canEdit->get<bool>() ? 1 : 0}));
    // Seeding again replaces the account's token for that app.
    _db.run("DELETE FROM platform_tokens WHERE user_id = ? AND app_id = ?", nlohmann::json::array({id, appId}));
    // The DELETE has to come first. When the same token is seeded again for the same app, its old
    // row would still hold the primary key.
    _db.run("INSERT INTO platform_tokens (token_hash, user_id, app_id) VALUES (?, ?, ?)",
        nlohmann::json::array({hash, id, appId}));
    // setPassword is a plain UPDATE, so it works only once the account row above exists.
    if (passwordHash)
        setPassword(id, *passwordHash);
    nlohmann::ordered_json reply;
    reply["userId"] = id;
    reply["authToken"] = token;
    return reply;
}

// The app comes from the token's row, so one account can be returned with a different appId for
// each of its tokens. A token whose account row does not exist gives nullopt.
std::optional<Accounts::User> Accounts::byToken(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    auto tokens = _db.query(
        "SELECT user_id, app_id FROM platform_tokens WHERE token_hash = ?", nlohmann::json::array({sha256Hex(token)}));
    if (tokens.empty())
        return std::nullopt;
    auto user = byId(tokens.front()["user_id"].get<std::string>());
    if (user)
        user->appId = tokens.front()["app_id"].get<std::string>();
    return user;
}

std::optional<Accounts::User> Accounts::byId(const std::string& id)
{
    auto rows = _db.query(
        std::string("SELECT ") + USER_COLUMNS + " FROM platform_accounts WHERE id = ?", nlohmann::json::array({id}));
    if (rows.empty())
        return std::nullopt;
    return userOf(rows.front());
}

// The match is exact, including case. A profile without a user name extracts as NULL, which equals
// nothing, and among several matches the first row returned wins.
std::optional<std::string> Accounts::holderOfUsername(const std::string& username)
{
    auto rows = _db.query("SELECT id FROM platform_accounts WHERE json_extract(profile, '$.username') = ?",
        nlohmann::json::array({username}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["id"].get<std::string>();
}

std::optional<std::string> Accounts::holderOfEmail(const std::string& email)
{
    // json_each unfolds the list into one row per address, so an address matches as a whole and
    // not as part of another. It has an id column of its own, which is why the account's id needs
    // its table name.
    auto rows
        = _db.query("SELECT platform_accounts.id AS id FROM platform_accounts, json_each(platform_accounts.emails) "
                    "WHERE json_each.value = ?",
            nlohmann::json::array({email}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["id"].get<std::string>();
}

// Searches the pending lists alone; an address that is confirmed for some account is not found
// here unless it is pending too.
std::optional<std::string> Accounts::holderOfPendingEmail(const std::string& email)
{
    auto rows = _db.query("SELECT platform_accounts.id AS id FROM platform_accounts, "
                          "json_each(platform_accounts.pending_emails) WHERE json_each.value = ?",
        nlohmann::json::array({email}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["id"].get<std::string>();
}

// Reads the id from the profile. With facebookIdOfToken before it, this leads from a
// social-network token to an account.
std::optional<std::string> Accounts::holderOfFacebookId(const std::string& facebookId)
{
    auto rows = _db.query("SELECT id FROM platform_accounts WHERE json_extract(profile, '$.facebookId') = ?",
        nlohmann::json::array({facebookId}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["id"].get<std::string>();
}

std::vector<std::string> Accounts::appIdsOf(const std::string& userId)
{
    std::vector<std::string> out;
    // issueToken adds a row per token, so without DISTINCT an app with two tokens would be listed
    // twice.
    for (auto& row : _db.query("SELECT DISTINCT app_id FROM platform_tokens WHERE user_id = ? ORDER BY app_id",
             nlohmann::json::array({userId})))
        out.push_back(row["app_id"].get<std::string>());
    return out;
}

// Both ends are included: with failures at 1000, 2000 and 3000, the range 1000 to 2000 counts two.
// The address must be spelled as it was when recorded.
int Accounts::loginFailuresBetween(const std::string& email, int64_t sinceMs, int64_t untilMs)
{
    auto rows
        = _db.query("SELECT COUNT(*) AS n FROM platform_login_failures WHERE email = ? AND at_ms >= ? AND at_ms <= ?",
            nlohmann::json::array({email, sinceMs, untilMs}));
    return rows.empty() ? 0 : static_cast<int>(rows.front()["n"].get<int64_t>());
}

void Accounts::recordLoginFailure(const std::string& email, int64_t ms)
{
    _db.run("INSERT INTO platform_login_failures (email, at_ms) VALUES (?, ?)", nlohmann::json::array({email, ms}));
}

void Accounts::clearLoginFailures(const std::string& email)
{
    _db.run("DELETE FROM platform_login_failures WHERE email = ?", nlohmann::json::array({email}));
}

// Failures are stored by address and not by account, so both lists are walked. An unknown id does
// nothing.
void Accounts::clearLoginFailuresOfAccount(const std::string& id)
{
    auto user = byId(id);
    if (!user)
        return;
    for (const auto* list : {&user->emails, &user->pendingEmails}) {
        for (const auto& email : *list)
            clearLoginFailures(email);
    }
}

// Adds to the account's tokens without removing earlier ones, unlike seed. The returned text is
// the caller's to keep, as the table holds only its hash.
std::string Accounts::issueToken(const std::string& userId, const std::string& appId)
{
    std::string token = randomHex(16);
    _db.run("INSERT INTO platform_tokens (token_hash, user_id, app_id) VALUES (?, ?, ?)",
        nlohmann::json::array({sha256Hex(token), userId, appId}));
    return token;
}

// Ends this one token; the account's others stay valid. An unknown token deletes nothing.
void Accounts::revokeToken(std::string_view token)
{
    _db.run("DELETE FROM platform_tokens WHERE token_hash = ?", nlohmann::json::array({sha256Hex(token)}));
}

// Overwrites the whole profile, so pass a complete one, as setFacebookId does by reading it first.
// The emails column is separate and does not follow a changed "email" member.
void Accounts::updateProfile(const std::string& id, const nlohmann::ordered_json& profile)
{
    _db.run("UPDATE platform_accounts SET profile = ? WHERE id = ?", nlohmann::json::array({dumpJson(profile), id}));
}

// The iteration count is stored beside the salt and checkPassword uses the stored one, so changing
// PBKDF2_ITERATIONS leaves existing passwords working. A fresh salt makes the same password give a
// different text each time.
void Accounts::setPassword(const std::string& id, const std::string& receivedHash)
{
    std::string salt = randomHex(16);
    std::string stored = "pbkdf2-sha256$" + std::to_string(PBKDF2_ITERATIONS) + "$" + salt + "$"
        + pbkdf2Sha256Hex(receivedHash, salt, PBKDF2_ITERATIONS);
    _db.run("UPDATE platform_accounts SET password = ? WHERE id = ?", nlohmann::json::array({stored, id}));
}

bool Accounts::checkPassword(const std::string& id, const std::string& receivedHash)
{
    auto rows = _db.query("SELECT password FROM platform_accounts WHERE id = ?", nlohmann::json::array({id}));
    if (rows.empty() || !rows.front()["password"].is_string())
        return false;
    std::string stored = rows.front()["password"].get<std::string>();
    // "pbkdf2-sha256$iterations$salt$hash"
    auto first = stored.find('$');
    // After a failed search, npos + 1 wraps to 0 and the next search starts over, possibly finding
    // an earlier mark. That is why the check below looks at all three positions.
    auto second = stored.find('$', first + 1);
    auto third = stored.find('$', second + 1);
    if (first == std::string::npos || second == std::string::npos || third == std::string::npos)
        return false;
    // In "pbkdf2-sha256$1000$ab$cd" the marks stand at 13, 18 and 21, so the count is the 4
    // characters from 14, the salt the 2 from 19, and the hash the rest from 22.
    int iterations = std::stoi(stored.substr(first + 1, second - first - 1));
    std::string salt = stored.substr(second + 1, third - second - 1);
    return pbkdf2Sha256Hex(receivedHash, salt, iterations) == stored.substr(third + 1);
}

// Both lists go into one UPDATE, so an address moving from pending to confirmed is never stored in
// half.
void Accounts::saveLists(const User& user)
{
    _db.run("UPDATE platform_accounts SET emails = ?, pending_emails = ? WHERE id = ?",
        nlohmann::json::array({dumpJson(jsonList(user.emails)), dumpJson(jsonList(user.pendingEmails)), user.id}));
}

// An address already pending is not added twice. Neither MAX_EMAILS nor the confirmed list is
// looked at here.
void Accounts::addPendingEmail(const std::string& id, const std::string& email)
{
    auto user = byId(id);
    if (!user)
        return;
    if (std::find(user->pendingEmails.begin(), user->pendingEmails.end(), email) == user->pendingEmails.end())
        user->pendingEmails.push_back(email);
    saveLists(*user);
}

bool Accounts::confirmEmail(const std::string& id, const std::string& email)
{
    auto user = byId(id);
    if (!user)
        return false;
    auto found = std::find(user->pendingEmails.begin(), user->pendingEmails.end(), email);
    if (found == user->pendingEmails.end())
        return false;
    user->pendingEmails.erase(found);
    // An address that was confirmed already just leaves the pending list, so it does not appear
    // twice.
    if (std::find(user->emails.begin(), user->emails.end(), email) == user->emails.end())
        user->emails.push_back(email);
    saveLists(*user);
    return true;
}

void Accounts::setFacebookId(const std::string& id, const std::string& facebookId)
{
    auto user = byId(id);
    if (!user)
        return;
    user->profile["facebookId"] = facebookId;
    updateProfile(id, user->profile);
}

// Naming a token again points it to the new Facebook id instead of failing on the primary key.
void Accounts::nameFacebookToken(const std::string& fbToken, const std::string& facebookId)
{
    _db.run("INSERT INTO platform_fb_tokens (token_hash, facebook_id) VALUES (?, ?) "
            "ON CONFLICT (token_hash) DO UPDATE SET facebook_id = excluded.facebook_id",
        nlohmann::json::array({sha256Hex(fbToken), facebookId}));
}

std::optional<std::string> Accounts::facebookIdOfToken(std::string_view fbToken)
{
    if (fbToken.empty())
        return std::nullopt;
    auto rows = _db.query(
        "SELECT facebook_id FROM platform_fb_tokens WHERE token_hash = ?", nlohmann::json::array({sha256Hex(fbToken)}));
    if (rows.empty())
        return std::nullopt;
    return rows.front()["facebook_id"].get<std::string>();
}

} // namespace devserver
