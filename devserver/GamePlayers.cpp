/*
 * Keeps the game's players in database tables: one JSON record per player, with sessions, likes,
 * presence, passwords and notes in tables beside it. Records are read and written whole, and
 * reading one also proves that an id string is a plain number naming a stored player, so other
 * methods do that before converting the id. Sessions are found by the hash of their token.
 * Checking one is also what stamps the player's presence, and the online state is worked out from
 * that stamp. The constructor brings the tables up to date before any other call, while the
 * platform's own token table must come from elsewhere.
 */
#include "GamePlayers.h"

#include "GameEndpoints.h"

#include "Clock.h"
#include "Database.h"
#include "Digest.h"
#include "Reply.h"

#include <algorithm>
#include <map>
#include <set>

namespace devserver {

using json = nlohmann::ordered_json;

GamePlayers::GamePlayers(Database& database)
    : _db(database)
{
    // IF NOT EXISTS leaves a table from an older state file as it was, so columns added later need
    // the steps below. The platform token's column is not in this statement: even a new database
    // gets it from the last step.
    _db.exec("CREATE TABLE IF NOT EXISTS game_users (id INTEGER PRIMARY KEY AUTOINCREMENT, "
             "platform_id TEXT NOT NULL UNIQUE, record TEXT NOT NULL, token_hash TEXT);"
             "CREATE TABLE IF NOT EXISTS game_sessions (token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL, "
             "opened_ms INTEGER NOT NULL DEFAULT 0);"
             "CREATE TABLE IF NOT EXISTS game_passwords (user_id INTEGER PRIMARY KEY, hash TEXT NOT NULL);"
             "CREATE TABLE IF NOT EXISTS game_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
             "user_id TEXT, body TEXT NOT NULL, created INTEGER NOT NULL);"
             "CREATE TABLE IF NOT EXISTS game_from_links (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT, "
             "link TEXT NOT NULL, created INTEGER NOT NULL);"
             "CREATE TABLE IF NOT EXISTS game_likes (user_id INTEGER NOT NULL, song_id TEXT NOT NULL, "
             "PRIMARY KEY (user_id, song_id));"
             "CREATE TABLE IF NOT EXISTS game_presence (user_id INTEGER PRIMARY KEY, last_ms INTEGER NOT NULL)");
    // State files written before sessions were dated get the column here; their sessions count as
    // opened now, so they expire a lifetime after the first start that reads them.
    bool dated = false;
    // SQLite's ADD COLUMN has no IF NOT EXISTS and fails on a column already there, hence the look
    // at the column list first.
    for (const auto& column : _db.query("PRAGMA table_info(game_sessions)"))
        dated = dated || column["name"] == "opened_ms";
    if (!dated) {
        _db.exec("ALTER TABLE game_sessions ADD COLUMN opened_ms INTEGER NOT NULL DEFAULT 0");
        // Without this the old rows would keep the default 0, an opening in 1970, and the first
        // check would end them all.
        _db.run("UPDATE game_sessions SET opened_ms = ?", nlohmann::json::array({nowMilliseconds()}));
    }
    // Sessions of state files written before they were tied to the platform's token have none:
    // they end with their lifetime or the game's log-out only.
    bool tied = false;
    for (const auto& column : _db.query("PRAGMA table_info(game_sessions)"))
        tied = tied || column["name"] == "platform_token_hash";
    // The column may stay null: the check tests the platform token only where a hash was stored.
    if (!tied)
        _db.exec("ALTER TABLE game_sessions ADD COLUMN platform_token_hash TEXT");
}

namespace {

// Switches the game keeps on the device alone: no request ever tells the server about them, so a
// value in the server's record could only be a stale one, and the client would take it over the
// player's own choice at every reply.
constexpr const char* DEVICE_SETTINGS[] {
    "soundsFX", "opponentAnswerShown", "shouldPostOGActions", "showChatConfirmationPowerUp"};

bool isDeviceSetting(const std::string& key)
{
    return std::find(std::begin(DEVICE_SETTINGS), std::end(DEVICE_SETTINGS), key) != std::end(DEVICE_SETTINGS);
}

} // namespace

// The starting values overwrite members of the same name: a record given with "cash" 900 comes out
// with 250. The members given keep their place ahead of the new ones.
json GamePlayers::withStartingMembers(json record)
{
    record["age"] = 0;
    record["cash"] = 250;
    record["powerups"] = 5;
    record["genres"] = json::array();
    // A purchase at the trial price is granted only for a playlist whose id is in this list.
    record["newReleasesTried"] = json::array();
    record["bestWeeklyScore"] = 0;
    record["pushEnabled"] = true;
    record["chatFiltered"] = false;
    record["locationShown"] = true;
    record["shouldRemainOffline"] = false;
    record["numberOfFreePlaylistsAvailable"] = 2;
    record["created"] = nowSeconds();
    record["flags"] = json::object();
    return record;
}

std::string GamePlayers::ensure(const std::string& platformId, const json& record)
{
    // A platform account already known keeps its stored record: the insert then does nothing, and
    // `record` is ignored.
    _db.run("INSERT INTO game_users (platform_id, record) VALUES (?, ?) ON CONFLICT (platform_id) DO NOTHING",
        nlohmann::json::array({platformId, dumpJson(record)}));
    // The id is read back by account because an insert that met a conflict made no new row to take
    // it from.
    auto rows = _db.query("SELECT id FROM game_users WHERE platform_id = ?", nlohmann::json::array({platformId}));
    return rows.empty() ? std::string() : std::to_string(rows.front()["id"].get<int64_t>());
}

std::optional<json> GamePlayers::record(const std::string& userId)
{
    // Eighteen digits at most always fit an int64_t, so std::stoll cannot throw here, nor in the
    // methods that call this first.
    if (userId.empty() || userId.find_first_not_of("0123456789") != std::string::npos || userId.size() > 18)
        return std::nullopt;
    auto rows = _db.query("SELECT record FROM game_users WHERE id = ?", nlohmann::json::array({std::stoll(userId)}));
    if (rows.empty())
        return std::nullopt;
    // With exceptions off, text that does not parse gives a discarded value, which is no object: a
    // broken record reads as an unknown player.
    json stored = json::parse(rows.front()["record"].get<std::string>(), nullptr, false);
    if (!stored.is_object())
        return std::nullopt;
    json out;
    // The id comes from the row's key, not from the stored text, and goes in first so that it
    // leads the ordered members.
    out["id"] = userId;
    // Records written before the device's own switches were left out may still hold them.
    for (auto& [key, value] : stored.items()) {
        if (key != "id" && !isDeviceSetting(key))
            out[key] = value;
    }
    return out;
}

// Replaces the whole record, so members missing from `record` are lost; merge is the way to change
// a few. The id must be a number, or std::stoll throws, and an id without a row changes nothing.
void GamePlayers::store(const std::string& userId, const json& record)
{
    json kept = record;
    kept.erase("id");
    kept.erase("token");
    _db.run(
        "UPDATE game_users SET record = ? WHERE id = ?", nlohmann::json::array({dumpJson(kept), std::stoll(userId)}));
}

std::optional<json> GamePlayers::merge(const std::string& userId, const json& changes)
{
    auto current = record(userId);
    if (!current)
        return std::nullopt;
    for (auto& [key, value] : changes.items()) {
        // A member is replaced whole, nested objects too: to change one flag, the caller passes
        // the complete "flags" object. A null is stored as null and does not remove the member.
        if (key != "id" && key != "token")
            (*current)[key] = value;
    }
    store(userId, *current);
    return current;
}

std::optional<std::string> GamePlayers::findBy(const std::string& member, const std::string& value)
{
    // The member name is ours, never the client's: it is bound as a JSON path parameter anyway.
    auto rows = _db.query(
        "SELECT id FROM game_users WHERE json_extract(record, ?) = ?", nlohmann::json::array({"$." + member, value}));
    // When several records match, the first row returned is taken, and the query sets no order
    // among them.
    if (rows.empty())
        return std::nullopt;
    return std::to_string(rows.front()["id"].get<int64_t>());
}

std::optional<std::string> GamePlayers::findByIgnoringCase(const std::string& member, const std::string& value)
{
    // SQLite's built-in lower() folds ASCII letters only, so accented capitals still differ from
    // their small forms.
    auto rows = _db.query("SELECT id FROM game_users WHERE lower(json_extract(record, ?)) = lower(?)",
        nlohmann::json::array({"$." + member, value}));
    if (rows.empty())
        return std::nullopt;
    return std::to_string(rows.front()["id"].get<int64_t>());
}

std::optional<std::string> GamePlayers::platformId(const std::string& userId)
{
    // This makes both std::stoll and rows.front() below valid: the id is a number and its row
    // exists.
    if (!record(userId))
        return std::nullopt;
    auto rows
        = _db.query("SELECT platform_id FROM game_users WHERE id = ?", nlohmann::json::array({std::stoll(userId)}));
    return rows.front()["platform_id"].get<std::string>();
}

std::optional<std::string> GamePlayers::byPlatformId(const std::string& platformId)
{
    // Only looks the account up; unlike ensure, it never creates a player.
    auto rows = _db.query("SELECT id FROM game_users WHERE platform_id = ?", nlohmann::json::array({platformId}));
    if (rows.empty())
        return std::nullopt;
    return std::to_string(rows.front()["id"].get<int64_t>());
}

std::vector<std::string> GamePlayers::ids()
{
    std::vector<std::string> out;
    for (const auto& row : _db.query("SELECT id FROM game_users ORDER BY id DESC"))
        out.push_back(std::to_string(row["id"].get<int64_t>()));
    return out;
}

void GamePlayers::like(const std::string& userId, const nlohmann::json& songIds, bool liked)
{
    // One statement over the whole list, in one transaction: a list costs one write, not one each.
    Database::Transaction transaction(_db);
    // The ids become text whatever their JSON type, so 42 and "42" are the same song.
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& song : songIds)
        ids.push_back(song.is_string() ? song.get<std::string>() : song.dump());
    // Liking a song twice or unliking one never liked changes nothing: the primary key ignores the
    // repeat and the delete finds no row.
    if (liked)
        _db.run("INSERT OR IGNORE INTO game_likes (user_id, song_id) SELECT ?, value FROM json_each(?)",
            nlohmann::json::array({std::stoll(userId), ids.dump()}));
    else
        _db.run("DELETE FROM game_likes WHERE user_id = ? AND song_id IN (SELECT value FROM json_each(?))",
            nlohmann::json::array({std::stoll(userId), ids.dump()}));
    transaction.commit();
}

