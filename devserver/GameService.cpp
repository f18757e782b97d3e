#include "Accounts.h"
#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Digest.h"
#include "GameCatalogue.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "GameReplies.h"
#include "GameSettings.h"
#include "Reply.h"
#include "Service.h"
#include "Services.h"

#include <nlohmann/json.hpp>

#include <string>

namespace devserver {

// The next weekly score reset: Monday 00:00 UTC.
int64_t nextWeeklyReset(int64_t now)
{
    constexpr int64_t day = 86400;
    // 1970-01-01 was a Thursday: days since the epoch plus 3, modulo 7, is 0 on Mondays.
    int64_t days = now / day;
    int64_t sinceMonday = (days + 3) % 7;
    return (days - sinceMonday + 7) * day;
}

namespace {

using json = nlohmann::ordered_json;

// The game server answers errors as 200 with the code in "error".
json gameError(const std::string& code)
{
    return json {{"error", code}};
}

// The server-driven settings a served client receives with its version answer.
json configuration()
{
    json config;
    config["shopHomeScreenCount"] = 10;
    config["showPlaylistTrialsOnPlaylistSelect"] = true;
    config["facebookFriendDisplayCount"] = 12;
    config["useM4aLoading"] = true;
    config["useM4aOnAndroid"] = false;
    config["noM4aDevices"] = json::array({"GT-I9000", "GT-S5830"});
    config["slowSongLoadingTime"] = 4000;
    config["fastSongLoadingTime"] = 1000;
    // The real server sends this one as a text.
    config["chatActivated"] = "false";
    config["randomVersion"] = 2;
    config["MAX_CHALLENGES_FREE"] = 30;
    config["MAX_CHALLENGES_PREMIUM"] = 100;
    config["MAX_CHALLENGES_PREMIUM_NO_VIP"] = 50;
    config["nextChallengeVersion"] = 1;
    config["mobileYouTubeActivated"] = true;
    config["mobileBandsInTownActivated"] = true;
    config["location"] = false;
    config["secondsBeforeExpiration"] = 172800;
    config["secondsAfterExpiration"] = 604800;
    config["nudgeVersion"] = 1;
    config["newUserTimeFrame"] = 259200;
    config["capForSameInterstitialTimeFrame"] = 3;
    // The permission lists travel as the JSON text of a list.
    config["facebookReadPermissions"] = R"(["email","user_birthday","user_friends"])";
    config["facebookPublishPermissions"] = R"(["publish_actions"])";
    config["deviceIdSalt"] = "org.quillbrooke";
    config["intervalBetweenShopPopUps"] = 10;
    config["isNatterlyOut"] = true;
    config["isFlickoryOut"] = true;
    config["gamesBeforePickAPlaylistPopup"] = 10;
    config["carouselAutoScrollInterval"] = 7;
    config["localRetentionParams"] = json {{"notifDailySpin", json {{"enabled", true}, {"hour", 20}}},
        {"notifPlaylistsTrial", json {{"enabled", true}, {"hour", 9}, {"day", 3}}}};
    config["discountedPlaylistPrice"] = 299;
    config["quizPreloadingEnabled"] = true;
    config["loadInterstitialAfterQuiz"] = true;
    return config;
}

// "/version/": a served client learns the root of every relative call path ("quiz/get/" is
// appended to it, hence the trailing slash) and the settings; an older one is told to update.
Reply version(Call& call)
{
    std::string clientVersion = call.param("version").value_or("");
    auto minimum = GameSettings(call.app.database()).minClientVersion();
    if (minimum && (clientVersion.empty() || GameSettings::compareVersions(clientVersion, *minimum) < 0))
        return Reply::json(gameError("DeprecatedVersion"));
    json reply;
    reply["serverUrl"] = call.app.service(call.service)->url() + "/";
    json config = configuration();
    for (auto& [key, value] : config.items())
        reply[key] = value;
    // The plain legal pages the sign-in shows are the local web service's: a client of these
    // servers talks to no outside host.
    if (Service* web = call.app.service("web")) {
        reply["termsOfUseRawUrl"] = web->url() + "/static/website/raw-terms.html";
        reply["privacyPolicyRawUrl"] = web->url() + "/static/website/raw-privacy.html";
    }
    // The scoring rule the server scores rounds by, so that both sides count alike.
    GameSettings settings(call.app.database());
    reply["scoreVersion"] = settings.scoreVersion();
    if (auto params = settings.scoreParams(); !params.is_null())
        reply["scoreParams"] = params;
    reply["interstitials"] = settings.interstitials();
    // The price the switch-off popup shows is the one switching costs.
    reply["playlistDeactivationPrice"] = settings.activationCost();
    for (const char* flag : GameSettings::ACTIVATION_FLAGS)
        reply[flag] = settings.activationFlag(flag);
    reply["location"] = settings.showLocation();
    return Reply::json(reply);
}

// A new player's game record, from the platform profile and what the client sent.
json newRecord(const Accounts::User& account, const Call& call)
{
    auto pick = [&](const char* param, const char* profileMember) -> json {
        if (auto value = call.param(param); value && !value->empty())
            return *value;
        if (account.profile.contains(profileMember))
            return account.profile[profileMember];
        return nullptr;
    };
    json record;
    record["login"] = pick("username", "username");
    record["email"] = pick("email", "email");
    record["validatedEmail"] = call.param("validatedEmail").has_value();
    record["fuid"] = pick("fuid", "facebookId");
    record["firstName"] = pick("firstName", "firstName");
    record["lastName"] = pick("lastName", "lastName");
    record["gender"] = pick("gender", "gender");
    record = GamePlayers::withStartingMembers(std::move(record));
    // A new player starts with a few playlists of their own, which the first game offers.
    Service* storage = call.app.service("storage");
    GameCatalogue catalogue(call.app.database(), storage ? storage->url() : std::string());
    json starters = json::array();
    for (auto& genre : catalogue.starterGenres())
        starters.push_back(std::move(genre));
    record["genres"] = std::move(starters);
    return record;
}

// "/user/get-create-grando/": the player's game record for a platform auth token, made on the
// first call. The record's "id" is the game's own user id; "token" a new session token for the
// game server's later calls (only its hash is kept).
Reply getCreateGrando(Call& call)
{
    auto account = Accounts(call.app.database()).byToken(call.param("authToken").value_or(""));
    if (!account)
        return Reply::json(gameError("UnknownUser"));
    GamePlayers players(call.app.database());
    std::string id = players.ensure(account->id, newRecord(*account, call));
    auto stored = id.empty() ? std::nullopt : players.record(id);
    if (!stored)
        return Reply::json(gameError("GENERIC_ERROR"));
    // A player who paired with the social network after the record was made is connected from the
    // next session on. The id is the platform's pairing, never the one the client sends: a record
    // must not take another player's social-network account by naming it.
    const auto linked = account->profile.find("facebookId");
    if (linked != account->profile.end() && linked->is_string() && !linked->get<std::string>().empty()
        && stored->value("fuid", json()) != json(linked->get<std::string>()))
        stored = players.merge(id, json {{"fuid", linked->get<std::string>()}});
    if (!stored)
        return Reply::json(gameError("GENERIC_ERROR"));
    // The session's first call carries the link the game was opened with and did not take.
    if (auto link = call.param("fromLink"))
        players.keepFromLink(id, *link);
    // Each call opens a session of its own: the early request and the game's own may both come.
    json reply = userPayload(call, id, json {{"token", players.openSession(id, call.param("authToken").value_or(""))}});
    return Reply::json(reply);
}

} // namespace

// The "game" service: the game server: version check, user calls, quizzes, challenges.
// The version check and the player's record are here; every other path in GameEndpoints, and what
// the client reads of the replies in GameReplies.
void installGame(Service& service)
{
    service.routes().add("POST", "/version/", version);
    service.routes().add("POST", "/user/get-create-grando/", getCreateGrando);
    installGameEndpoints(service);
    describeGameReplies(service.routes());
}

} // namespace devserver
