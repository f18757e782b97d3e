#include "GameEndpoints.h"

#include "Concerts.h"

#include "App.h"
#include "Call.h"
#include "Digest.h"
#include "GameCatalogue.h"
#include "GameBots.h"
#include "GameChallenges.h"
#include "GameDailyBonus.h"
#include "GamePlayers.h"
#include "GameSettings.h"
#include "GameShop.h"
#include "Mailbox.h"
#include "Accounts.h"
#include "Database.h"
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

constexpr size_t SONG_PAGE = 5;
// The price of a playlist the player tried for free (the "discountedPlaylistPrice" setting).
constexpr int64_t DISCOUNTED_PLAYLIST_PRICE = 299;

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

// The player's configuration: the preset chat messages and the newest playlists.
json playerConfig(Database& db, GameCatalogue& catalogue)
{
    auto preset = [](const char* id, const char* text) { return json {{"id", id}, {"text", text}}; };
    json config;
    config["nudgeMessages"] = json::array({preset("nudge1", "Your turn!"), preset("nudge2", "Still there? Let's play!"),
        preset("nudge3", "I'm waiting for your answers.")});
    config["starterMessages"] = json::array({preset("starter1", "Good game!"), preset("starter2", "Rematch?"),
        preset("starter3", "Which playlist next?")});
    config["newPlaylistIds"] = newPlaylistIds(db, catalogue);
    return config;
}

std::string storageUrl(App& app)
{
    Service* storage = app.service("storage");
    return storage ? storage->url() : std::string();
}


