#include "GameEndpoints.h"
#include "GameEndpointRows.h"

#include "Concerts.h"

#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Digest.h"
#include "GameBots.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameDailyBonus.h"
#include "GamePlayers.h"
#include "GameSettings.h"
#include "GameShop.h"
#include "Mailbox.h"
#include "Reply.h"
#include "Router.h"
#include "Service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace devserver {

namespace game {

namespace {

// The ids of the playlists the configuration names as new: the set ones, else the three newest.
json newPlaylistIds(Database& db, GameCatalogue& catalogue)
{
    json set = GameSettings(db).newPlaylists();
    if (set.is_array())
        return json(set);
    json newest = json::array();
    auto genres = catalogue.genres();
    for (auto it = genres.rbegin(); it != genres.rend() && newest.size() < 3; ++it)
        newest.push_back((*it)["genreId"]);
    return newest;
}

} // namespace

Reply gameError(const std::string& code)
{
    return Reply::json(json {{"error", code}});
}

Reply empty()
{
    return Reply::json(json::object());
}

// The player's configuration: the preset chat messages and the newest playlists.
json playerConfig(Database& db, GameCatalogue& catalogue)
{
    auto preset = [](const char* id, const char* text) { return json {{"id", id}, {"text", text}}; };
    json config;
    config["nudgeMessages"] = json::array({preset("nudge1", "Your turn!"), preset("nudge2", "Still there? Let's play!"),
        preset("nudge3", "I'm waiting for your answers.")});
    config["starterMessages"] = json::array(
        {preset("starter1", "Good game!"), preset("starter2", "Rematch?"), preset("starter3", "Which playlist next?")});
    config["newPlaylistIds"] = newPlaylistIds(db, catalogue);
    return config;
}

std::string storageUrl(App& app)
{
    Service* storage = app.service("storage");
    return storage ? storage->url() : std::string();
}

Reply noteOnly(Request& r, const std::string& kind)
{
    json body = json::object();
    for (const auto& [name, value] : r.call.form)
        body[name] = value;
    r.players.note(kind, r.userId, body);
    return empty();
}

Handler recorded(std::string kind)
{
    return [kind](Request& r) { return noteOnly(r, kind); };
}

json ownedGenres(const json& record)
{
    return record.contains("genres") && record["genres"].is_array() ? record["genres"] : json::array();
}

json* ownedGenre(json& genres, const std::string& genreId)
{
    for (auto& owned : genres) {
        if (owned.is_object() && owned.value("genreId", std::string()) == genreId)
            return &owned;
    }
    return nullptr;
}

json flagsOf(GamePlayers& players, const std::string& userId)
{
    auto record = players.record(userId);
    json flags
        = record && record->contains("flags") && (*record)["flags"].is_object() ? (*record)["flags"] : json::object();
    return flags;
}

// The file name at the end of a storage address: the offers name their pictures below the
// storage's picture folders.
std::string fileNameOf(const json& address)
{
    std::string text = address.is_string() ? address.get<std::string>() : std::string();
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

namespace {

// The JSON members the client sends as the JSON text of a list (or, for flags, an object).
const std::vector<std::string>& listKeys()
{
    static const std::vector<std::string> keys {"opponentIds", "songs", "users", "events", "artists", "answers"};
    return keys;
}

EndpointTable& endpoints()
{
    static EndpointTable table = [] {
        EndpointTable rows;
        addAccountEndpoints(rows);
        addPlaylistEndpoints(rows);
        addMatchEndpoints(rows);
        addSongEndpoints(rows);
        addPromotionEndpoints(rows);
        return rows;
    }();
    return table;
}

// The error of a player id with a session token that does not match it; none when they match.
std::optional<Reply> refusedPlayer(GamePlayers& players, const std::string& userId, Call& call)
{
    switch (players.check(userId, call.param("authToken"))) {
    case GamePlayers::Access::UnknownUser:
        return gameError("UnknownUser");
    case GamePlayers::Access::AuthenticationFailed:
        return gameError("AUTHENTICATION_FAILED");
    case GamePlayers::Access::Granted:
        break;
    }
    return std::nullopt;
}

// The checks every call passes: the common parameters, the player's session token, the required
// members and the members that travel as JSON text.
Reply serve(Call& call, const Endpoint& endpoint)
{
    GamePlayers players(call.app.database());
    GameCatalogue catalogue(call.app.database(), storageUrl(call.app));
    GameChallenges challenges(call.app.database(), players, catalogue);
    Request request {call, players, catalogue, challenges, {}};
    // The bots are there from the first call on, and play the turns that have come due; a call
    // with nothing due pays one look at the clock.
    GameBotTurns& turns = call.app.gameBotTurns();
    if (const int64_t now = nowMilliseconds(); !turns.seeded || turns.nextDueMs <= now) {
        GameBots bots(call.app.database(), players, catalogue, challenges);
        if (!turns.seeded) {
            bots.seed();
            turns.seeded = true;
        }
        if (turns.nextDueMs <= now) {
            bots.playDue(now);
            turns.nextDueMs = bots.nextDueMs();
        }
    }
    if (!call.param("v") || !call.param("version"))
        return gameError("GENERIC_ERROR");
    if (auto userId = call.param("userId"); userId && !(userId->empty() && endpoint.emptyUserIdIsNone)) {
        if (auto refused = refusedPlayer(players, *userId, call))
            return *refused;
        request.userId = *userId;
    }
    if (auto link = call.param("fromLink"))
        players.keepFromLink(request.userId, *link);
    for (const auto& name : endpoint.required) {
        if (!call.param(name))
            return gameError("GENERIC_ERROR");
    }
    auto kinds = endpoint.jsonKeys;
    for (const auto& name : listKeys()) {
        if (std::none_of(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == name; }))
            kinds.emplace_back(name, Kind::Array);
    }
    for (const auto& [name, kind] : kinds) {
        auto text = call.param(name);
        if (!text)
            continue;
        json value = json::parse(*text, nullptr, false);
        if (kind == Kind::Array ? !value.is_array() : !value.is_object())
            return gameError("GENERIC_ERROR");
    }
    if (!endpoint.handler)
        return empty();
    return endpoint.handler(request);
}

// The catalogue documents: GETs with only their own parameters (the player's id and session token
// for the home page and the catalogue), checked as in forms.
Reply serveShop(Call& call, const std::string& document)
{
    GameShop shop(call.app.database());
    if (document == "categories")
        return Reply::json(shop.categories());
    GamePlayers players(call.app.database());
    auto userId = call.param("userId");
    if (!userId)
        return gameError("GENERIC_ERROR");
    if (auto refused = refusedPlayer(players, *userId, call))
        return *refused;
    GameCatalogue catalogue(call.app.database(), storageUrl(call.app));
    if (document == "shop") {
        // The category links keep their pictures as paths in the covers' folder, as the playlists
        // do; the client loads the link's address as it stands, so it gets this start's storage.
        json sections = shop.home();
        for (auto& section : sections) {
            if (section.value("type", std::string()) != "sections" || !section["data"].is_array())
                continue;
            for (auto& link : section["data"]) {
                if (!link.is_object() || !link.contains("urls") || !link["urls"].is_object())
                    continue;
                for (auto& url : link["urls"])
                    if (url.is_string())
                        url = catalogue.coverUrl(json {{"picUrl", url}});
            }
        }
        return Reply::json(sections);
    }
    // The player's experience rides on the playlists they own; the hash covers what is sent.
    GameChallenges challenges(call.app.database(), players, catalogue);
    json owned = ownedGenres(*players.record(*userId));
    json playlists = shop.playlists();
    for (auto& record : playlists) {
        std::string id = record.value("genreId", std::string());
        if (ownedGenre(owned, id))
            record["userXP"] = challenges.mastery(*userId, id);
    }
    json reply;
    reply["hash"] = GameShop::hashOf(playlists);
    reply["playlists"] = playlists;
    return Reply::json(reply);
}

} // namespace

} // namespace game

