/*
 * Keeps a small social network in database tables and lets tests fill and inspect it. Profiles,
 * lists and the free fields of albums, photos and posts are stored as JSON texts and parsed again
 * on reading. Lookups by token or by device first find an account id and then load the account
 * through one common method. socialControl maps the /social/ control paths onto these methods and
 * turns a SocialError into a 400 reply.
 */
#include "SocialNetwork.h"

#include "Accounts.h"
#include "App.h"
#include "Digest.h"

#include <algorithm>

namespace devserver {

namespace {

using ojson = nlohmann::ordered_json;

// An absent or null member gives the fallback, but an empty text is returned as it is:
// {"firstName": ""} stays empty and does not become "Test". Other types throw.
std::string text(const nlohmann::json& body, const char* key, std::string fallback = {})
{
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return fallback;
    if (!found->is_string())
        throw SocialError(std::string("\"") + key + "\" must be a text");
    return found->get<std::string>();
}

// Absent or null counts as an empty list. One item that is not a text refuses the whole list, so
// nothing is dropped silently.
std::vector<std::string> texts(const nlohmann::json& body, const char* key)
{
    std::vector<std::string> out;
    auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return out;
    if (!found->is_array())
        throw SocialError(std::string("\"") + key + "\" must be a list of texts");
    for (const auto& item : *found) {
        if (!item.is_string())
            throw SocialError(std::string("\"") + key + "\" must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Reads a stored list leniently, unlike texts: parsing is told not to throw, so unreadable text
// gives an empty list, and items that are not texts are passed over.
std::vector<std::string> listOf(const std::string& jsonText)
{
    std::vector<std::string> out;
    auto parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (parsed.is_array())
        for (const auto& item : parsed)
            if (item.is_string())
                out.push_back(item.get<std::string>());
    return out;
}

// Gives an id as text whether it is held as a text or as a number.
std::string idText(const ojson& value)
{
    return value.is_string() ? value.get<std::string>() : std::to_string(value.get<int64_t>());
}

} // namespace

SocialNetwork::SocialNetwork(Database& database)
    : _db(database)
{
    // IF NOT EXISTS makes it harmless to build this object again and again, as socialControl does
    // for each request it takes. It also means that a column added here does not appear in a table
    // that already exists. AUTOINCREMENT keeps the number of a deleted request from being given
    // out again.
    _db.exec("CREATE TABLE IF NOT EXISTS social_accounts (id TEXT PRIMARY KEY, profile TEXT NOT NULL, "
             "permissions TEXT NOT NULL, friends TEXT NOT NULL, likes TEXT NOT NULL, device TEXT, "
             "seeded INTEGER NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_tokens (token_hash TEXT PRIMARY KEY, account TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_requests (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "recipient TEXT NOT NULL, sender TEXT NOT NULL, message TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_albums (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "owner TEXT NOT NULL, fields TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_photos (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "owner TEXT NOT NULL, album INTEGER NOT NULL, fields TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_posts (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "owner TEXT NOT NULL, target TEXT NOT NULL, fields TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS social_applinks (device TEXT PRIMARY KEY, url TEXT NOT NULL);");
}

// Creates an account, or replaces the one with the same id, and returns the id with a new access
// token. Replacing overwrites profile, lists and device with what this body says, so members left
// out fall back to their defaults. Tokens, albums and posts of the account stay.
ojson SocialNetwork::seed(const nlohmann::json& body)
{
    if (!body.is_object())
        throw SocialError("the body must be a JSON object");
    static const std::vector<std::string> known {"facebookId", "name", "firstName", "lastName", "email", "device",
        "permissions", "friends", "likes", "installed"};
    // Unknown members are refused so that a misspelt one shows up instead of being ignored.
    for (const auto& [key, value] : body.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw SocialError("unknown member \"" + key + "\"");
    std::string id = text(body, "facebookId");
    // The base is a 15-digit number and the random part is added to it, so a generated id passes
    // the digits check below and has at least 15 digits.
    if (id.empty())
        id = std::to_string(100000000000000LL + static_cast<int64_t>(std::stoull(randomHex(5), nullptr, 16)));
    if (id.find_first_not_of("0123456789") != std::string::npos)
        throw SocialError("\"facebookId\" must be digits");
    std::string first = text(body, "firstName", "Test");
    std::string last = text(body, "lastName", "User");
    ojson profile;
    profile["id"] = id;
    // The full name is built from the two parts unless given: a body with just firstName "Ann"
    // gets "Ann User".
    profile["name"] = text(body, "name", first + " " + last);
    profile["first_name"] = first;
    profile["last_name"] = last;
    if (auto email = text(body, "email"); !email.empty())
        profile["email"] = email;
    // A friend who has never opened the game is one the player can invite to it.
    if (auto installed = body.find("installed"); installed != body.end() && !installed->is_null()) {
        if (!installed->is_boolean())
            throw SocialError("\"installed\" must be true or false");
        // Only false is recorded; true leaves the profile the same as leaving the member out.
        if (!installed->get<bool>())
            profile["installed"] = false;
    }
    auto permissions = texts(body, "permissions");
    std::string device = text(body, "device");
    // Numbers the seedings: the first account gets 1, and each later seeding gets one more than
    // the highest so far. Seeding an account again also renews its number, which decides in
    // accountOfDevice.
    auto seq = _db.query("SELECT COALESCE(MAX(seeded), 0) + 1 AS next FROM social_accounts");
    _db.run("INSERT INTO social_accounts (id, profile, permissions, friends, likes, device, seeded) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET profile = excluded.profile, "
            "permissions = excluded.permissions, friends = excluded.friends, likes = excluded.likes, "
            "device = excluded.device, seeded = excluded.seeded",
        nlohmann::json::array({id, profile.dump(), nlohmann::json(permissions).dump(),
            nlohmann::json(texts(body, "friends")).dump(), nlohmann::json(texts(body, "likes")).dump(),
            device.empty() ? nlohmann::json() : nlohmann::json(device), seq.front()["next"]}));
    ojson answer;
    answer["facebookId"] = id;
    // Comes after the insert, because issueToken goes through grant, which looks the account up.
    answer["accessToken"] = issueToken(id, {});
    return answer;
}

// Loads an account by id, or nothing when the id is unknown. A profile that is not valid JSON
// throws here, while a damaged list is read as empty.
std::optional<SocialNetwork::Account> SocialNetwork::account(const std::string& id)
{
    auto rows = _db.query("SELECT * FROM social_accounts WHERE id = ?", nlohmann::json::array({id}));
    if (rows.empty())
        return std::nullopt;
    const auto& row = rows.front();
    Account a;
    a.id = id;
    a.profile = ojson::parse(row["profile"].get<std::string>());
    a.permissions = listOf(row["permissions"].get<std::string>());
    a.friends = listOf(row["friends"].get<std::string>());
    a.likes = listOf(row["likes"].get<std::string>());
    return a;
}

// The table holds hashes, so the token is hashed before the lookup. Empty and unknown tokens find
// nobody.
std::optional<SocialNetwork::Account> SocialNetwork::holder(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    auto rows = _db.query(
        "SELECT account FROM social_tokens WHERE token_hash = ?", nlohmann::json::array({sha256Hex(token)}));
    if (rows.empty())
        return std::nullopt;
    return account(rows.front()["account"].get<std::string>());
}

// Several accounts may name the same device; the one seeded last wins. With seeding numbers 4 and
// 7, the account numbered 7 is returned.
std::optional<SocialNetwork::Account> SocialNetwork::accountOfDevice(const std::string& device)
{
    if (device.empty())
        return std::nullopt;
    auto rows = _db.query("SELECT id FROM social_accounts WHERE device = ? ORDER BY seeded DESC LIMIT 1",
        nlohmann::json::array({device}));
    if (rows.empty())
        return std::nullopt;
    return account(rows.front()["id"].get<std::string>());
}

// Adds permissions and never removes them. Empty names and ones already held are skipped, and an
// unknown account is passed over without an error.
void SocialNetwork::grant(const std::string& id, const std::vector<std::string>& granted)
{
    auto a = account(id);
    if (!a)
        return;
    for (const auto& p : granted)
        if (!p.empty() && std::find(a->permissions.begin(), a->permissions.end(), p) == a->permissions.end())
            a->permissions.push_back(p);
    _db.run("UPDATE social_accounts SET permissions = ? WHERE id = ?",
        nlohmann::json::array({nlohmann::json(a->permissions).dump(), id}));
}

// Adds the granted permissions, then stores a new token for the account. This table gets just the
// hash, so the caller must pass on the returned text: it cannot be read back from here. Earlier
// tokens of the account stay valid.
std::string SocialNetwork::issueToken(const std::string& id, const std::vector<std::string>& granted)
{
    grant(id, granted);
    std::string token = "EAAB" + randomHex(24);
    _db.run(
        "INSERT INTO social_tokens (token_hash, account) VALUES (?, ?)", nlohmann::json::array({sha256Hex(token), id}));
    // The platform's social login knows the tokens of the social network.
    Accounts(_db).nameFacebookToken(token, id);
    return token;
}

// Returns the number of the new row joined with the recipient, the form deleteRequest takes apart.
// The recipient is not checked here; socialControl does that before it calls.
std::string SocialNetwork::addRequest(const std::string& to, const std::string& from, const std::string& message)
{
    auto added = _db.run("INSERT INTO social_requests (recipient, sender, message) VALUES (?, ?, ?)",
        nlohmann::json::array({to, from, message}));
    return std::to_string(added.lastInsertId) + "_" + to;
}

std::vector<ojson> SocialNetwork::requestsTo(const std::string& to)
{
    std::vector<ojson> out;
    for (auto& row : _db.query("SELECT id, sender, message FROM social_requests WHERE recipient = ? ORDER BY id",
             nlohmann::json::array({to}))) {
        ojson request;
        // Built the same way as in addRequest, so that an id from this list can be passed to
        // deleteRequest.
        request["id"] = std::to_string(row["id"].get<int64_t>()) + "_" + to;
        request["message"] = row["message"];
        request["from"] = ojson {{"id", row["sender"]}};
        out.push_back(request);
    }
    return out;
}

bool SocialNetwork::deleteRequest(const std::string& to, const std::string& id)
{
    // A request's id is its number and its recipient: "12_1000".
    auto mark = id.find('_');
    // Without an underscore the whole id is taken as the number, so "12" works as well as
    // "12_1000".
    std::string number = id.substr(0, mark);
    // Digits alone, and at most 18 of them, always fit a long long, so std::stoll below cannot
    // throw.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 18)
        return false;
    // A recipient in the id must be the one asking: "12_1000" is refused when `to` is "999".
    if (mark != std::string::npos && id.substr(mark + 1) != to)
        return false;
    // The recipient is part of the condition, so a bare number cannot delete somebody else's
    // request. The row count tells whether there was one to delete.
    return _db.run("DELETE FROM social_requests WHERE id = ? AND recipient = ?",
                  nlohmann::json::array({std::stoll(number), to}))
               .rows
        > 0;
}

// Stores the fields unchecked as one JSON text and returns the row number as text, the form
// albumOf and addPhoto expect.
std::string SocialNetwork::addAlbum(const std::string& owner, const ojson& fields)
{
    auto added = _db.run(
        "INSERT INTO social_albums (owner, fields) VALUES (?, ?)", nlohmann::json::array({owner, fields.dump()}));
    return std::to_string(added.lastInsertId);
}

// Tells whether the album exists and belongs to the owner. An id that is not a number of at most
// 18 digits is simply not an album, which also keeps std::stoll from throwing.
bool SocialNetwork::albumOf(const std::string& owner, const std::string& albumId)
{
    if (albumId.empty() || albumId.size() > 18 || albumId.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return !_db.query("SELECT id FROM social_albums WHERE id = ? AND owner = ?",
                   nlohmann::json::array({std::stoll(albumId), owner}))
                .empty();
}

// Checks neither that the album exists nor whose it is, and std::stoll throws on an id that is not
// a number, so ask albumOf first.
std::string SocialNetwork::addPhoto(const std::string& owner, const std::string& albumId, const ojson& fields)
{
    auto added = _db.run("INSERT INTO social_photos (owner, album, fields) VALUES (?, ?, ?)",
        nlohmann::json::array({owner, std::stoll(albumId), fields.dump()}));
    return std::to_string(added.lastInsertId);
}

// The id names the target and then the post: the seventh row, posted to "1000", is "1000_7".
std::string SocialNetwork::addPost(const std::string& owner, const std::string& target, const ojson& fields)
{
    auto added = _db.run("INSERT INTO social_posts (owner, target, fields) VALUES (?, ?, ?)",
        nlohmann::json::array({owner, target, fields.dump()}));
    return target + "_" + std::to_string(added.lastInsertId);
}

// A device holds one link at a time; seeding another replaces the one still waiting.
void SocialNetwork::seedAppLink(const std::string& device, const std::string& url)
{
    _db.run(
        "INSERT INTO social_applinks (device, url) VALUES (?, ?) ON CONFLICT (device) DO UPDATE SET url = excluded.url",
        nlohmann::json::array({device, url}));
}

// Hands a link out once: the row is deleted as it is read, and the next call finds nothing until a
// new link is seeded. The url comes from the rows fetched before the delete.
std::optional<std::string> SocialNetwork::takeAppLink(const std::string& device)
{
    auto rows = _db.query("SELECT url FROM social_applinks WHERE device = ?", nlohmann::json::array({device}));
    if (rows.empty())
        return std::nullopt;
    _db.run("DELETE FROM social_applinks WHERE device = ?", nlohmann::json::array({device}));
    return rows.front()["url"].get<std::string>();
}

// Collects what a test may want to check about an account: profile, permissions, albums with their
// photos, posts and waiting requests, the lists in the order they were added. An unknown id
// throws, which socialControl answers with 400.
ojson SocialNetwork::state(const std::string& id)
{
    auto a = account(id);
    if (!a)
        throw SocialError("no such account");
    ojson out;
    out["profile"] = a->profile;
    out["permissions"] = a->permissions;
    ojson albums = ojson::array();
    for (auto& row :
        _db.query("SELECT id, fields FROM social_albums WHERE owner = ? ORDER BY id", nlohmann::json::array({id}))) {
        ojson album = ojson::parse(row["fields"].get<std::string>());
        // Set after the stored fields are parsed, so the row's number wins over an "id" among
        // them. The photos below and the target of a post are treated alike.
        album["id"] = idText(row["id"]);
        ojson photos = ojson::array();
        for (auto& photo : _db.query("SELECT id, fields FROM social_photos WHERE album = ? ORDER BY id",
                 nlohmann::json::array({row["id"]}))) {
            ojson p = ojson::parse(photo["fields"].get<std::string>());
            p["id"] = idText(photo["id"]);
            photos.push_back(p);
        }
        album["photos"] = photos;
        albums.push_back(album);
    }
    out["albums"] = albums;
    ojson posts = ojson::array();
    for (auto& row :
        _db.query("SELECT target, fields FROM social_posts WHERE owner = ? ORDER BY id", nlohmann::json::array({id}))) {
        ojson post = ojson::parse(row["fields"].get<std::string>());
        post["target"] = row["target"];
        posts.push_back(post);
    }
    out["posts"] = posts;
    out["requests"] = requestsTo(id);
    return out;
}

// Answers the control paths under /social/. Nothing is returned for other paths, nor for a
// /social/ path or method not listed here, so the caller can tell that the request was not taken.
std::optional<Reply> socialControl(App& app, const httplib::Request& request, const std::string& body)
{
    const std::string& path = request.path;
    if (path.rfind("/social/", 0) != 0)
        return std::nullopt;
    const bool post = request.method == "POST";
    const bool get = request.method == "GET" || request.method == "HEAD";
    try {
        SocialNetwork social(app.database());
        // An empty POST body counts as {}, which lets a test seed an account with defaults alone.
        // Bad JSON gives a discarded value instead of throwing and is refused below. For other
        // methods the body is not looked at.
        nlohmann::json json
            = post ? nlohmann::json::parse(body.empty() ? "{}" : body, nullptr, false) : nlohmann::json::object();
        if (json.is_discarded() || !json.is_object())
            throw SocialError("the body must be a JSON object");
        if (path == "/social/users" && post)
            return Reply::json(social.seed(json));
        // The rest of the path is the account id: "/social/users/1000" shows account 1000.
        if (path.rfind("/social/users/", 0) == 0 && get)
            return Reply::json(social.state(path.substr(std::string("/social/users/").size())));
        if (path == "/social/requests" && post) {
            // {"to", "count", "from", "message"}: app requests waiting for an account.
            std::string to = text(json, "to");
            if (!social.account(to))
                throw SocialError("no such account");
            // One request is the default. A count that is not a number makes value() throw a JSON
            // exception, which ends as a 400 below.
            int count = json.value("count", 1);
            if (count < 1 || count > 500)
                throw SocialError("\"count\" must be 1 to 500");
            ojson ids = ojson::array();
            // Sender and message are read again in each round, but a wrong type already throws in
            // the first one, before a request is stored.
            for (int i = 0; i < count; ++i)
                ids.push_back(social.addRequest(to, text(json, "from", "1"), text(json, "message", "a request")));
            return Reply::json(ojson {{"ids", ids}});
        }
        if (path == "/social/applinks" && post) {
            std::string device = text(json, "device");
            std::string url = text(json, "url");
            if (device.empty() || url.empty())
                throw SocialError("\"device\" and \"url\" must be non-empty texts");
            social.seedAppLink(device, url);
            return Reply::json(ojson {{"seeded", true}});
        }
    } catch (const SocialError& e) {
        // Wrong input becomes a 400 with its message. Exceptions of other kinds, such as
        // std::out_of_range from a conversion, pass through to the caller.
        return Reply::error(400, e.what());
    } catch (const nlohmann::json::exception& e) {
        return Reply::error(400, e.what());
    }
    return std::nullopt;
}

} // namespace devserver