// A call that passed the envelope checks: the player (empty for a path without "userId").
struct Request {
    Call& call;
    GamePlayers& players;
    GameCatalogue& catalogue;
    GameChallenges& challenges;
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
    // An empty "userId" is taken as no player (the call of someone not signed in yet).
    bool emptyUserIdIsNone {false};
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
    return Reply::json(userPayload(r.call, r.userId, json::object()));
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

// Every session of the player ends, not only the one sent: the early start-up request and the
// game's own each opened one, and a signed-out player must not stay signed in through the other.
Reply logout(Request& r)
{
    r.players.closeSessions(r.userId);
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

// "/user/updatepush-status/": the advanced settings the player changed, each "true" or "false",
// kept on the player's record under the members its later records are read by.
Reply updatePushStatus(Request& r)
{
    static const std::vector<std::pair<const char*, const char*>> members {{"shouldPush", "pushEnabled"},
        {"shouldFilterChat", "chatFiltered"}, {"shouldShowLocation", "locationShown"},
        {"shouldRemainOffline", "shouldRemainOffline"}};
    json changes = json::object();
    for (const auto& [sent, kept] : members) {
        auto value = r.call.param(sent);
        if (!value)
            continue;
        if (*value != "true" && *value != "false")
            return gameError("GENERIC_ERROR");
        changes[kept] = *value == "true";
    }
    r.players.merge(r.userId, changes);
    return empty();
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

// "user/check-login/" and "user/check-email/": whether no game record has that login (or that
// address, compared without case), as "newLogin" or "newEmail".
Handler isNew(std::string member, std::string answer)
{
    return [member, answer](Request& r) {
        const std::string value = r.text(member.c_str());
        bool found = member == "email" ? r.players.findByIgnoringCase("email", value).has_value()
                                       : r.players.findBy("login", value).has_value();
        return Reply::json(json {{answer, !found}});
    };
}

// "user/passwordemail/": the reset mail for the account of that address (confirmed or still
// waiting), delivered to the mailbox with its one-use link to the web service's reset page.
Reply passwordEmail(Request& r)
{
    const std::string email = r.text("email");
    Accounts accounts(r.call.app.database());
    std::optional<std::string> account = accounts.holderOfEmail(email);
    if (!account)
        account = accounts.holderOfPendingEmail(email);
    auto holder = r.players.findBy("email", email);
    if (!account && holder)
        account = r.players.platformId(*holder);
    if (!account)
        return gameError("USER_NOT_FOUND");
    if (holder)
        r.userId = *holder;
    noteOnly(r, "mail:password");
    Mailbox mailbox(r.call.app);
    mailbox.deliver(email, "password", "Reset your Brimble password",
        "Someone asked for a new password for your Brimble account. Follow the link to choose one; it works once, "
        "within an hour. If it was not you, nothing changes.",
        mailbox.startLink("password", *account, email));
    return empty();
}

// "user/verify-email/": the confirmation mail of an address waiting on the player's account. A
// player who is not signed in yet (the log-in's "confirm your address" popup) sends no user id:
// the address alone names the account then, and only one that waits for it gets the mail.
Reply verifyEmail(Request& r)
{
    const std::string email = r.text("email");
    Accounts accounts(r.call.app.database());
    std::optional<std::string> account;
    if (!r.userId.empty()) {
        account = r.players.platformId(r.userId);
    } else {
        account = accounts.holderOfPendingEmail(email);
        if (!account)
            return gameError("UnknownUser");
    }
    noteOnly(r, "mail:verify");
    auto user = account ? accounts.byId(*account) : std::nullopt;
    if (user && std::find(user->pendingEmails.begin(), user->pendingEmails.end(), email) != user->pendingEmails.end()) {
        Mailbox(r.call.app).deliverConfirmation(*account, email);
    }
    return empty();
}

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
constexpr PowerUpPack powerUpPacks[] = {
    {"powerup_3", 3, 50, false}, {"powerup_10", 10, 150, false}, {"powerup_25", 25, 300, false}, {"powerup_60", 60, 600, true}};

Reply powerUpList(Request&)
{
    json list = json::array();
    for (const auto& pack : powerUpPacks) {
        json offer {{"id", pack.id}, {"productId", pack.id}, {"amount", pack.count}, {"count", pack.count}, {"price", pack.price}};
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

// "achievement/progress/": the badge of rounds played, towards its next level.
Reply achievementsProgress(Request& r)
{
    return Reply::json(achievementProgress(*r.players.record(r.userId)));
}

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
            auto on = std::count_if(genres.begin(), genres.end(), [](const json& g) { return g.value("activated", true); });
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

// The file name at the end of a storage address: the offers name their pictures below the
// storage's picture folders.
std::string fileNameOf(const json& address)
{
    std::string text = address.is_string() ? address.get<std::string>() : std::string();
    auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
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
    return Reply::json(json {{"songs", out}, {"hasReachedEnd", (page + 1) * SONG_PAGE >= songs.size()}, {"looping", false}});
}

// "user/freePlaylist/add": the free playlist for connecting with the social network, once.
Reply addConnectFreePlaylist(Request& r)
{
    auto record = r.players.record(r.userId);
    bool connected = record->contains("fuid") && (*record)["fuid"].is_string() && !(*record)["fuid"].get<std::string>().empty();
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
    const std::string own = record && record->contains("fuid") && (*record)["fuid"].is_string() ? (*record)["fuid"].get<std::string>() : "";
    json ids = json::array();
    for (const auto& item : sent) {
        std::string id = item.is_string() ? item.get<std::string>() : item.is_number_integer() ? item.dump() : "";
        bool digits = !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || id == own || std::find(ids.begin(), ids.end(), json(id)) != ids.end())
            continue;
        ids.push_back(id);
    }
    json flags = flagsOf(r.players, r.userId);
    flags["InvitedFacebookFriendsForPlaylist"] = ids;
    json reached = record && record->contains("inviteGoalsReached") && (*record)["inviteGoalsReached"].is_array()
        ? (*record)["inviteGoalsReached"] : json::array();
    int64_t free = record ? record->value("numberOfFreePlaylistsAvailable", int64_t {0}) : 0;
    bool earned = false;
    for (int goal : {5, 15, 30}) {
        if (ids.size() >= static_cast<size_t>(goal) && std::find(reached.begin(), reached.end(), json(goal)) == reached.end()) {
            reached.push_back(goal);
            ++free;
            earned = true;
        }
    }
    r.players.merge(r.userId, json {{"flags", flags}, {"inviteGoalsReached", reached}, {"numberOfFreePlaylistsAvailable", free}});
    if (!earned)
        return gameError("GENERIC_ERROR");
    return Reply::json(json {{"freePlaylists", free}});
}

// "user/rate-feedback/": kept for the team when it says something and rates 0 to 5 stars.
Reply rateFeedback(Request& r)
{
    const std::string rate = r.text("rate");
    if (rate.size() != 1 || rate[0] < '0' || rate[0] > '5' || r.text("feedback").empty())
        return gameError("GENERIC_ERROR");
    return noteOnly(r, "feedback");
}

Reply quizGet(Request& r)
{
    GameChallenges::QuizRequest request;
    request.opponentId = r.text("opponentId");
    request.opponentBrimId = r.text("opponentBrimId");
    request.opponentLogin = r.text("opponentLogin");
    request.opponentEmail = r.text("opponentEmail");
    request.opponentFuid = r.text("opponentFuid");
    std::string random = r.text("random");
    request.random = !random.empty() && random != "0" && random != "false";
    request.genreId = r.text("genreId");
    request.message = r.text("message");
    if (request.random)
        GameBots(r.call.app.database(), r.players, r.catalogue, r.challenges).freeBotFor(r.userId);
    json reply = r.challenges.quiz(r.userId, request);
    // A sponsored playlist put on this player's next quiz by a control call goes with it, once.
    auto record = r.players.record(r.userId);
    if (record && reply.contains("quiz") && reply["quiz"].is_object() && record->contains("nextQuizCampaign")
        && (*record)["nextQuizCampaign"].is_object()) {
        reply["quiz"]["interstitial"] = (*record)["nextQuizCampaign"];
        r.players.merge(r.userId, json {{"nextQuizCampaign", nullptr}});
    }
    return Reply::json(reply);
}

Reply quizFinish(Request& r)
{
    noteOnly(r, "quiz:finish");
    std::string opponentId = r.text("opponentId");
    json reply = r.challenges.finish(r.userId, opponentId, r.jsonParam("answers"));
    if (!reply.contains("error") && r.challenges.isBot(opponentId)) {
        const int64_t due = GameBots(r.call.app.database(), r.players, r.catalogue, r.challenges)
                                .schedule(r.userId, opponentId, nowMilliseconds());
        GameBotTurns& turns = r.call.app.gameBotTurns();
        if (turns.nextDueMs != GameBotTurns::UNKNOWN && due < turns.nextDueMs)
            turns.nextDueMs = due;
    }
    return Reply::json(reply);
}

Handler withOpponent(json (GameChallenges::*action)(const std::string&, const std::string&))
{
    return [action](Request& r) {
        std::string opponentId = r.text("opponentId");
        if (opponentId.empty())
            return gameError("GENERIC_ERROR");
        return Reply::json((r.challenges.*action)(r.userId, opponentId));
    };
}

Reply nudgeBatch(Request& r)
{
    json nudged = json::array();
    for (const auto& id : r.jsonParam("opponentIds")) {
        std::string opponentId = id.is_string() ? id.get<std::string>() : id.dump();
        if (!r.challenges.nudge(r.userId, opponentId).contains("error"))
            nudged.push_back(opponentId);
    }
    return Reply::json(json {{"nudged", nudged}});
}

Handler chatSend(bool withPowerUp)
{
    return [withPowerUp](Request& r) {
        return Reply::json(
            r.challenges.sendMessage(r.userId, r.text("opponentId"), r.text("message"), r.text("contextQuizDate"), withPowerUp));
    };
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

// Playlists the player does not own yet, newest first when `newest`.
json offeredPlaylists(Request& r, bool newest)
{
    json owned = ownedGenres(*r.players.record(r.userId));
    std::vector<json> offered;
    for (auto& genre : r.catalogue.genres()) {
        if (!ownedGenre(owned, genre["genreId"].get<std::string>()))
            offered.push_back(genre);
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
    db.run("INSERT INTO game_one_time_offers (user_id, offer_type) VALUES (?, ?)", nlohmann::json::array({r.userId, offerType}));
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

Reply dailyBonusReply(const GameDailyBonus::Outcome& outcome)
{
    if (!outcome.record)
        return gameError(outcome.error);
    return Reply::json(json {{"user", *outcome.record}});
}

Reply claimDailyBonus(Request& r)
{
    GameDailyBonus bonus(r.call.app.database(), r.players, r.catalogue);
    return dailyBonusReply(bonus.claim(r.userId));
}

Reply tradeDailyBonus(Request& r)
{
    GameDailyBonus bonus(r.call.app.database(), r.players, r.catalogue);
    return dailyBonusReply(bonus.trade(r.userId));
}

Reply userConfig(Request& r)
{
    return Reply::json(json {{"config", playerConfig(r.call.app.database(), r.catalogue)}});
}

Reply opponentsDetails(Request& r)
{
    json details = json::array();
    for (const auto& id : r.jsonParam("opponentIds")) {
        std::string opponentId = id.is_string() ? id.get<std::string>() : id.dump();
        if (opponentId != r.userId && r.players.record(opponentId))
            details.push_back(r.challenges.opponentDetails(r.userId, opponentId));
    }
    return Reply::json(json {{"details", details}});
}

Reply shuffleBestMatch(Request& r)
{
    return Reply::json(r.challenges.shuffleBestMatch(r.userId, r.text("opponentId")));
}

Reply bestMatches(Request& r)
{
    return Reply::json(r.challenges.bestMatches(r.userId));
}

// "user/profile/details/": the profile named by its game id, social-network id or platform id.
Reply profileDetails(Request& r)
{
    std::optional<std::string> otherId;
    if (auto id = r.call.param("profileId"))
        otherId = r.players.record(*id) ? id : std::nullopt;
    else if (auto fuid = r.call.param("profileFbId"))
        otherId = r.players.findBy("fuid", *fuid);
    else if (auto platform = r.call.param("profileGrandoId"))
        otherId = r.players.byPlatformId(*platform);
    else if (auto grando = r.call.param("grandoId"))
        otherId = r.players.byPlatformId(*grando);
    if (!otherId)
        return gameError("UnknownUser");
    json profile = r.challenges.profile(r.userId, *otherId);
    if (profile.contains("error"))
        return Reply::json(profile);
    // The badges as that player's own "achievement/progress/" shows them.
    if (auto record = r.players.record(*otherId))
        profile["achievements"] = achievementProgress(*record)["achievements"];
    return Reply::json(json {{"data", profile}});
}

// "user/profile/opponent-details/": the current opponents of the player named by `profileId` or
// `profileGrandoId`, by opponent id.
Reply opponentProfiles(Request& r)
{
    std::optional<std::string> otherId;
    if (auto id = r.call.param("profileId"))
        otherId = r.players.record(*id) ? id : std::nullopt;
    else if (auto platform = r.call.param("profileGrandoId"))
        otherId = r.players.byPlatformId(*platform);
    if (!otherId)
        return gameError("UnknownUser");
    return Reply::json(json {{"data", r.challenges.opponentsOf(r.userId, *otherId)}});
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

// "user/friends/select/": the home screen's three friend slots: social-network friends who play
// and have no pairing with the player, then best matches.
Reply displayedFriends(Request& r)
{
    json display = json::array();
    json candidates = r.call.param("playingFriends") ? r.jsonParam("playingFriends") : json::array();
    if (!candidates.is_array())
        return gameError("GENERIC_ERROR");
    for (const auto& fuid : candidates) {
        if (!fuid.is_string() || display.size() >= 3)
            continue;
        auto friendId = r.players.findBy("fuid", fuid.get<std::string>());
        if (friendId && *friendId != r.userId && !r.challenges.paired(r.userId, *friendId))
            display.push_back(fuid);
    }
    while (display.size() < 3)
        display.push_back("bestMatch");
    return Reply::json(json {{"display", display}});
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

std::map<std::string, Endpoint>& endpoints()
{
    using K = Kind;
    static std::map<std::string, Endpoint> table {
        {"/quiz/get/", {{"userId"}, {}, quizGet}},
        {"/user/data/", {{"userId"}, {}, userData}},
        {"/quiz/finish/", {{"userId", "opponentId", "answers"}, {{"answers", K::Array}}, quizFinish}},
        {"/user/update/", {{"userId"}, {}, updateUser}},
        {"/user/updatepassword/", {{"userId"}, {}, updatePassword}},
        {"/user/grandwell/authenticate/", {{}, {}, nullptr}},
        {"/user/powerup/use", {{"userId"}, {}, usePowerUp}},
        {"/user/powerup/get", {{}, {}, powerUpList}},
        {"/user/genre/add", {{"userId", "genreId"}, {}, purchaseGenre}},
        {"/user/genre/activate", {{"userId", "genreId"}, {}, setGenreActivation(true)}},
        {"/user/genre/deactivate", {{"userId", "genreId"}, {}, setGenreActivation(false)}},
        {"/user/powerup/add", {{"userId"}, {}, purchasePowerUp}},
        {"/user/freePlaylist/add", {{"userId"}, {}, addConnectFreePlaylist}},
        {"/user/freePlaylist/invite-friends", {{"userId"}, {}, inviteFriendsFreePlaylist}},
        {"/user/nudge/", {{"userId"}, {}, withOpponent(&GameChallenges::nudge)}},
        {"/user/nudge-batch/", {{"userId"}, {}, nudgeBatch}},
        {"/user/passwordemail/", {{"email"}, {}, passwordEmail}},
        {"/user/verify-email/", {{"email", "userId", "mailType"}, {}, verifyEmail, true}},
        {"/quiz/delete/", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::remove)}},
        {"/user/logout/", {{"userId", "deviceType"}, {}, logout}},
        {"/user/pushToken/", {{"userId", "deviceType"}, {}, mergeInto({"deviceType", "pushToken", "isPremium", "isDev"})}},
        {"/achievement/progress/", {{"userId"}, {}, achievementsProgress}},
        {"/interstitial/playlists/", {{"userId"}, {}, interstitialPlaylists(false)}},
        {"/interstitial/mobile-version-email/", {{"userId", "emailAddress"}, {}, recorded("mail:mobile-version")}},
        {"/interstitial/mobile-version-text/", {{"userId", "phoneNumber"}, {}, recorded("text:mobile-version")}},
        {"/user/rate-feedback/", {{"userId", "feedback", "rate"}, {}, rateFeedback}},
        {"/user/updatepush-status/", {{"userId"}, {}, updatePushStatus}},
        {"/user/updatefilter-chat-status/", {{"userId"}, {}, mergeInto({"chatFiltered", "filterChatStatus"})}},
        {"/user/check-email/", {{"email"}, {}, isNew("email", "newEmail")}},
        {"/user/check-login/", {{"login"}, {}, isNew("login", "newLogin")}},
        {"/user/flags/get/", {{"userId"}, {}, getFlags}},
        {"/user/flags/update/", {{"userId", "flags"}, {{"flags", K::Object}}, updateFlags}},
        {"/user/flags/delete/", {{"userId", "flags"}, {{"flags", K::Array}}, deleteFlags}},
        {"/chat/get", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::chat)}},
        {"/chat/send", {{"userId", "opponentId", "message"}, {}, chatSend(false)}},
        {"/chat/send-grando/", {{"userId"}, {}, chatSend(true)}},
        {"/quiz/stats/", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::stats)}},
        {"/interstitial/new-playlists/", {{"userId"}, {}, interstitialPlaylists(true)}},
        {"/campaign/featured-playlist/", {{"userId", "isPremium"}, {}, featuredPlaylist}},
        {"/campaign/featured-playlist/log-event/", {{"ref", "type"}, {}, featuredPlaylistEvent}},
        {"/best-matches/details/", {{"userId", "opponentIds"}, {}, opponentsDetails}},
        {"/best-matches/shuffle/", {{"userId", "opponentId"}, {}, shuffleBestMatch}},
        {"/best-matches/matches/", {{"userId"}, {}, bestMatches}},
        {"/user/likes/is-liking/", {{"users", "songs"}, {}, isLiking}},
        {"/user/likes/like/", {{"userId", "songs"}, {}, likeSongs(true)}},
        {"/user/likes/unlike/", {{"userId", "songs"}, {}, likeSongs(false)}},
        {"/user/albumid/", {{"userId", "albumId"}, {}, albumId}},
        {"/user/friends/select/", {{"userId"}, {}, displayedFriends}},
        {"/youtube/permalink/", {{"userId", "songId"}, {}, permalink}},
        {"/analytics/events/", {{"events"}, {}, recorded("analytics:events")}},
        {"/analytics/increment-counter/", {{"counter"}, {}, recorded("analytics:counter")}},
        {"/user/config/", {{"userId"}, {}, userConfig}},
        {"/user/genre/details", {{"userId", "genreId"}, {}, genreDetails}},
        {"/music/playlists/song-details/", {{"userId", "genreId", "page"}, {}, songPage}},
        {"/user/profile/details/", {{}, {}, profileDetails}},
        {"/music/songs/details/", {{"userId", "profileId", "page"}, {}, likedSongsPage}},
        {"/music/bandsintown/", {{"artists"}, {}, concerts}},
        {"/user/profile/opponent-details/", {{"userId"}, {}, opponentProfiles}},
        {"/user/profile/report/", {{"userId", "fbId"}, {}, recorded("report:profile")}},
        {"/campaign/track/", {{"clicks", "cId"}, {}, recorded("campaign:click")}},
        {"/interstitial/one-time-offer/", {{"userId", "offerType"}, {}, oneTimeOffer}},
        {"/music/songs/report/", {{"userId", "song", "reason"}, {}, reportSong}},
        {"/user/daily-bonus/claim/", {{"userId"}, {}, claimDailyBonus}},
        {"/user/daily-bonus/trade/", {{"userId"}, {}, tradeDailyBonus}},
        {"/user/ping/", {{"userId"}, {}, nullptr}},
    };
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

} // namespace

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

namespace {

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
    if (document == "shop")
        return Reply::json(shop.home(storageUrl(call.app)));
    // The player's experience rides on the playlists they own; the hash covers what is sent.
    GameCatalogue catalogue(call.app.database(), storageUrl(call.app));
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

void installGameEndpoints(Service& service)
{
    for (auto& [path, endpoint] : endpoints()) {
        const Endpoint* entry = &endpoint;
        service.routes().add("POST", path, [entry](Call& call) { return serve(call, *entry); });
    }
    for (const char* document : {"categories", "shop", "list"}) {
        std::string name = document;
        service.routes().add("GET", "/user/genre/" + name, [name](Call& call) { return serveShop(call, name); });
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
