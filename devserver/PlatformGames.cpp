/*
 * Keeps one game state per connection and app in SQL tables and serves it through platform calls,
 * together with a log of client notifications. A handler first settles who the caller is, makes
 * sure the tables exist, checks that the caller may act, and only then reads or writes rows. Rows
 * leave through gameObject, which works out the turn markers at read time from the stored state,
 * its age and the nudge wait. gamesControl writes to the same tables without a platform caller, so
 * states, the wait and the notification log can be set up or inspected from outside.
 */
#include "PlatformGames.h"

#include "App.h"
#include "Call.h"
#include "Clock.h"
#include "Database.h"
#include "PlatformChats.h"
#include "Service.h"

#include <algorithm>
#include <vector>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// How long the waiting side must wait before it may nudge, unless control sets another time.
constexpr int64_t DEFAULT_NUDGE_WAIT_MS = 24 * 3600 * 1000;

// Every entry point calls this before its first query on these tables; IF NOT EXISTS makes
// repeated calls harmless. The chat tables are included because membership and contact lookups
// read them.
void ensureTables(Database& db)
{
    ensureChatTables(db);
    // The primary key (connectionId, appId) is what lets INSERT OR REPLACE overwrite a game
    // instead of adding a second one. raw marks rows written by control, whose state is shown
    // unchanged.
    db.exec("CREATE TABLE IF NOT EXISTS platform_games (connectionId TEXT NOT NULL, appId TEXT NOT NULL, "
            "state TEXT NOT NULL, data TEXT, firstTurn INTEGER NOT NULL DEFAULT 0, updatedMs INTEGER NOT NULL, "
            "raw INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (connectionId, appId));"
            "CREATE TABLE IF NOT EXISTS platform_notifications (seq INTEGER PRIMARY KEY AUTOINCREMENT, senderId TEXT "
            "NOT NULL, "
            "recipientId TEXT NOT NULL, text TEXT, useFacebook TEXT, atMs INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS platform_settings (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

// Read from the table on each use, so a new wait also applies to turns that are already stored.
int64_t nudgeWait(Database& db)
{
    auto rows = db.query("SELECT value FROM platform_settings WHERE name = 'nudgeWaitMs'", json::array());
    return rows.empty() ? DEFAULT_NUDGE_WAIT_MS : rows.front()["value"].get<int64_t>();
}

// The app of the host addressed: "NAME.apps.localhost" is the app NAME (as the platform writes
// it, first letter capital); any other host is the game's own.
std::string appOfHost(const Call& call)
{
    std::string host = call.header("Host");
    // Drops the port; without a colon, find gives npos and substr keeps the whole host.
    host = host.substr(0, host.find(':'));
    const std::string suffix = ".apps.localhost";
    // The strict size comparison guarantees at least one character before the suffix, which
    // name[0] below needs. "chess.apps.localhost:8080" gives "Chess", while a bare
    // ".apps.localhost" falls through to the default.
    if (host.size() > suffix.size() && host.ends_with(suffix)) {
        std::string name = host.substr(0, host.size() - suffix.size());
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    }
    return "Brimble";
}

// Turns a stored row into the object sent to clients. The markers are added to a copy and never
// written back: a stored "turn_42" with firstTurn 1 that is older than the wait is shown as
// "turn_42_firstTurn_canNudge".
json gameObject(Database& db, const json& row)
{
    std::string state = row["state"].get<std::string>();
    if (row["raw"].get<int64_t>() == 0 && state.starts_with("turn_")) {
        if (row["firstTurn"].get<int64_t>() != 0)
            state += "_firstTurn";
        // The age counts from the last write, so any update restarts the wait. An age exactly
        // equal to the wait does not count yet.
        if (nowMilliseconds() - row["updatedMs"].get<int64_t>() > nudgeWait(db))
            state += "_canNudge";
    }
    json game {
        {"appId", row["appId"]}, {"state", state}, {"lastUpdatedAt", std::to_string(row["updatedMs"].get<int64_t>())}};
    if (row["data"].is_string()) {
        // Parsing with exceptions off yields a discarded value for bad text, which is not an
        // object, so "data" is then simply left out.
        json data = json::parse(row["data"].get<std::string>(), nullptr, false);
        if (data.is_object())
            game["data"] = data;
    }
    return game;
}

// The members of a connection the caller takes part in; refused when the caller is not in it.
std::vector<std::string> membersFor(Database& db, const std::string& connectionId, const std::string& me)
{
    std::vector<std::string> members;
    bool in = false;
    for (const auto& row :
        db.query("SELECT userId, hasLeft FROM chat_members WHERE chatId = ?", json::array({connectionId}))) {
        // Members who have left do not count, neither as callers nor as players who can be given
        // the turn.
        if (row["hasLeft"].get<int64_t>() != 0)
            continue;
        members.push_back(row["userId"].get<std::string>());
        in = in || members.back() == me;
    }
    // An unknown or empty connection id has no member rows, so it is refused in the same way as a
    // connection the caller is not in.
    if (!in)
        refusePlatformCall("INVALID_INPUT");
    return members;
}

std::optional<json> gameRow(Database& db, const std::string& connectionId, const std::string& appId)
{
    auto rows = db.query(
        "SELECT * FROM platform_games WHERE connectionId = ? AND appId = ?", json::array({connectionId, appId}));
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

// Without a row the reply still has the "game" key, holding an empty object.
json updateReply(Database& db, const std::string& connectionId, const std::optional<json>& row)
{
    json games = json::object();
    if (row)
        games[connectionId] = gameObject(db, *row);
    return json {{"update", {{"game", games}}}};
}

// Validates the state and data, then replaces the whole row. Data is not merged: an update that
// sends none clears what was stored before.
json gameUpdate(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    const std::string connectionId = formValue(call.form, "connectionId").value_or("");
    const std::string state = formValue(call.form, "state").value_or("");
    auto members = membersFor(db, connectionId, me);
    // "turn_" is five characters, so "turn_42" names user 42, who must be a current member. A
    // state sent back with its markers, such as "turn_42_firstTurn", would look for a member
    // "42_firstTurn".
    const bool turn
        = state.starts_with("turn_") && std::find(members.begin(), members.end(), state.substr(5)) != members.end();
    // Besides a turn, only a plain deletion or one in the caller's own name is accepted;
    // "deletedBy_" with another member's id is refused.
    if (!turn && state != "deleted" && state != "deletedBy_" + me)
        refusePlatformCall("INVALID_INPUT");
    std::optional<std::string> data;
    // An absent, empty or literal "null" value is stored as SQL NULL; anything else must parse to
    // a JSON object.
    if (auto text = formValue(call.form, "data"); text && *text != "null" && !text->empty()) {
        if (!json::parse(*text, nullptr, false).is_object())
            refusePlatformCall("INVALID_INPUT");
        data = *text;
    }
    const std::string appId = appOfHost(call);
    // Must be read before the write below, which replaces the row that decides whether this turn
    // opens a game.
    auto before = gameRow(db, connectionId, appId);
    // A turn is first when there is no row or the old state was a deletion: after "deletedBy_7",
    // "turn_42" gets the mark, and the following "turn_7" clears it.
    const bool first = turn && (!before || before->at("state").get<std::string>().find("deleted") != std::string::npos);
    db.run("INSERT OR REPLACE INTO platform_games (connectionId, appId, state, data, firstTurn, updatedMs, raw) "
           "VALUES (?, ?, ?, ?, ?, ?, 0)",
        json::array(
            {connectionId, appId, state, data ? json(*data) : json(nullptr), first ? 1 : 0, nowMilliseconds()}));
    return updateReply(db, connectionId, gameRow(db, connectionId, appId));
}

json gameGet(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    const std::string connectionId = formValue(call.form, "connectionId").value_or("");
    membersFor(db, connectionId, me);
    return updateReply(db, connectionId, gameRow(db, connectionId, appOfHost(call)));
}

// Every game of the host's app (of one connection when "connectionId" is given) the caller plays.
json gameList(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    if (auto connectionId = formValue(call.form, "connectionId")) {
        membersFor(db, *connectionId, me);
        return updateReply(db, *connectionId, gameRow(db, *connectionId, appOfHost(call)));
    }
    json games = json::object();
    // The join does the membership check here: connections the caller has left or never joined
    // drop out silently instead of refusing the call.
    for (const auto& row : db.query("SELECT g.* FROM platform_games g JOIN chat_members m ON m.chatId = g.connectionId "
                                    "AND m.userId = ? AND m.hasLeft = 0 WHERE g.appId = ? ORDER BY g.connectionId",
             json::array({me, appOfHost(call)})))
        games[row["connectionId"].get<std::string>()] = gameObject(db, row);
    return json {{"update", {{"game", games}}}};
}

json contactGames(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    const std::string prefix = "/api/multiplayerGame/contact/";
    // The path is split while still encoded and the id decoded afterwards, so the slash search
    // sees only the separators of the raw target.
    std::string raw = call.request.target.substr(0, call.request.target.find('?'));
    std::string rest = raw.compare(0, prefix.size(), prefix) == 0 ? raw.substr(prefix.size()) : std::string();
    // A target without the prefix leaves rest empty, so no slash is found and the call is refused
    // along with any ending other than "list".
    size_t slash = rest.find('/');
    if (slash == std::string::npos || rest.substr(slash + 1) != "list")
        refusePlatformCall("INVALID_INPUT");
    std::string contactId = decodePathSegment(rest.substr(0, slash)).value_or("");
    auto contact = db.query("SELECT userA, userB FROM chat_contacts WHERE id = ?", json::array({contactId}));
    // The code below relies on this refusal ending the call, since it reads contact.front().
    if (contact.empty())
        refusePlatformCall("INVALID_INPUT");
    // The contact's id also serves as chat id and as the connectionId of its games, so one id
    // works for all three lookups.
    membersFor(db, contactId, me);
    const std::string other = contact.front()[contact.front()["userA"] == me ? "userB" : "userA"].get<std::string>();
    json games = json::array();
    for (const auto& row :
        db.query("SELECT * FROM platform_games WHERE connectionId = ? ORDER BY appId", json::array({contactId}))) {
        json game = gameObject(db, row);
        game["contactId"] = contactId;
        game["userId"] = other;
        games.push_back(game);
    }
    return json {{"games", games}};
}

// Only records the notification; the rows are read back through the control call "GET
// /notifications".
json notificationSend(Call& call)
{
    const std::string me = platformCaller(call);
    Database& db = call.app.database();
    ensureTables(db);
    // A caller can send only in their own name; a missing senderId reads as empty and fails the
    // comparison.
    if (formValue(call.form, "senderId").value_or("") != me)
        refusePlatformCall("AUTHENTICATION_FAILED");
    const std::string recipient = formValue(call.form, "recipientId").value_or("");
    if (recipient.empty() || !platformUserObject(call.app, recipient))
        refusePlatformCall("USER_NOT_FOUND");
    db.run("INSERT INTO platform_notifications (senderId, recipientId, text, useFacebook, atMs) VALUES (?, ?, ?, ?, ?)",
        json::array({me, recipient, formValue(call.form, "text").value_or(""),
            formValue(call.form, "useFacebook").value_or(""), nowMilliseconds()}));
    return json {{"success", true}};
}

} // namespace

// Keys the games by appId, unlike the handlers' replies, which key them by connection. Membership
// is not checked here.
json gamesOfConnection(App& app, const std::string& connectionId)
{
    Database& db = app.database();
    ensureTables(db);
    json games = json::object();
    for (const auto& row :
        db.query("SELECT * FROM platform_games WHERE connectionId = ? ORDER BY appId", json::array({connectionId})))
        games[row["appId"].get<std::string>()] = gameObject(db, row);
    return games;
}

void installPlatformGames(Service& service)
{
    addPlatformApi(service, "/game/update", gameUpdate);
    addPlatformApi(service, "/game/get", gameGet);
    addPlatformApi(service, "/game/list", gameList);
    addPlatformApi(service, "/games/list", gameList);
    addPlatformApi(service, "/multiplayerGame/contact/*", contactGames);
    addPlatformApi(service, "/client/notification/send", notificationSend);
}

std::optional<Reply> gamesControl(App& app, const std::string& method, const std::string& path, const std::string& body)
{
    Database& db = app.database();
    if (method == "GET" && path == "/notifications") {
        ensureTables(db);
        return Reply::json(json {{"notifications",
            db.query("SELECT senderId, recipientId, text, useFacebook FROM platform_notifications ORDER BY seq",
                json::array())}});
    }
    // Calls meant for others return before the body is parsed, so they never get a 400 from here.
    if (method != "POST" || (path != "/games" && path != "/games/nudgeWait"))
        return std::nullopt;
    nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (!request.is_object())
        return Reply::error(400, "the body must be a JSON object");
    ensureTables(db);
    if (path == "/games/nudgeWait") {
        // With "ms" set to 0, a turn shows as nudgeable once a single millisecond has passed since
        // its update.
        if (!request.contains("ms") || !request["ms"].is_number_integer())
            return Reply::error(400, "\"ms\" must be a whole number of milliseconds");
        db.run("INSERT OR REPLACE INTO platform_settings (name, value) VALUES ('nudgeWaitMs', ?)",
            json::array({request["ms"]}));
        return Reply::json(json {{"nudgeWaitMs", request["ms"]}});
    }
    // Only presence and type are checked; membership and the form of the state are not, unlike in
    // gameUpdate.
    for (const char* key : {"connectionId", "appId", "state"}) {
        if (!request.contains(key) || !request[key].is_string() || request[key].get<std::string>().empty())
            return Reply::error(400, std::string("\"") + key + "\" must be a non-empty text");
    }
    std::optional<std::string> data;
    // Any JSON value is stored, but gameObject shows only objects, so an array is kept without
    // appearing in replies.
    if (request.contains("data"))
        data = request["data"].dump();
    // A raw state is stored and shown as given, markers and all.
    db.run("INSERT OR REPLACE INTO platform_games (connectionId, appId, state, data, firstTurn, updatedMs, raw) VALUES "
           "(?, ?, ?, ?, 0, ?, 1)",
        json::array({request["connectionId"], request["appId"], request["state"], data ? json(*data) : json(nullptr),
            nowMilliseconds()}));
    return Reply::json(json {{"connectionId", request["connectionId"]}, {"appId", request["appId"]}});
}

} // namespace devserver
