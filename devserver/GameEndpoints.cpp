#include "GameEndpoints.h"

#include "App.h"
#include "Call.h"
#include "Digest.h"
#include "GamePlayers.h"
#include "Reply.h"
#include "Router.h"
#include "Service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

Reply gameError(const std::string& code)
{
    return Reply::json(json {{"error", code}});
}

Reply empty()
{
    return Reply::json(json::object());
}

// A call that passed the envelope checks: the player (empty for a path without "userId").
struct Request {
    Call& call;
    GamePlayers& players;
    std::string userId;

    std::string text(const char* name) const { return call.param(name).value_or(""); }
    // A JSON member the envelope already checked.
    json jsonParam(const char* name) const { return json::parse(text(name), nullptr, false); }
};

using Handler = std::function<Reply(Request&)>;

enum class Kind { Object, Array };

struct Endpoint {
    std::vector<std::string> required;
    std::vector<std::pair<std::string, Kind>> jsonKeys;
    Handler handler;
};

// The JSON members the client sends as the JSON text of a list (or, for flags, an object).
const std::vector<std::string>& listKeys()
{
    static const std::vector<std::string> keys {"opponentIds", "songs", "users", "events", "artists", "answers"};
    return keys;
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

Reply userData(Request& r)
{
    auto record = r.players.record(r.userId);
    json reply;
    reply["user"] = *record;
    reply["pvp"] = json::array();
    reply["timestamp"] = nextWeeklyReset(nowSeconds());
    reply["quizToCreate"] = 3;
    reply["newChallenges"] = json::array();
    return Reply::json(reply);
}

Reply updateUser(Request& r)
{
    json changes = json::object();
    if (auto login = r.call.param("login")) {
        bool valid = login->size() >= 3 && login->size() <= 20
            && std::all_of(login->begin(), login->end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        if (!valid)
            return gameError("INVALID_USERNAME");
        auto holder = r.players.findBy("login", *login);
        if (holder && *holder != r.userId)
            return gameError("USERNAME_ALREADY_TAKEN");
        changes["login"] = *login;
    }
    for (const char* member : {"description", "firstName", "lastName", "email", "gender", "fuid"}) {
        if (auto value = r.call.param(member))
            changes[member] = *value;
    }
    auto record = r.players.merge(r.userId, changes);
    return Reply::json(json {{"user", *record}});
}

Reply updatePassword(Request& r)
{
    std::string secret = r.text("password");
    if (secret.empty())
        secret = r.text("passwordhash");
    if (secret.empty())
        return gameError("GENERIC_ERROR");
    // Only a salted hash is kept.
    std::string salt = randomHex(8);
    r.players.setPasswordHash(r.userId, salt + ":" + sha256Hex(salt + secret));
    return empty();
}

Reply logout(Request& r)
{
    r.players.closeSession(r.text("authToken"));
    return empty();
}

Handler mergeInto(std::vector<std::string> members)
{
    return [members](Request& r) {
        json changes = json::object();
        for (const auto& member : members) {
            if (auto value = r.call.param(member))
                changes[member] = *value;
        }
        r.players.merge(r.userId, changes);
        return empty();
    };
}

json flagsOf(GamePlayers& players, const std::string& userId)
{
    auto record = players.record(userId);
    json flags = record && record->contains("flags") && (*record)["flags"].is_object() ? (*record)["flags"] : json::object();
    return flags;
}

Reply getFlags(Request& r)
{
    return Reply::json(json {{"data", flagsOf(r.players, r.userId)}});
}

Reply updateFlags(Request& r)
{
    json flags = flagsOf(r.players, r.userId);
    json changes = r.jsonParam("flags");
    for (auto& [key, value] : changes.items())
        flags[key] = value;
    r.players.merge(r.userId, json {{"flags", flags}});
    return Reply::json(json {{"data", flags}});
}

Reply deleteFlags(Request& r)
{
    json flags = flagsOf(r.players, r.userId);
    json names = r.jsonParam("flags");
    for (const auto& name : names) {
        if (name.is_string())
            flags.erase(name.get<std::string>());
    }
    r.players.merge(r.userId, json {{"flags", flags}});
    return Reply::json(json {{"data", flags}});
}

Handler exists(std::string member)
{
    return [member](Request& r) {
        bool found = r.players.findBy(member == "email" ? "email" : "login", r.text(member.c_str())).has_value();
        return Reply::json(json {{"exists", found}});
    };
}

Reply passwordEmail(Request& r)
{
    auto holder = r.players.findBy("email", r.text("email"));
    if (!holder)
        return gameError("USER_NOT_FOUND");
    r.userId = *holder;
    return noteOnly(r, "mail:password");
}

Reply usePowerUp(Request& r)
{
    auto record = r.players.record(r.userId);
    int64_t left = record->value("powerups", int64_t {0});
    if (left <= 0)
        return gameError("NotEnoughtPowerUp");
    r.players.merge(r.userId, json {{"powerups", left - 1}});
    return Reply::json(json {{"powerups", left - 1}});
}

Reply powerUpList(Request&)
{
    json list = json::array();
    auto item = [](const char* id, int count, int price) { return json {{"id", id}, {"count", count}, {"price", price}}; };
    list.push_back(item("powerup_3", 3, 50));
    list.push_back(item("powerup_10", 10, 150));
    list.push_back(item("powerup_25", 25, 300));
    return Reply::json(json {{"powerupList", list}});
}

Reply albumId(Request& r)
{
    r.players.merge(r.userId, json {{"albumId", r.text("albumId")}});
    return empty();
}

Reply purchaseGenre(Request& r)
{
    std::string genre = r.text("genreId");
    if (genre.empty())
        return gameError("MissingGenre");
    auto record = r.players.record(r.userId);
    json genres = record->contains("genres") && (*record)["genres"].is_array() ? (*record)["genres"] : json::array();
    for (const auto& owned : genres) {
        if (owned.is_string() && owned.get<std::string>() == genre)
            return gameError("GenreAlreadyOwned");
    }
    constexpr int64_t price = 100;
    int64_t cash = record->value("cash", int64_t {0});
    if (cash < price)
        return gameError("NotEnoughtCash");
    genres.push_back(genre);
    r.players.merge(r.userId, json {{"genres", genres}, {"cash", cash - price}});
    return Reply::json(json {{"cash", cash - price}, {"genres", genres}});
}

Reply quizFinish(Request& r)
{
    noteOnly(r, "quiz:finish");
    return Reply::json(json {{"cash", r.players.record(r.userId)->value("cash", int64_t {0})}, {"newAchievements", json::array()}});
}

Reply sendMessage(Request& r)
{
    if (r.text("message").empty())
        return gameError("InvalidMessage");
    return noteOnly(r, "chat:send");
}

std::map<std::string, Endpoint>& endpoints()
{
    using K = Kind;
    static std::map<std::string, Endpoint> table {
        {"/quiz/get/", {{"userId"}, {}, nullptr}},
        {"/user/data/", {{"userId"}, {}, userData}},
        {"/quiz/finish/", {{"userId", "opponentId", "answers"}, {{"answers", K::Array}}, quizFinish}},
        {"/user/update/", {{"userId"}, {}, updateUser}},
        {"/user/updatepassword/", {{"userId"}, {}, updatePassword}},
        {"/user/grandwell/authenticate/", {{}, {}, nullptr}},
        {"/user/powerup/use", {{"userId"}, {}, usePowerUp}},
        {"/user/powerup/get", {{}, {}, powerUpList}},
        {"/user/genre/add", {{"userId", "genreId"}, {}, purchaseGenre}},
        {"/user/genre/activate", {{"userId", "genreId"}, {}, nullptr}},
        {"/user/genre/deactivate", {{"userId", "genreId"}, {}, nullptr}},
        {"/user/powerup/add", {{"userId"}, {}, nullptr}},
        {"/user/freePlaylist/add", {{"userId"}, {}, nullptr}},
        {"/user/freePlaylist/invite-friends", {{"userId"}, {}, nullptr}},
        {"/user/nudge/", {{"userId"}, {}, nullptr}},
        {"/user/nudge-batch/", {{"userId"}, {}, nullptr}},
        {"/user/passwordemail/", {{"email"}, {}, passwordEmail}},
        {"/user/verify-email/", {{"email", "userId", "mailType"}, {}, recorded("mail:verify")}},
        {"/quiz/delete/", {{"userId", "opponentId"}, {}, nullptr}},
        {"/user/logout/", {{"userId", "deviceType"}, {}, logout}},
        {"/user/pushToken/", {{"userId", "deviceType"}, {}, mergeInto({"deviceType", "pushToken", "isPremium", "isDev"})}},
        {"/achievement/progress/", {{"userId"}, {}, nullptr}},
        {"/interstitial/playlists/", {{"userId"}, {}, nullptr}},
        {"/interstitial/mobile-version-email/", {{"userId", "emailAddress"}, {}, recorded("mail:mobile-version")}},
        {"/interstitial/mobile-version-text/", {{"userId", "phoneNumber"}, {}, recorded("text:mobile-version")}},
        {"/user/rate-feedback/", {{"userId", "feedback", "rate"}, {}, recorded("feedback")}},
        {"/user/updatepush-status/", {{"userId"}, {}, mergeInto({"pushEnabled", "pushStatus"})}},
        {"/user/updatefilter-chat-status/", {{"userId"}, {}, mergeInto({"chatFiltered", "filterChatStatus"})}},
        {"/user/check-email/", {{"email"}, {}, exists("email")}},
        {"/user/check-login/", {{"login"}, {}, exists("login")}},
        {"/user/flags/get/", {{"userId"}, {}, getFlags}},
        {"/user/flags/update/", {{"userId", "flags"}, {{"flags", K::Object}}, updateFlags}},
        {"/user/flags/delete/", {{"userId", "flags"}, {{"flags", K::Array}}, deleteFlags}},
        {"/chat/get", {{"userId", "opponentId"}, {}, nullptr}},
        {"/chat/send", {{"userId", "opponentId", "message"}, {}, sendMessage}},
        {"/chat/send-grando/", {{"userId"}, {}, nullptr}},
        {"/quiz/stats/", {{"userId", "opponentId"}, {}, nullptr}},
        {"/interstitial/new-playlists/", {{"userId"}, {}, nullptr}},
        {"/campaign/featured-playlist/", {{"userId", "isPremium"}, {}, nullptr}},
        {"/campaign/featured-playlist/log-event/", {{"ref", "type"}, {}, recorded("campaign:featured")}},
        {"/best-matches/details/", {{"userId", "opponentIds"}, {}, nullptr}},
        {"/best-matches/shuffle/", {{"userId", "opponentId"}, {}, nullptr}},
        {"/best-matches/matches/", {{"userId"}, {}, nullptr}},
        {"/user/likes/is-liking/", {{"users", "songs"}, {}, nullptr}},
        {"/user/likes/like/", {{"userId", "songs"}, {}, recorded("like")}},
        {"/user/likes/unlike/", {{"userId", "songs"}, {}, recorded("unlike")}},
        {"/user/albumid/", {{"userId", "albumId"}, {}, albumId}},
        {"/user/friends/select/", {{"userId"}, {}, nullptr}},
        {"/youtube/permalink/", {{"userId", "songId"}, {}, nullptr}},
        {"/analytics/events/", {{"events"}, {}, recorded("analytics:events")}},
        {"/analytics/increment-counter/", {{"counter"}, {}, recorded("analytics:counter")}},
        {"/user/config/", {{"userId"}, {}, nullptr}},
        {"/user/genre/details", {{"userId", "genreId"}, {}, nullptr}},
        {"/music/playlists/song-details/", {{"userId", "genreId", "page"}, {}, nullptr}},
        {"/user/profile/details/", {{}, {}, nullptr}},
        {"/music/songs/details/", {{"userId", "profileId", "page"}, {}, nullptr}},
        {"/music/bandsintown/", {{"artists"}, {}, nullptr}},
        {"/user/profile/opponent-details/", {{"userId"}, {}, nullptr}},
        {"/user/profile/report/", {{"userId", "fbId"}, {}, recorded("report:profile")}},
        {"/campaign/track/", {{"clicks", "cId"}, {}, recorded("campaign:click")}},
        {"/interstitial/one-time-offer/", {{"userId", "offerType"}, {}, recorded("offer:one-time")}},
        {"/music/songs/report/", {{"userId", "song", "reason"}, {}, recorded("report:song")}},
        {"/user/daily-bonus/claim/", {{"userId"}, {}, nullptr}},
        {"/user/daily-bonus/trade/", {{"userId"}, {}, nullptr}},
        {"/user/ping/", {{"userId"}, {}, nullptr}},
    };
    return table;
}

// The checks every call passes: the common parameters, the player's session token, the required
// members and the members that travel as JSON text.
Reply serve(Call& call, const Endpoint& endpoint)
{
    GamePlayers players(call.app.database());
    Request request {call, players, {}};
    if (!call.param("v") || !call.param("version"))
        return gameError("GENERIC_ERROR");
    if (auto userId = call.param("userId")) {
        switch (players.check(*userId, call.param("authToken"))) {
        case GamePlayers::Access::UnknownUser:
            return gameError("UnknownUser");
        case GamePlayers::Access::AuthenticationFailed:
            return gameError("AUTHENTICATION_FAILED");
        case GamePlayers::Access::Granted:
            break;
        }
        request.userId = *userId;
    }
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

} // namespace

void installGameEndpoints(Service& service)
{
    for (auto& [path, endpoint] : endpoints()) {
        const Endpoint* entry = &endpoint;
        service.routes().add("POST", path, [entry](Call& call) { return serve(call, *entry); });
    }
}

} // namespace devserver