// Two queries serve any number of players and songs, and the reply is then put together in memory.
// Asked for players 7 and 3 about songs "a" and "b", with both liking "a", it gives {"a": ["7",
// "3"], "b": []}.
json GamePlayers::likers(const nlohmann::json& userIds, const nlohmann::json& songIds)
{
    auto text = [](const nlohmann::json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); };
    // The asked players who exist, in the order asked; ids that are no game id name nobody.
    nlohmann::json asked = nlohmann::json::array();
    for (const auto& user : userIds) {
        std::string id = text(user);
        // The same test as in record(), so that one bad id is skipped and does not make std::stoll
        // throw for the whole list.
        if (!id.empty() && id.size() <= 18 && id.find_first_not_of("0123456789") == std::string::npos)
            asked.push_back(std::stoll(id));
    }
    nlohmann::json songs = nlohmann::json::array();
    for (const auto& song : songIds)
        songs.push_back(text(song));
    // Likes are rows of their own with no tie to game_users, so the players' existence is asked
    // separately.
    std::vector<int64_t> known;
    for (const auto& row : _db.query("SELECT id FROM game_users WHERE id IN (SELECT value FROM json_each(?))",
             nlohmann::json::array({asked.dump()})))
        known.push_back(row["id"].get<int64_t>());
    std::map<std::string, std::set<int64_t>> liking;
    for (const auto& row : _db.query("SELECT user_id, song_id FROM game_likes WHERE user_id IN (SELECT value FROM "
                                     "json_each(?)) AND song_id IN (SELECT value FROM json_each(?))",
             nlohmann::json::array({asked.dump(), songs.dump()})))
        liking[row["song_id"].get<std::string>()].insert(row["user_id"].get<int64_t>());
    json out = json::object();
    // Walks the asked songs, not the likes found, so a song nobody likes still gets its empty
    // list.
    for (const auto& song : songs) {
        const std::string id = song.get<std::string>();
        json users = json::array();
        const auto found = liking.find(id);
        for (const auto& user : asked) {
            const int64_t number = user.get<int64_t>();
            if (found != liking.end() && found->second.count(number)
                && std::find(known.begin(), known.end(), number) != known.end())
                users.push_back(std::to_string(number));
        }
        out[id] = users;
    }
    return out;
}

