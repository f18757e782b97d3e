#include "GameEndpointRows.h"

#include "Accounts.h"
#include "App.h"
#include "Concerts.h"
#include "Database.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GamePlayers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The songs: likes, reports, concerts, video links and the playback samples.

namespace devserver::game {

namespace {

// "music/bandsintown/": each asked artist that has a concert, under the name as asked, with its
// event; an artist without one has no member. Names are texts.
Reply concerts(Request& r)
{
    Concerts known(r.call.app.database());
    json found = json::object();
    for (const auto& artist : r.jsonParam("artists")) {
        if (!artist.is_string())
            return gameError("GENERIC_ERROR");
        if (auto event = known.event(artist.get<std::string>()))
            found[artist.get<std::string>()] = *event;
    }
    return Reply::json(json {{"data", found}});
}

// "music/songs/report/": the reason is one of the six the report form offers.
Reply reportSong(Request& r)
{
    static const char* const reasons[]
        = {"Wrong Playlist", "Preview Problem", "Karaoke/Cover", "Wrong Artist", "Explicit Lyrics", "Other"};
    const std::string reason = r.text("reason");
    if (std::find(std::begin(reasons), std::end(reasons), reason) == std::end(reasons))
        return gameError("GENERIC_ERROR");
    return noteOnly(r, "report:song");
}

Reply albumId(Request& r)
{
    r.players.merge(r.userId, json {{"albumId", r.text("albumId")}});
    return empty();
}

// The most songs one like call names (a round has five), and the most songs and players one
// "is-liking" question asks about (the client asks for itself and one other player).
constexpr size_t MAX_LIKED_SONGS = 100;
constexpr size_t MAX_ASKED_SONGS = 200;
constexpr size_t MAX_ASKED_USERS = 20;
// A like id is a text: a song's is its catalogue id, digits.
constexpr size_t MAX_LIKE_ID_BYTES = 64;

bool isSongId(const json& id)
{
    if (!id.is_string())
        return false;
    const auto& text = id.get_ref<const std::string&>();
    return !text.empty() && text.size() <= MAX_LIKE_ID_BYTES
        && std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Song ids the client sent: a list of at most `most` like ids, each a text.
bool songIdsFit(const json& songs, size_t most)
{
    return songs.is_array() && songs.size() <= most && std::all_of(songs.begin(), songs.end(), isSongId);
}

// Whether every one of these song ids is a song of the catalogue.
bool catalogueHasSongs(Database& db, const json& songs)
{
    json numbers = json::array();
    for (const auto& id : songs) {
        const auto& text = id.get_ref<const std::string&>();
        if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        auto number = std::stoll(text);
        if (std::find(numbers.begin(), numbers.end(), json(number)) == numbers.end())
            numbers.push_back(number);
    }
    if (numbers.empty())
        return true;
    auto rows = db.query("SELECT count(*) AS known FROM game_songs WHERE id IN (SELECT value FROM json_each(?))",
        nlohmann::json::array({numbers.dump()}));
    return !rows.empty() && rows.front()["known"].get<int64_t>() == static_cast<int64_t>(numbers.size());
}

Handler likeSongs(bool liked)
{
    return [liked](Request& r) {
        json songs = r.jsonParam("songs");
        if (!songIdsFit(songs, MAX_LIKED_SONGS))
            return gameError("GENERIC_ERROR");
        // A like names a song that exists; an unlike may name one the catalogue has dropped since.
        if (liked && !catalogueHasSongs(r.call.app.database(), songs))
            return gameError("GENERIC_ERROR");
        r.players.like(r.userId, songs, liked);
        return empty();
    };
}

Reply isLiking(Request& r)
{
    json users = r.jsonParam("users");
    json songs = r.jsonParam("songs");
    if (!songIdsFit(songs, MAX_ASKED_SONGS) || !users.is_array() || users.size() > MAX_ASKED_USERS)
        return gameError("GENERIC_ERROR");
    // The client asks without the game's session (no "userId"), with the social network's access
    // token: a call with a player has passed the session check, one with a token must hold a
    // token the social network gave out.
    if (r.userId.empty()) {
        const std::string token = r.text("fbAccessToken");
        if (!token.empty() && !Accounts(r.call.app.database()).facebookIdOfToken(token))
            return gameError("GENERIC_ERROR");
    }
    return Reply::json(r.players.likers(users, songs));
}

// "music/songs/details/": a page of the songs the player `profileId` likes.
Reply likedSongsPage(Request& r)
{
    std::string otherId = r.text("profileId");
    std::string pageText = r.text("page");
    if (!r.players.record(otherId))
        return gameError("UnknownUser");
    if (pageText.empty() || pageText.size() > 6 || pageText.find_first_not_of("0123456789") != std::string::npos)
        return gameError("GENERIC_ERROR");
    return Reply::json(r.challenges.likesPage(otherId, std::stoul(pageText)));
}

Reply permalink(Request& r)
{
    auto song = r.catalogue.song(r.text("songId"));
    if (!song)
        return gameError("GENERIC_ERROR");
    json reply = *song;
    // The permalink's reader takes the sample from "soundUrl".
    reply["soundUrl"] = (*song)["songUrl"];
    return Reply::json(reply);
}

} // namespace

void addSongEndpoints(EndpointTable& table)
{
    table.insert({
        {"/user/likes/is-liking/", {{"users", "songs"}, {}, isLiking}},
        {"/user/likes/like/", {{"userId", "songs"}, {}, likeSongs(true)}},
        {"/user/likes/unlike/", {{"userId", "songs"}, {}, likeSongs(false)}},
        {"/user/albumid/", {{"userId", "albumId"}, {}, albumId}},
        {"/youtube/permalink/", {{"userId", "songId"}, {}, permalink}},
        {"/music/songs/details/", {{"userId", "profileId", "page"}, {}, likedSongsPage}},
        {"/music/bandsintown/", {{"artists"}, {}, concerts}},
        {"/music/songs/report/", {{"userId", "song", "reason"}, {}, reportSong}},
        {"/analytics/events/", {{"events"}, {}, recorded("analytics:events")}},
    });
}

} // namespace devserver::game