using game::json;
using game::playerConfig;
using game::storageUrl;

namespace {

void createCampaignEvents(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS game_campaign_events (ref TEXT NOT NULL, type TEXT NOT NULL, "
            "count INTEGER NOT NULL, PRIMARY KEY (ref, type))");
}

} // namespace

void countCampaignEvent(Database& db, const std::string& ref, const std::string& type)
{
    createCampaignEvents(db);
    db.run("INSERT INTO game_campaign_events (ref, type, count) VALUES (?, ?, 1) ON CONFLICT (ref, type) DO UPDATE SET "
           "count = count + 1",
        nlohmann::json::array({ref, type}));
}

nlohmann::ordered_json campaignEvents(Database& db)
{
    createCampaignEvents(db);
    json events = json::object();
    for (const auto& row : db.query("SELECT ref, type, count FROM game_campaign_events ORDER BY ref, type"))
        events[row["ref"].get<std::string>()][row["type"].get<std::string>()] = row["count"];
    return events;
}

json userPayload(Call& call, const std::string& userId, const json& extra)
{
    GamePlayers players(call.app.database());
    GameCatalogue catalogue(call.app.database(), storageUrl(call.app));
    GameChallenges challenges(call.app.database(), players, catalogue);
    challenges.closeWeek(userId);
    json record = *players.record(userId);
    // A new board each day until its prize is claimed.
    GameDailyBonus(call.app.database(), players, catalogue).offer(userId, record);
    // The owned playlists carry the player's experience on them.
    if (record.contains("genres") && record["genres"].is_array()) {
        for (auto& genre : record["genres"]) {
            if (genre.is_object() && genre.contains("genreId") && genre["genreId"].is_string())
                genre["level"] = challenges.mastery(userId, genre["genreId"].get<std::string>());
        }
    }
    players.store(userId, record);
    json user = *players.record(userId);
    for (auto& [key, value] : extra.items())
        user[key] = value;
    json reply;
    reply["user"] = user;
    reply["pvp"] = challenges.list(userId);
    reply["timestamp"] = nextWeeklyReset(nowSeconds());
    reply["newChallenges"] = challenges.newChallenges(userId);
    reply["bestMatchesDate"] = challenges.bestMatchesReset(userId);
    reply["quizToCreate"] = challenges.pairingsLeft(userId);
    reply["config"] = playerConfig(call.app.database(), catalogue);
    // The operator's in-game messages, when a test set some.
    if (json messages = GameSettings(call.app.database()).inGameMsg(); !messages.is_null())
        reply["inGameMsg"] = messages;
    // The player's running A/B test and the tests deployed to everyone (set on the record).
    if (!reply["user"].contains("abTest"))
        reply["user"]["abTest"] = nullptr;
    if (!reply["user"].contains("abTestsDeployed"))
        reply["user"]["abTestsDeployed"] = json::array();
    reply["pvpReset"] = true;
    // The home carousel a control call gave the player, sent with every payload.
    if (reply["user"].contains("carousel")) {
        reply["carousel"] = reply["user"]["carousel"];
        reply["user"].erase("carousel");
    }
    // One-shot members a test put on the record ("payloadExtras": a weekly flag, a daily spin,
    // "startChallenge", ...): sent with the next payload only.
    if (user.contains("payloadExtras")) {
        json extras = user["payloadExtras"];
        reply["user"].erase("payloadExtras");
        if (extras.is_object()) {
            for (auto& [key, value] : extras.items())
                reply[key] = value;
        }
        json cleared = *players.record(userId);
        cleared.erase("payloadExtras");
        players.store(userId, cleared);
    }
    return reply;
}
void installGameEndpoints(Service& service)
{
    for (auto& [path, endpoint] : game::endpoints()) {
        const game::Endpoint* entry = &endpoint;
        service.routes().add("POST", path, [entry](Call& call) { return game::serve(call, *entry); });
    }
    for (const char* document : {"categories", "shop", "list"}) {
        std::string name = document;
        service.routes().add("GET", "/user/genre/" + name, [name](Call& call) { return game::serveShop(call, name); });
    }
}