json GamePlayers::likedSongs(const std::string& userId)
{
    json out = json::array();
    // An unknown player gets an empty list, the same answer as a player without likes.
    if (!record(userId))
        return out;
    for (const auto& row : _db.query("SELECT song_id FROM game_likes WHERE user_id = ? ORDER BY song_id",
             nlohmann::json::array({std::stoll(userId)})))
        out.push_back(row["song_id"]);
    return out;
}

std::string GamePlayers::openSession(const std::string& userId, const std::string& platformToken)
{
    std::string token = randomHex(16);
    // Only hashes are stored, so the token returned here cannot be read back later. The platform
    // token is hashed the same way as the rows that check looks for.
    _db.run("INSERT INTO game_sessions (token_hash, user_id, opened_ms, platform_token_hash) VALUES (?, ?, ?, ?)",
        nlohmann::json::array({sha256Hex(token), std::stoll(userId), nowMilliseconds(), sha256Hex(platformToken)}));
    return token;
}

// The order matters: the player first, then the token, its owner, the platform token and the age.
// Presence is written only once all of them pass, so a refused call never makes a player look
// active.
GamePlayers::Access GamePlayers::check(const std::string& userId, const std::optional<std::string>& token)
{
    if (!record(userId))
        return Access::UnknownUser;
    if (!token || token->empty())
        return Access::AuthenticationFailed;
    auto rows = _db.query("SELECT user_id, opened_ms, platform_token_hash FROM game_sessions WHERE token_hash = ?",
        nlohmann::json::array({sha256Hex(*token)}));
    // Compared as text, so the id must be in its plain form: "007" finds the record of player 7
    // but is refused here.
    if (rows.empty() || std::to_string(rows.front()["user_id"].get<int64_t>()) != userId)
        return Access::AuthenticationFailed;
    // A session answers only while the platform token it was opened with does (the accounts keep
    // theirs in the same database, where the opening found it): the platform's log-out, or any
    // other end of that token, ends it too.
    const auto& opener = rows.front()["platform_token_hash"];
    if (opener.is_string()
        && _db.query("SELECT 1 FROM platform_tokens WHERE token_hash = ?", nlohmann::json::array({opener})).empty()) {
        closeSession(*token);
        return Access::AuthenticationFailed;
    }
    // A session opened "later" than now (the clock was set back since) has not aged at all.
    if (nowMilliseconds() - rows.front()["opened_ms"].get<int64_t>() >= SESSION_LIFETIME_MS) {
        // The limit itself is already too old: a session ends at exactly 2,592,000,000 ms. Its row
        // is deleted so that it no longer counts as open in isOnline.
        closeSession(*token);
        return Access::AuthenticationFailed;
    }
    // One row per player, shared by all their sessions: the latest granted call from any of them
    // sets the time.
    _db.run("INSERT INTO game_presence (user_id, last_ms) VALUES (?, ?) ON CONFLICT (user_id) DO UPDATE SET last_ms = "
            "excluded.last_ms",
        nlohmann::json::array({std::stoll(userId), nowMilliseconds()}));
    return Access::Granted;
}

