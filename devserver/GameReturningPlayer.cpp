#include "GameReturningPlayer.h"

#include "Accounts.h"
#include "App.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameDailyBonus.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "Service.h"

#include <algorithm>
#include <stdexcept>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

struct Opponent {
    const char* login;
    const char* firstName;
    const char* lastName;
    const char* row;
};

// One opponent per row state, in the order the game server lists them.
constexpr Opponent OPPONENTS[] = {
    {"margot_finch", "Margot", "Finch", "new"},
    {"theo_brandt", "Theo", "Brandt", "play"},
    {"lena_okafor", "Lena", "Okafor", "nudge"},
    {"ravi_sen", "Ravi", "Sen", "waiting"},
    {"jonas_wilde", "Jonas", "Wilde", "deleted"},
};

// Blue Lounge.
constexpr const char* RETURNING_PLAYLIST = "8";

json gameRecord(const json& profile, const std::string& login, int64_t bestWeeklyScore)
{
    auto member = [&](const char* name) -> json { return profile.contains(name) ? profile[name] : json(nullptr); };
    json record;
    record["login"] = login;
    record["email"] = member("email");
    record["validatedEmail"] = true;
    record["fuid"] = member("facebookId");
    record["firstName"] = member("firstName");
    record["lastName"] = member("lastName");
    record["gender"] = member("gender");
    record = GamePlayers::withStartingMembers(std::move(record));
    record["bestWeeklyScore"] = bestWeeklyScore;
    record["created"] = nowSeconds() - 30 * 86400;
    return record;
}

// The carousel of the user data: one slide of each kind, the server-defined one with every member.
json carousel(const std::string& storageUrl, const json& genre)
{
    json views = json::array();
    views.push_back({{"id", "HighScoreView"}, {"priority", 3}});
    views.push_back({{"id", "GenericCarouselView"}, {"priority", 2},
        {"data",
            {{"bg", storageUrl + "/images/carousel-welcome-back.png"},
                {"title",
                    {{"text", "Welcome back"}, {"translation", {{"fr", "Bon retour"}}}, {"rect", "20,8,545,46"},
                        {"font", {{"size", 30}, {"color", "0xFFFFFF"}}}}},
                {"desc",
                    {{"text", "Your opponents are waiting"}, {"translation", {{"fr", "Vos adversaires attendent"}}}}},
                {"click", {{"type", "url"}, {"value", "https://www.brimble.example/"}}}, {"ref", "welcomeBack"}}}});
    views.push_back({{"id", "NewPlaylistView"}, {"priority", 2},
        {"data",
            {{"genreName", genre.value("genreName", json("New playlist"))},
                {"picUrl", "cover" + genre.value("genreId", std::string("1")) + ".png"}}}});
    views.push_back({{"id", "TimeRemainingView"}, {"priority", 1}});
    views.push_back({{"id", "FlickoryView"}, {"priority", 1}});
    views.push_back({{"id", "NatterlyView"}, {"priority", 1}});
    return {{"duration", 5}, {"views", views}};
}

} // namespace

json seedReturningPlayer(App& app, const nlohmann::json& body)
{
    if (!body.is_object() || !body.contains("userId") || !body["userId"].is_string())
        throw std::invalid_argument("\"userId\" must be the text id of a platform account");
    Accounts accounts(app.database());
    const std::string platformId = body["userId"].get<std::string>();
    auto account = accounts.byId(platformId);
    if (!account)
        throw std::invalid_argument("no platform account " + platformId);
    GamePlayers players(app.database());
    Service* storage = app.service("storage");
    const std::string storageUrl = storage ? storage->url() : std::string();
    GameCatalogue catalogue(app.database(), storageUrl);
    GameChallenges challenges(app.database(), players, catalogue);
    const std::string login = account->profile.value("username", json("returning")).is_string()
        ? account->profile.value("username", std::string("returning"))
        : std::string("returning");
    const std::string gameId = players.ensure(platformId, gameRecord(account->profile, login, 1840));
    if (gameId.empty())
        throw std::invalid_argument("the game record could not be made");
    json record = *players.record(gameId);
    auto genre = catalogue.genre("1");
    record["carousel"] = carousel(storageUrl, genre ? *genre : json::object());
    if (!record.contains("bestWeeklyScore") || record["bestWeeklyScore"] == 0)
        record["bestWeeklyScore"] = 1840;
    // A playlist of their own from earlier days, whatever today's spin gives: what the player
    // finds in the picker and the shop must not hang on the date the servers run on.
    if (auto lounge = catalogue.genre(RETURNING_PLAYLIST); lounge && record["genres"].is_array()
        && std::none_of(record["genres"].begin(), record["genres"].end(), [](const json& held) {
               return held.is_object() && held.value("genreId", std::string()) == RETURNING_PLAYLIST;
           })) {
        json owned = *lounge;
        owned["activated"] = true;
        record["genres"].push_back(owned);
    }
    players.store(gameId, record);
    // A returning player has had today's spin already, so the game opens on the home screen and
    // its rows rather than on the daily spin.
    GameDailyBonus bonus(app.database(), players, catalogue);
    bonus.offer(gameId, record);
    bonus.claim(gameId);

    json opponents = json::array();
    for (const Opponent& o : OPPONENTS) {
        const std::string opponentPlatformId = "returning-" + std::string(o.login);
        // Each has the platform picture the storage host draws for the id, as a player who set one
        // up: the contact lists and the chat show it. The storage host's port changes with every
        // start of the servers, so an account seeded on an earlier start gets today's address.
        const std::string pictureUrl
            = storageUrl.empty() ? std::string() : storageUrl + "/pictures/" + opponentPlatformId;
        if (auto existing = accounts.byId(opponentPlatformId)) {
            if (!pictureUrl.empty() && existing->profile["pictureUrl"] != pictureUrl) {
                existing->profile["pictureUrl"] = pictureUrl;
                accounts.updateProfile(opponentPlatformId, existing->profile);
            }
        } else {
            nlohmann::json account {{"userId", opponentPlatformId}, {"username", o.login}, {"firstName", o.firstName},
                {"lastName", o.lastName}};
            if (!pictureUrl.empty())
                account["pictureUrl"] = pictureUrl;
            accounts.seed(account);
        }
        json profile = {{"firstName", o.firstName}, {"lastName", o.lastName}};
        const std::string opponentId = players.ensure(opponentPlatformId, gameRecord(profile, o.login, 900));
        const bool added = challenges.seedRow(gameId, opponentId, o.row);
        opponents.push_back({{"gameId", opponentId}, {"name", std::string(o.firstName) + " " + o.lastName},
            {"row", o.row}, {"added", added}});
    }
    return {{"gameId", gameId}, {"opponents", opponents}, {"carousel", record["carousel"]}};
}

} // namespace devserver