json achievementProgress(const json& record)
{
    int64_t played = record.value("quizzesPlayed", int64_t {0});
    int64_t level = played >= 50 ? 3 : played >= 10 ? 2 : played >= 1 ? 1 : 0;
    int64_t goal = played >= 10 ? 50 : played >= 1 ? 10 : 1;
    json badge;
    badge["id"] = "quizzer";
    badge["name"] = "ACHIEVEMENT_QUIZZER";
    // The client names the tier by its index from 0 ("I" for the first).
    badge["level"] = std::max<int64_t>(level, 1) - 1;
    // One text cannot read right for both counts: the first goal, a single round, has its own.
    badge["description"] = goal == 1 ? "ACHIEVEMENT_QUIZZER_DESCRIPTION_ONE" : "ACHIEVEMENT_QUIZZER_DESCRIPTION";
    badge["value"] = goal;
    badge["completed"] = level > 0;
    badge["rank"] = std::max<int64_t>(level, 1);
    badge["image"] = "achievement-quizzer-" + std::to_string(std::max<int64_t>(level, 1)) + ".png";
    badge["started"] = played > 0;
    badge["maxType"] = true;
    badge["progress"] = played;
    badge["goal"] = goal;
    return json {{"achievements", json::array({badge})}};
}

} // namespace devserver