std::optional<int64_t> GamePlayers::lastActiveSeconds(const std::string& userId)
{
    if (!record(userId))
        return std::nullopt;
    auto rows
        = _db.query("SELECT last_ms FROM game_presence WHERE user_id = ?", nlohmann::json::array({std::stoll(userId)}));
    if (rows.empty())
        return std::nullopt;
    // Whole seconds, rounded down: 61,999 ms gives 61.
    return rows.front()["last_ms"].get<int64_t>() / 1000;
}

bool GamePlayers::hidesPresence(const json& record)
{
    auto found = record.find("shouldRemainOffline");
    // A missing member, or one that is not a boolean, counts as not hiding.
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

bool GamePlayers::isOnline(const std::string& userId)
{
    auto kept = record(userId);
    if (!kept || hidesPresence(*kept))
        return false;
    // The presence row outlives the sessions. Without this test a player who logged out would
    // still show as online until the window ran out.
    if (_db.query("SELECT 1 FROM game_sessions WHERE user_id = ? LIMIT 1", nlohmann::json::array({std::stoll(userId)}))
            .empty())
        return false;
    // The window's end is outside it: a call 119 seconds ago counts as online, one 120 seconds ago
    // does not.
    auto last = lastActiveSeconds(userId);
    // A call dated "later" than now (the clock was set back since) is as recent as can be.
    return last && nowSeconds() - *last < ONLINE_WINDOW_SECONDS;
}

void GamePlayers::closeSession(const std::string& token)
{
    // Takes the token itself, not its hash; a token without a session deletes nothing.
    _db.run("DELETE FROM game_sessions WHERE token_hash = ?", nlohmann::json::array({sha256Hex(token)}));
}

void GamePlayers::closeSessions(const std::string& userId)
{
    _db.run("DELETE FROM game_sessions WHERE user_id = ?", nlohmann::json::array({std::stoll(userId)}));
}

void GamePlayers::setPasswordHash(const std::string& userId, const std::string& hash)
{
    // One hash per player: setting a new one replaces the old. The value is stored as given, so
    // the caller does the hashing.
    _db.run("INSERT INTO game_passwords (user_id, hash) VALUES (?, ?) ON CONFLICT (user_id) DO UPDATE SET hash = "
            "excluded.hash",
        nlohmann::json::array({std::stoll(userId), hash}));
}

void GamePlayers::note(const std::string& kind, const std::string& userId, const json& body)
{
    // Works on a copy, so the caller's body keeps its members. The body must be a JSON object, as
    // erasing by key throws on other types.
    json kept = body;
    // Credentials are never kept, even among the notes.
    for (const char* secret : {"authToken", "grandwellToken", "fbAccessToken", "password", "passwordhash"})
        kept.erase(secret);
    const int64_t now = nowSeconds();
    _db.run("INSERT INTO game_notes (kind, user_id, body, created) VALUES (?, ?, ?, ?)",
        nlohmann::json::array({kind, userId, dumpJson(kept), now}));
}

void GamePlayers::keepFromLink(const std::string& userId, const std::string& link)
{
    const int64_t now = nowSeconds();
    // A call without a player is stored as null, not as an empty string, and fromLinks passes that
    // null on.
    _db.run("INSERT INTO game_from_links (user_id, link, created) VALUES (?, ?, ?)",
        nlohmann::json::array({userId.empty() ? nlohmann::json(nullptr) : nlohmann::json(userId), link, now}));
}

json GamePlayers::fromLinks()
{
    json links = json::array();
    // Ordered by id, not by time: links that arrive within the same second still come out in the
    // order they were kept.
    for (auto& row :
        _db.query("SELECT user_id, link, created FROM game_from_links ORDER BY id", nlohmann::json::array())) {
        json entry;
        entry["userId"] = row["user_id"];
        entry["fromLink"] = row["link"];
        entry["time"] = row["created"];
        links.push_back(entry);
    }
    return links;
}

} // namespace devserver
