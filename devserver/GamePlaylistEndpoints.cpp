#include "GameEndpointRows.h"

#include "App.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GamePlayers.h"
#include "GameSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

// What the player buys and owns: power-ups, playlists and their songs, and the free playlists.

namespace devserver::game {

namespace {

constexpr size_t SONG_PAGE = 5;
// The price of a playlist the player tried for free (the "discountedPlaylistPrice" setting).
constexpr int64_t DISCOUNTED_PLAYLIST_PRICE = 299;

Reply usePowerUp(Request& r)
{
    auto record = r.players.record(r.userId);
    int64_t left = record->value("powerups", int64_t {0});
    if (left <= 0)
        return gameError("NotEnoughtPowerUp");
    r.players.merge(r.userId, json {{"powerups", left - 1}});
    r.challenges.notePowerUpSpent(r.userId);
    // The client reads the count left from "powerup" (singular), as the purchase reply names it too.
    return Reply::json(json {{"powerup", left - 1}});
}

struct PowerUpPack {
    const char* id;
    int count;
    int price;
    bool hideInPopUp;
};
// The largest pack is offered in the shop's tab only, not in the sheet over a quiz.
constexpr PowerUpPack powerUpPacks[] = {{"powerup_3", 3, 50, false}, {"powerup_10", 10, 150, false},
    {"powerup_25", 25, 300, false}, {"powerup_60", 60, 600, true}};

Reply powerUpList(Request&)
{
    json list = json::array();
    for (const auto& pack : powerUpPacks) {
        json offer {{"id", pack.id}, {"productId", pack.id}, {"amount", pack.count}, {"count", pack.count},
            {"price", pack.price}};
        if (pack.hideInPopUp)
            offer["hideInPopUp"] = true;
        list.push_back(offer);
    }
    return Reply::json(json {{"powerupList", list}});
}

// "user/powerup/add": a pack of the list bought with coins.
Reply purchasePowerUp(Request& r)
{
    std::string productId = r.text("productId");
    const PowerUpPack* pack = nullptr;
    for (const auto& candidate : powerUpPacks) {
        if (productId == candidate.id)
            pack = &candidate;
    }
    if (!pack)
        return gameError("GENERIC_ERROR");
    auto record = r.players.record(r.userId);
    int64_t cash = record->value("cash", int64_t {0});
    if (cash < pack->price)
        return gameError("NotEnoughtCash");
    int64_t powerups = record->value("powerups", int64_t {0}) + pack->count;
    r.players.merge(r.userId, json {{"cash", cash - pack->price}, {"powerups", powerups}});
    return Reply::json(json {{"cash", cash - pack->price}, {"powerup", powerups}});
}

// A playlist of the quizzes' catalogue, else of the shop's (the catalogue knows both).
std::optional<json> anyGenre(Request& r, const std::string& genreId)
{
    return r.catalogue.genre(genreId);
}

// The songs of a shop playlist are those of a quiz playlist, so that each has its samples.
std::vector<json> anySongs(Request& r, const std::string& genreId)
{
    return r.catalogue.songs(genreId);
}

Reply purchaseGenre(Request& r)
{
    std::string genreId = r.text("genreId");
    auto genre = anyGenre(r, genreId);
    if (!genre)
        return gameError("MissingGenre");
    auto record = r.players.record(r.userId);
    json genres = ownedGenres(*record);
    if (ownedGenre(genres, genreId))
        return gameError("GenreAlreadyOwned");
    int64_t cash = record->value("cash", int64_t {0});
    int64_t free = record->value("numberOfFreePlaylistsAvailable", int64_t {0});
    // The price is the server's own: the client's flags are claims, taken only when the player's
    // record backs them (a free playlist left, a recorded free try of this playlist).
    auto claimed = [&](const char* flag) {
        auto value = r.call.param(flag);
        return value && !value->empty() && *value != "false" && *value != "0";
    };
    bool withFreeOffer = claimed("purchasedWithFreeOffer");
    bool withTrialPrice = claimed("purchaseWithTrialPrice");
    json tried = record->contains("newReleasesTried") && (*record)["newReleasesTried"].is_array()
        ? (*record)["newReleasesTried"]
        : json::array();
    bool triedThis = std::any_of(tried.begin(), tried.end(), [&](const json& id) {
        return (id.is_string() && id.get<std::string>() == genreId)
            || (id.is_number_integer() && std::to_string(id.get<int64_t>()) == genreId);
    });
    if ((withFreeOffer && free < 1) || (withTrialPrice && !triedThis))
        return gameError("GENERIC_ERROR");
    int64_t price = (*genre)["price"].is_number_integer() ? (*genre)["price"].get<int64_t>() : 0;
    if (withTrialPrice)
        price = std::min<int64_t>(price, DISCOUNTED_PLAYLIST_PRICE);
    if (withFreeOffer)
        --free;
    else if (cash < price)
        return gameError("NotEnoughtCash");
    else
        cash -= price;
    json owned = *genre;
    owned["level"] = r.challenges.mastery(r.userId, genreId);
    owned["activated"] = true;
    genres.push_back(owned);
    r.players.merge(r.userId, json {{"genres", genres}, {"cash", cash}, {"numberOfFreePlaylistsAvailable", free}});
    json reply = owned;
    reply["cash"] = cash;
    reply["freePlaylists"] = free;
    return Reply::json(reply);
}

Handler setGenreActivation(bool activate)
{
    return [activate](Request& r) {
        std::string genreId = r.text("genreId");
        auto record = r.players.record(r.userId);
        json genres = ownedGenres(*record);
        json* owned = ownedGenre(genres, genreId);
        if (!owned)
            return gameError("GenreNotAvailable");
        if (owned->value("activated", true) == activate)
            return gameError("GenreAlreadyInAskedState");
        // The player keeps at least one playlist switched on.
        if (!activate) {
            auto on
                = std::count_if(genres.begin(), genres.end(), [](const json& g) { return g.value("activated", true); });
            if (on <= 1)
                return gameError("TooFewGenresForUser");
        }
        // Switching a playlist on or off costs the coins the popup shows ("activationCost").
        int64_t cash = record->value("cash", int64_t {0});
        const int64_t cost = GameSettings(r.call.app.database()).activationCost();
        if (cash < cost)
            return gameError("NotEnoughtCash");
        cash -= cost;
        (*owned)["activated"] = activate;
        r.players.merge(r.userId, json {{"genres", genres}, {"cash", cash}});
        return Reply::json(json {{"cash", cash}});
    };
}

Reply genreDetails(Request& r)
{
    std::string genreId = r.text("genreId");
    auto genre = anyGenre(r, genreId);
    if (!genre)
        return gameError("MissingGenre");
    json details = *genre;
    json genres = ownedGenres(*r.players.record(r.userId));
    const json* owned = ownedGenre(genres, genreId);
    details["level"] = r.challenges.mastery(r.userId, genreId);
    details["activated"] = owned && owned->value("activated", true);
    details["owned"] = owned != nullptr;
    json songs = json::array();
    for (auto& song : anySongs(r, genreId)) {
        if (songs.size() < SONG_PAGE)
            songs.push_back(song);
    }
    details["songs"] = songs;
    // The playlist offers show the covers of its albums and its price, as the live server sends them.
    if (!details.contains("albumPics") || !details["albumPics"].is_array()) {
        json pics = json::array();
        for (size_t i = 0; i < songs.size() && pics.size() < 4; ++i)
            pics.push_back(fileNameOf(songs[i]["picUrl"]));
        details["albumPics"] = pics;
    }
    json reply {{"details", details}};
    reply["price"] = details.contains("price") && details["price"].is_number() ? details["price"] : json(399);
    return Reply::json(reply);
}

// "music/playlists/song-details/": page N (from 0) of a playlist's songs.
Reply songPage(Request& r)
{
    std::string genreId = r.text("genreId");
    if (!anyGenre(r, genreId))
        return gameError("MissingGenre");
    std::string pageText = r.text("page");
    if (pageText.empty() || pageText.size() > 6 || pageText.find_first_not_of("0123456789") != std::string::npos)
        return gameError("GENERIC_ERROR");
    size_t page = std::stoul(pageText);
    auto songs = anySongs(r, genreId);
    json out = json::array();
    for (size_t i = page * SONG_PAGE; i < songs.size() && i < (page + 1) * SONG_PAGE; ++i)
        out.push_back(songs[i]);
    return Reply::json(
        json {{"songs", out}, {"hasReachedEnd", (page + 1) * SONG_PAGE >= songs.size()}, {"looping", false}});
}

// "user/freePlaylist/add": the free playlist for connecting with the social network, once.
Reply addConnectFreePlaylist(Request& r)
{
    auto record = r.players.record(r.userId);
    bool connected
        = record->contains("fuid") && (*record)["fuid"].is_string() && !(*record)["fuid"].get<std::string>().empty();
    if (!connected || record->value("connectFreePlaylistTaken", false))
        return gameError("GENERIC_ERROR");
    int64_t free = record->value("numberOfFreePlaylistsAvailable", int64_t {0}) + 1;
    r.players.merge(r.userId, json {{"numberOfFreePlaylistsAvailable", free}, {"connectFreePlaylistTaken", true}});
    return Reply::json(json {{"freePlaylists", free}});
}

// "user/freePlaylist/invite-friends": the friends invited so far become the player's flag; each
// goal of 5, 15 and 30 friends earns one free playlist, the first time it is reached. Only social
// ids (digits) count, each once, and never the player's own.
Reply inviteFriendsFreePlaylist(Request& r)
{
    json sent = json::parse(r.text("InvitedFacebookFriendsForPlaylist"), nullptr, false);
    if (!sent.is_array())
        return gameError("GENERIC_ERROR");
    auto record = r.players.record(r.userId);
    const std::string own = record && record->contains("fuid") && (*record)["fuid"].is_string()
        ? (*record)["fuid"].get<std::string>()
        : "";
    json ids = json::array();
    for (const auto& item : sent) {
        std::string id = item.is_string() ? item.get<std::string>() : item.is_number_integer() ? item.dump() : "";
        bool digits = !id.empty() && id.size() <= 20
            && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || id == own || std::find(ids.begin(), ids.end(), json(id)) != ids.end())
            continue;
        ids.push_back(id);
    }
    json flags = flagsOf(r.players, r.userId);
    flags["InvitedFacebookFriendsForPlaylist"] = ids;
    json reached = record && record->contains("inviteGoalsReached") && (*record)["inviteGoalsReached"].is_array()
        ? (*record)["inviteGoalsReached"]
        : json::array();
    int64_t free = record ? record->value("numberOfFreePlaylistsAvailable", int64_t {0}) : 0;
    bool earned = false;
    for (int goal : {5, 15, 30}) {
        if (ids.size() >= static_cast<size_t>(goal)
            && std::find(reached.begin(), reached.end(), json(goal)) == reached.end()) {
            reached.push_back(goal);
            ++free;
            earned = true;
        }
    }
    r.players.merge(
        r.userId, json {{"flags", flags}, {"inviteGoalsReached", reached}, {"numberOfFreePlaylistsAvailable", free}});
    if (!earned)
        return gameError("GENERIC_ERROR");
    return Reply::json(json {{"freePlaylists", free}});
}

} // namespace

void addPlaylistEndpoints(EndpointTable& table)
{
    table.insert({
        {"/user/powerup/use", {{"userId"}, {}, usePowerUp}},
        {"/user/powerup/get", {{}, {}, powerUpList}},
        {"/user/powerup/add", {{"userId"}, {}, purchasePowerUp}},
        {"/user/genre/add", {{"userId", "genreId"}, {}, purchaseGenre}},
        {"/user/genre/activate", {{"userId", "genreId"}, {}, setGenreActivation(true)}},
        {"/user/genre/deactivate", {{"userId", "genreId"}, {}, setGenreActivation(false)}},
        {"/user/freePlaylist/add", {{"userId"}, {}, addConnectFreePlaylist}},
        {"/user/freePlaylist/invite-friends", {{"userId"}, {}, inviteFriendsFreePlaylist}},
        {"/user/genre/details", {{"userId", "genreId"}, {}, genreDetails}},
        {"/music/playlists/song-details/", {{"userId", "genreId", "page"}, {}, songPage}},
    });
}

} // namespace devserver::game
