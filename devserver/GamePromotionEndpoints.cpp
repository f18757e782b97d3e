#include "GameEndpointRows.h"

#include "Accounts.h"
#include "App.h"
#include "Clock.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameDailyBonus.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "GameSettings.h"
#include "GameShop.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// What is offered to the player: advertised and featured playlists, one-time offers, the daily
// bonus, campaign clicks and counters, and the configuration.

namespace devserver::game {

namespace {

// Playlists the player does not own yet, newest first when `newest`.
json offeredPlaylists(Request& r, bool newest)
{
    json owned = ownedGenres(*r.players.record(r.userId));
    std::vector<json> offered;
    if (newest) {
        // The week's new playlists are the shop's newest: "check them out" opens the shop, which
        // must list every one of them.
        for (const auto& listed : GameShop(r.call.app.database()).playlists()) {
            const std::string id = listed.is_object() ? listed.value("genreId", std::string()) : std::string();
            if (id.empty() || !listed.value("createdAt", json()).is_number_integer() || ownedGenre(owned, id))
                continue;
            if (auto genre = r.catalogue.genre(id))
                offered.push_back(*genre);
        }
    } else {
        for (auto& genre : r.catalogue.genres()) {
            if (!ownedGenre(owned, genre["genreId"].get<std::string>()))
                offered.push_back(genre);
        }
    }
    if (newest) {
        std::stable_sort(offered.begin(), offered.end(),
            [](const json& a, const json& b) { return a["createdAt"].get<int64_t>() > b["createdAt"].get<int64_t>(); });
        if (offered.size() > 3)
            offered.resize(3);
    }
    json list = json::array();
    for (auto& genre : offered)
        list.push_back(genre);
    return list;
}

// The playlists of the set ids, in their order, else those offered.
json interstitialGenres(Request& r, bool newest)
{
    GameSettings settings(r.call.app.database());
    json set = newest ? settings.newPlaylists() : settings.advertisedPlaylists();
    if (!set.is_array())
        return offeredPlaylists(r, newest);
    json list = json::array();
    for (const auto& id : set) {
        if (auto genre = id.is_string() ? r.catalogue.genre(id.get<std::string>()) : std::nullopt)
            list.push_back(*genre);
    }
    return list;
}

// "interstitial/playlists/": the advertised playlists with the covers of their first songs and the
// reference their clicks are tracked by; "interstitial/new-playlists/": the new ones with their
// songs' artists.
Handler interstitialPlaylists(bool newest)
{
    return [newest](Request& r) {
        json playlists = json::array();
        for (const auto& genre : interstitialGenres(r, newest)) {
            std::string id = genre["genreId"].get<std::string>();
            auto songs = r.catalogue.songs(id);
            json entry;
            if (newest) {
                json artists = json::array();
                for (const auto& song : songs)
                    artists.push_back(song["artist"]);
                entry["genreId"] = id;
                entry["genreName"] = genre["genreName"];
                entry["artists"] = artists;
                entry["picUrl"] = fileNameOf(genre["picUrl"]);
            } else {
                json pictures = json::array();
                for (size_t i = 0; i < songs.size() && pictures.size() < 4; ++i)
                    pictures.push_back(fileNameOf(songs[i]["picUrl"]));
                entry["id"] = id;
                entry["name"] = genre["genreName"];
                entry["picUrl"] = fileNameOf(genre["picUrl"]);
                entry["albumPics"] = pictures;
                entry["tracker"] = "advertised-" + id;
            }
            playlists.push_back(entry);
        }
        return Reply::json(json {{"playlists", playlists}});
    };
}

// The VIP days each star reward of a one-time offer gives.
std::optional<int64_t> offerDays(const std::string& offerType)
{
    if (offerType == "4stars")
        return 3;
    if (offerType == "5stars")
        return 7;
    return std::nullopt;
}

// "interstitial/one-time-offer/": a star reward's VIP days, once per reward and player; a repeat
// answers {} and adds nothing. The days run on from a VIP time still running, and the platform
// account shows the VIP state the game server granted.
Reply oneTimeOffer(Request& r)
{
    std::string offerType = r.text("offerType");
    auto days = offerDays(offerType);
    if (!days)
        return gameError("GENERIC_ERROR");
    Database& db = r.call.app.database();
    db.exec("CREATE TABLE IF NOT EXISTS game_one_time_offers (user_id TEXT NOT NULL, offer_type TEXT NOT NULL, "
            "PRIMARY KEY (user_id, offer_type))");
    if (!db.query("SELECT 1 FROM game_one_time_offers WHERE user_id = ? AND offer_type = ?",
               nlohmann::json::array({r.userId, offerType}))
             .empty())
        return empty();
    db.run("INSERT INTO game_one_time_offers (user_id, offer_type) VALUES (?, ?)",
        nlohmann::json::array({r.userId, offerType}));
    auto record = r.players.record(r.userId);
    int64_t now = nowSeconds();
    int64_t end = std::max(now, record->value("vipEndDate", int64_t {0})) + *days * 86400;
    r.players.merge(r.userId, json {{"vipEndDate", end}});
    if (auto platformId = r.players.platformId(r.userId)) {
        Accounts accounts(db);
        if (auto account = accounts.byId(*platformId)) {
            json profile = account->profile;
            profile["vipEndDate"] = end;
            accounts.updateProfile(*platformId, profile);
        }
    }
    return Reply::json(json {{"vipEndDate", end}});
}

// The tracking types a featured or sponsored playlist's page reports.
bool knownCampaignType(const std::string& type)
{
    return type == "interView" || type == "buy" || type == "like" || type == "follow";
}

// "campaign/featured-playlist/log-event/": counted per reference and type (a control call reads
// the counts); a reference is "featured-" and a catalogue playlist id.
Reply featuredPlaylistEvent(Request& r)
{
    std::string ref = r.text("ref");
    std::string type = r.text("type");
    const std::string prefix = "featured-";
    bool knownRef = ref.rfind(prefix, 0) == 0 && r.catalogue.genre(ref.substr(prefix.size()));
    if (!knownRef || !knownCampaignType(type))
        return gameError("GENERIC_ERROR");
    countCampaignEvent(r.call.app.database(), ref, type);
    return empty();
}

Reply featuredPlaylist(Request& r)
{
    json offered = offeredPlaylists(r, false);
    if (offered.empty())
        return Reply::json(json {{"featuredPlaylist", json {{"type", "nothing"}}}});
    // The next playlist after the one the player was shown last, so that the offer changes.
    size_t pick = 0;
    std::string shown = r.text("displayedRef");
    for (size_t i = 0; i < offered.size(); ++i) {
        if ("featured-" + offered[i]["genreId"].get<std::string>() == shown)
            pick = (i + 1) % offered.size();
    }
    const json& genre = offered[pick];
    json featured {{"type", "free"}, {"id", genre["genreId"]}, {"name", genre["genreName"]},
        {"ref", "featured-" + genre["genreId"].get<std::string>()}};
    return Reply::json(json {{"featuredPlaylist", featured}});
}

// The record the spin changed; its owned playlists carry the player's experience on them, as in
// the payload, the one the claim added too.
Reply dailyBonusReply(Request& r, const GameDailyBonus::Outcome& outcome)
{
    if (!outcome.record)
        return gameError(outcome.error);
    json record = *outcome.record;
    if (record.contains("genres") && record["genres"].is_array()) {
        for (auto& genre : record["genres"]) {
            if (genre.is_object() && genre.contains("genreId") && genre["genreId"].is_string())
                genre["level"] = r.challenges.mastery(r.userId, genre["genreId"].get<std::string>());
        }
    }
    return Reply::json(json {{"user", record}});
}

Reply claimDailyBonus(Request& r)
{
    GameDailyBonus bonus(r.call.app.database(), r.players, r.catalogue);
    return dailyBonusReply(r, bonus.claim(r.userId));
}

Reply tradeDailyBonus(Request& r)
{
    GameDailyBonus bonus(r.call.app.database(), r.players, r.catalogue);
    return dailyBonusReply(r, bonus.trade(r.userId));
}

Reply userConfig(Request& r)
{
    return Reply::json(json {{"config", playerConfig(r.call.app.database(), r.catalogue)}});
}

} // namespace

void addPromotionEndpoints(EndpointTable& table)
{
    table.insert({
        {"/interstitial/playlists/", {{"userId"}, {}, interstitialPlaylists(false)}},
        {"/interstitial/new-playlists/", {{"userId"}, {}, interstitialPlaylists(true)}},
        {"/interstitial/mobile-version-email/", {{"userId", "emailAddress"}, {}, recorded("mail:mobile-version")}},
        {"/interstitial/mobile-version-text/", {{"userId", "phoneNumber"}, {}, recorded("text:mobile-version")}},
        {"/interstitial/one-time-offer/", {{"userId", "offerType"}, {}, oneTimeOffer}},
        {"/campaign/featured-playlist/", {{"userId", "isPremium"}, {}, featuredPlaylist}},
        {"/campaign/featured-playlist/log-event/", {{"ref", "type"}, {}, featuredPlaylistEvent}},
        {"/campaign/track/", {{"clicks", "cId"}, {}, recorded("campaign:click")}},
        {"/user/daily-bonus/claim/", {{"userId"}, {}, claimDailyBonus}},
        {"/user/daily-bonus/trade/", {{"userId"}, {}, tradeDailyBonus}},
        {"/user/config/", {{"userId"}, {}, userConfig}},
        {"/analytics/increment-counter/", {{"counter"}, {}, recorded("analytics:counter")}},
    });
}

} // namespace devserver::game
