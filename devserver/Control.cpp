/*
 * Serves the control calls with which tests and tools steer the running servers. A request comes
 * in through the listener, serve hands it to route, and route compares path and method in a chain
 * of conditions whose first match answers; some calls are passed on to the control functions of
 * other parts. Problems with a request are thrown as BadRequest from any depth and become status
 * 400 in serve. The game calls build their helper objects per request on the shared database, so
 * state lasts there and not in Control.
 */
#include "Control.h"
#include "Live.h"
#include "PlatformChats.h"
#include "PlatformContacts.h"
#include "PlatformGames.h"
#include "Realtime.h"

#include "Accounts.h"
#include "App.h"
#include "Clock.h"
#include "Concerts.h"
#include "DeviceControl.h"
#include "FormDecoder.h"
#include "GameBots.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameDailyBonus.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "GameReturningPlayer.h"
#include "GameSettings.h"
#include "GameShop.h"
#include "Mailbox.h"
#include "Service.h"

#include <charconv>
#include <optional>

namespace devserver {

namespace {

// Marks a fault of the caller. It is a type of its own so that serve can answer it with 400, while
// other runtime errors become 500.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the body but leaves its kind open: a list or a number passes too, so callers that need an
// object check for one. An empty body counts as an empty object unless the call requires one.
nlohmann::json bodyJson(const std::string& text, bool required)
{
    if (text.empty()) {
        if (required)
            throw BadRequest("a JSON body is required");
        return nlohmann::json::object();
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw BadRequest(std::string("bad JSON: ") + e.what());
    }
}

// Missing and null both come back as an empty text, so a caller that needs a value tests for
// empty. On anything but an object, find finds nothing and the result is empty as well; a member
// of another type throws.
std::string textMember(const nlohmann::json& json, const char* key)
{
    auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return {};
    if (!found->is_string())
        throw BadRequest(std::string("\"") + key + "\" must be a text");
    return found->get<std::string>();
}

// Decodes the query from the raw request target with the project's own form decoder, so malformed
// input is reported instead of passed over. For "/log?since=5" the part after the mark is
// "since=5"; a target without a mark gives no fields.
FormFields queryOf(const httplib::Request& request)
{
    size_t mark = request.target.find('?');
    if (mark == std::string::npos)
        return {};
    std::string error;
    auto fields = decodeForm(std::string_view(request.target).substr(mark + 1), &error);
    if (!fields)
        throw BadRequest("malformed query: " + error);
    return *fields;
}

// The scoring rule and the bots' delay of a "/game/settings" call, each member optional.
void setGameRules(GameSettings& settings, const nlohmann::json& json)
{
    // The object is const, where operator[] must not be asked for a missing member, so contains
    // comes before each access.
    if (json.contains("scoreVersion")) {
        // A number written as 2.0 is parsed as floating point and refused here; 2 passes.
        if (!json["scoreVersion"].is_number_integer())
            throw BadRequest("\"scoreVersion\" must be an integer");
        settings.setScoreVersion(json["scoreVersion"].get<int64_t>());
    }
    if (json.contains("scoreParams")) {
        // Null is let through to the setter, so it can be told apart from a member that is absent.
        if (!json["scoreParams"].is_object() && !json["scoreParams"].is_null())
            throw BadRequest("\"scoreParams\" must be an object or null");
        settings.setScoreParams(json["scoreParams"]);
    }
    if (json.contains("botDelayMs")) {
        // The type test stands first because get on a text would throw before the range could be
        // looked at.
        if (!json["botDelayMs"].is_number_integer() || json["botDelayMs"].get<int64_t>() < 0)
            throw BadRequest("\"botDelayMs\" must be an integer of at least 0");
        settings.setBotDelayMs(json["botDelayMs"].get<int64_t>());
    }
    if (json.contains("activationCost")) {
        if (!json["activationCost"].is_number_integer() || json["activationCost"].get<int64_t>() < 0)
            throw BadRequest("\"activationCost\" must be an integer of at least 0");
        settings.setActivationCost(json["activationCost"].get<int64_t>());
    }
}

// The interstitial members of a "/game/settings" call, each optional, null restoring the built-in
// answer. The interstitial settings and the messages go to the client as given, so that a test can
// send it what a server could; the playlists must be ids of the catalogue.
void setInterstitialSettings(App& app, GameSettings& settings, const nlohmann::json& json)
{
    if (json.contains("interstitials"))
        settings.setInterstitials(json["interstitials"]);
    if (json.contains("inGameMsg"))
        settings.setInGameMsg(json["inGameMsg"]);
    Service* storage = app.service("storage");
    // The catalogue takes the URL of the storage service. A run without that service hands it an
    // empty text instead of following a null pointer.
    GameCatalogue catalogue(app.database(), storage ? storage->url() : std::string());
    // Checks both lists completely before either is stored below, so an unknown id in
    // "newPlaylists" also leaves "advertisedPlaylists" as it was.
    for (const char* member : {"advertisedPlaylists", "newPlaylists"}) {
        if (!json.contains(member))
            continue;
        const auto& ids = json[member];
        if (!ids.is_null() && !ids.is_array())
            throw BadRequest(std::string("\"") + member + "\" must be a list of playlist ids or null");
        // Null is walked as an empty list: it has no ids to check but still reaches the setter.
        for (const auto& id : ids.is_array() ? ids : nlohmann::json::array()) {
            if (!id.is_string() || !catalogue.genre(id.get<std::string>()))
                throw BadRequest(std::string("\"") + member + "\" names no playlist of the catalogue: " + id.dump());
        }
    }
    if (json.contains("advertisedPlaylists"))
        settings.setAdvertisedPlaylists(json["advertisedPlaylists"]);
    if (json.contains("newPlaylists"))
        settings.setNewPlaylists(json["newPlaylists"]);
}

// The game's parts the bots' control calls work with.
struct GameParts {
    // Members are initialised in the order of their declaration, whatever the order written here.
    // As challenges is built from players and catalogue, and bots from all three, the declarations
    // below must keep this order.
    explicit GameParts(App& app)
        : players(app.database())
        , catalogue(app.database(), app.service("storage") ? app.service("storage")->url() : std::string())
        , challenges(app.database(), players, catalogue)
        , bots(app.database(), players, catalogue, challenges)
    {
    }
    GamePlayers players;
    GameCatalogue catalogue;
    GameChallenges challenges;
    GameBots bots;
};

GameParts gameBots(App& app)
{
    // The returned object is built directly in the caller's variable, so parts constructed from
    // one another are not copied or moved afterwards.
    return GameParts(app);
}

} // namespace

// Sets up the listener with two things: the answer for requests it rejects itself, and the
// handlers that lead to serve. The handlers keep this, so the Control has to stay where it is for
// as long as the listener works.
Control::Control(App& app)
    : _app(app)
    , _listener(std::make_unique<Listener>(
          "control", app.tls(), app.listenerSettings(), [](const httplib::Request&, httplib::Response& response) {
              // Keeps the status already chosen for the rejection and falls back to 400 when there
              // is none, with a general text if no reason was recorded.
              Reply reply = Reply::error(response.status > 0 ? response.status : 400,
                  Listener::rejection().empty() ? "request rejected" : Listener::rejection());
              response.set_content(reply.body, reply.contentType);
          }))
{
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, request.body);
    };
    // Bodies through the content reader, as on the services: the library alone caps form bodies at 8 KiB.
    auto reader
        = [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& content) {
              Listener::markHandled();
              std::string body;
              // Multipart is tested first, so such a body is refused without being read. Otherwise
              // the callback collects the pieces, returning true each time to go on, and a false
              // from content means that reading broke off.
              if (request.is_multipart_form_data() || !content([&](const char* data, size_t length) {
                      body.append(data, length);
                      return true;
                  })) {
                  // An error status that the library has already set is kept; anything below 400
                  // would read as success and is replaced.
                  Reply reply = Reply::error(response.status >= 400 ? response.status : 400, "request rejected");
                  response.status = reply.status;
                  response.set_content(reply.body, reply.contentType);
                  return;
              }
              serve(request, response, body);
          };
    // The pattern matches all paths, since choosing the call is left to route. The library sends
    // HEAD requests to the GET handlers too, which is why route treats HEAD like GET.
    _listener->server().Get(".*", handler);
    _listener->server().Post(".*", handler);
    _listener->server().Post(".*", reader);
}

// Turns a request into exactly one reply: what route returns, or an error made from what it
// throws. The response is filled in after the try block, so a call that fails halfway doesn't
// leave a partial answer.
void Control::serve(const httplib::Request& request, httplib::Response& response, const std::string& body)
{
    Listener::markHandled();
    Reply reply;
    try {
        reply = route(request, body);
    } catch (const BadRequest& e) {
        // The specific handlers must stand before the one for std::exception, which would
        // otherwise catch them and answer 500.
        reply = Reply::error(400, e.what());
    } catch (const ScriptError& e) {
        reply = Reply::error(400, e.what());
    } catch (const nlohmann::json::exception& e) {
        // JSON errors count as the caller's fault, because they arise when a member has an
        // unexpected type: {"reset": "yes"} makes json.value throw, and the answer is 400.
        reply = Reply::error(400, e.what());
    } catch (const std::exception& e) {
        reply = Reply::error(500, e.what());
    }
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
}

// Conditions are tried from top to bottom, so the order matters where paths overlap. A known path
// with the wrong method matches no condition of its own and falls through towards the 404 at the
// end.
Reply Control::route(const httplib::Request& request, const std::string& text)
{
    const std::string& path = request.path;
    bool post = request.method == "POST";
    bool get = request.method == "GET" || request.method == "HEAD";
    // Asked before all other calls; an empty result means that the request isn't one of its own.
    if (auto reply = deviceControl(_app, request, text))
        return *reply;

    if (path == "/services" && get) {
        // Ordered JSON keeps the services in the order in which the app lists them instead of
        // sorting them by name.
        nlohmann::ordered_json services = nlohmann::ordered_json::object();
        for (const auto& service : _app.services())
            services[service->name()] = service->url();
        nlohmann::ordered_json body;
        body["services"] = services;
        body["control"] = _app.controlUrl();
        body["ca"] = _app.tls().caCert.string();
        body["log"] = _app.log().file().string();
        body["dataDir"] = _app.options().dataDir.string();
        return Reply::json(body);
    }
    if (path == "/script" && post) {
        nlohmann::json json = bodyJson(text, true);
        std::vector<Script> scripts;
        // Checks a single script and sets it aside. Queuing waits until the whole body has been
        // read.
        auto read = [&](const nlohmann::json& item) {
            Script script = scriptFromJson(item);
            if (!_app.service(script.service))
                throw BadRequest("no such service: " + script.service);
            scripts.push_back(std::move(script));
        };
        // A single script may be sent without a list around it; the answer has a list of ids
        // either way, in the order the scripts were given.
        if (json.is_array()) {
            for (const auto& item : json)
                read(item);
        } else {
            read(json);
        }
        // All or none: a bad script in a list queues nothing.
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (auto& script : scripts)
            ids.push_back(_app.scripts().add(std::move(script)));
        nlohmann::ordered_json body;
        body["ids"] = ids;
        return Reply::json(body);
    }
    if (path == "/scripts" && get) {
        nlohmann::ordered_json body;
        body["scripts"] = _app.scripts().list();
        return Reply::json(body);
    }
    if (path == "/scripts/clear" && post) {
        nlohmann::json json = bodyJson(text, false);
        // Without this test a body such as [] would pass as one naming no filters, because
        // textMember finds nothing in it.
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        nlohmann::ordered_json body;
        // A filter that was left out arrives here as an empty text.
        body["cleared"] = _app.scripts().clear(textMember(json, "service"), textMember(json, "path"));
        return Reply::json(body);
    }
    if (path == "/log" && get) {
        FormFields query = queryOf(request);
        int64_t since = 0;
        if (auto text = formValue(query, "since")) {
            // The whole text has to be consumed: for "12x" the parse stops at the x and the call
            // is refused. An empty text or a number too large for 64 bits sets error, and "-1"
            // parses but fails the sign test.
            auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), since);
            if (error != std::errc() || end != text->data() + text->size() || since < 0)
                throw BadRequest("\"since\" must be a whole number");
        }
        auto entries = _app.log().entries(
            since, formValue(query, "service").value_or(""), formValue(query, "path").value_or(""));
        nlohmann::ordered_json body;
        body["last"] = _app.log().lastSeq();
        body["entries"] = entries;
        return Reply::json(body);
    }
    if (path == "/log/clear" && post) {
        nlohmann::ordered_json body;
        body["cleared"] = _app.log().clear();
        body["last"] = _app.log().lastSeq();
        return Reply::json(body);
    }
    if (path == "/users" && post) {
        try {
            return Reply::json(Accounts(_app.database()).seed(bodyJson(text, true)));
        } catch (const AccountError& e) {
            // Rethrown as BadRequest, so that a bad account description is answered with 400.
            throw BadRequest(e.what());
        }
    }
    if (path == "/mail" && get) {
        // The mailbox: every mail the servers sent, or those to one address ("?to=").
        nlohmann::ordered_json body;
        // Without a "to" parameter the mailbox is handed an empty address.
        body["mails"] = Mailbox(_app).read(request.has_param("to") ? request.get_param_value("to") : std::string());
        return Reply::json(body);
    }
    if (path == "/users/email/confirm" && post) {
        // What the link of the confirmation mail does: the pending address becomes confirmed.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        std::string userId = textMember(json, "userId");
        std::string email = textMember(json, "email");
        // A false result means that this account has no such address waiting, which also covers
        // members left out of the body, as they arrive as empty texts.
        if (!Accounts(_app.database()).confirmEmail(userId, email))
            throw BadRequest("no such pending address of that account");
        nlohmann::ordered_json body;
        body["confirmed"] = true;
        return Reply::json(body);
    }
    if (path == "/facebook/tokens" && post) {
        // An access token the local social network accepts, and the social-network id it names.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        std::string fbToken = textMember(json, "fbToken");
        std::string facebookId = textMember(json, "facebookId");
        // Missing members come out of textMember as empty texts, so this one test covers absent,
        // null and empty.
        if (fbToken.empty() || facebookId.empty())
            throw BadRequest("\"fbToken\" and \"facebookId\" must be non-empty texts");
        Accounts(_app.database()).nameFacebookToken(fbToken, facebookId);
        nlohmann::ordered_json body;
        body["named"] = true;
        return Reply::json(body);
    }
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // For "/game/players/17" the id becomes "17".
    if (path.rfind("/game/players/", 0) == 0 && (post || get)) {
        // A player's game record, read or merged (a JSON object whose members replace the record's).
        std::string id = path.substr(std::string("/game/players/").size());
        GamePlayers players(_app.database());
        std::optional<nlohmann::ordered_json> record;
        if (post) {
            // With exceptions turned off, a body that doesn't parse yields a discarded value. That
            // is no object, so the next test refuses broken JSON, an empty body and other kinds of
            // JSON together.
            nlohmann::ordered_json changes = nlohmann::ordered_json::parse(text, nullptr, false);
            if (!changes.is_object())
                throw BadRequest("the body must be a JSON object");
            record = players.merge(id, changes);
        } else {
            record = players.record(id);
        }
        // Reading and merging share this test: either gives no record when there is no such
        // player.
        if (!record)
            throw BadRequest("no player " + id);
        return Reply::json(*record);
    }
    if (path == "/game/challenges" && post) {
        // A challenge between two players, its first round at the state asked for.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        // A member set to null is refused here, though textMember would take it as missing. So the
        // json.value calls below meet either a text or nothing, and in the second case use their
        // default.
        for (const char* member : {"userId", "opponentId", "genreId", "state"}) {
            if (json.contains(member) && !json[member].is_string())
                throw BadRequest(std::string(member) + " must be a text");
        }
        if (json.contains("random") && !json["random"].is_boolean())
            throw BadRequest("random must be a boolean");
        GamePlayers players(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        // Left to itself, std::invalid_argument would reach the general handler in serve and be
        // answered with 500. The other game calls translate it in the same way.
        try {
            return Reply::json(challenges.make(textMember(json, "userId"), textMember(json, "opponentId"),
                json.value("genreId", std::string("1")), json.value("state", std::string("init")),
                json.value("random", false)));
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
    }
    if (path == "/game/challenges/forget" && post) {
        nlohmann::json json = bodyJson(text, true);
        // contains comes before the access because operator[] on this non-const object would add a
        // missing member as null.
        if (!json.is_object() || !json.contains("userId") || !json["userId"].is_string())
            throw BadRequest("userId must be the text id of a game player");
        GamePlayers players(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        try {
            return Reply::json(nlohmann::json {{"forgotten", challenges.forget(json["userId"].get<std::string>())}});
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
    }
    if (path == "/game/chat-status" && post) {
        // The chat state and the wait between messages of a pairing, as "chat/send" applies them.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        // Optional, so that a member which isn't sent stays distinct from any value: setChatRule
        // then gets none for it.
        std::optional<std::string> state;
        if (json.contains("state")) {
            if (!json["state"].is_string())
                throw BadRequest("state must be a text");
            state = json["state"].get<std::string>();
        }
        std::optional<int64_t> interval;
        if (json.contains("interval")) {
            // Refuses fractions such as 1.5 instead of cutting them down to 1.
            if (!json["interval"].is_number_integer())
                throw BadRequest("interval must be a whole number of seconds");
            interval = json["interval"].get<int64_t>();
        }
        GamePlayers players(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        try {
            return Reply::json(
                challenges.setChatRule(textMember(json, "userId"), textMember(json, "opponentId"), state, interval));
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
    }
    if (path == "/game/mastery" && post) {
        // Experience a player has gathered on a playlist, as rounds played on it add it.
        nlohmann::json json = bodyJson(text, true);
        // The conditions build on one another from left to right: object, member present, integer,
        // not negative. Each one makes the next safe to evaluate.
        if (!json.is_object() || !json.contains("xp") || !json["xp"].is_number_integer()
            || json["xp"].get<int64_t>() < 0)
            throw BadRequest("the body must be an object with \"userId\", \"genreId\" and a whole \"xp\" of 0 or more");
        GamePlayers players(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        const std::string userId = textMember(json, "userId");
        const std::string genreId = textMember(json, "genreId");
        if (!players.record(userId))
            throw BadRequest("no player " + userId);
        challenges.addMastery(userId, genreId, json["xp"].get<int64_t>());
        nlohmann::ordered_json body;
        // Reads the experience back after adding, so the answer is the player's total on the
        // playlist and not the amount just sent.
        body["xp"] = challenges.mastery(userId, genreId);
        return Reply::json(body);
    }
    if (path == "/game/weeks" && post) {
        // Finished rounds of past weeks between two players, as the head-to-head history counts them.
        nlohmann::json json = bodyJson(text, true);
        // Only the presence of "weeks" is tested here. Its content goes to seedWeeks as given, and
        // a std::invalid_argument from there becomes a 400 below.
        if (!json.is_object() || !json.contains("weeks"))
            throw BadRequest("the body must be a JSON object with weeks");
        GamePlayers players(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        try {
            return Reply::json(
                challenges.seedWeeks(textMember(json, "userId"), textMember(json, "opponentId"), json["weeks"]));
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
    }
    if (path == "/game/likes" && post) {
        // Songs a player likes (or no longer likes), as "user/likes/like/" would record them.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object() || !json.contains("songs") || !json["songs"].is_array())
            throw BadRequest("the body must be an object with a \"songs\" list");
        if (json.contains("liked") && !json["liked"].is_boolean())
            throw BadRequest("liked must be a boolean");
        GamePlayers players(_app.database());
        std::string userId = textMember(json, "userId");
        // Starts as false, so a lookup that throws and one that finds nothing lead to the same
        // answer, 400 with "no player", rather than a 500 for the first.
        bool known = false;
        try {
            known = players.record(userId).has_value();
        } catch (const std::exception&) {
            // An id that is no number names no player either.
        }
        if (!known)
            throw BadRequest("no player " + userId);
        // Leaving out "liked" means true; false takes the likes back.
        players.like(userId, json["songs"], json.value("liked", true));
        nlohmann::ordered_json body;
        // Lists all songs the player likes after the change, not just the ones sent, and "liked"
        // is their number.
        body["songs"] = players.likedSongs(userId);
        body["liked"] = body["songs"].size();
        return Reply::json(body);
    }
    if (path == "/game/achievements" && post) {
        // A player's progress towards the badges, as finished rounds would have made it.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object() || !json.contains("progress") || !json["progress"].is_object())
            throw BadRequest("the body must be an object with a \"progress\" object");
        GamePlayers players(_app.database());
        std::string userId = textMember(json, "userId");
        if (!players.record(userId))
            throw BadRequest("no player " + userId);
        // Collects the changes first and merges them once after the loop, so one bad entry leaves
        // the record untouched. An empty "progress" changes nothing and simply returns the present
        // state.
        nlohmann::ordered_json changes = nlohmann::ordered_json::object();
        for (const auto& [id, value] : json["progress"].items()) {
            // The badge is counted under another name in the record: {"quizzer": 5} becomes
            // quizzesPlayed 5.
            if (id != "quizzer")
                throw BadRequest("no badge " + id);
            if (!value.is_number_integer() || value.get<int64_t>() < 0)
                throw BadRequest("the progress of " + id + " must be a whole number, not negative");
            changes["quizzesPlayed"] = value.get<int64_t>();
        }
        auto record = players.merge(userId, changes);
        // Dereferenced without a test because the player was found above.
        return Reply::json(achievementProgress(*record));
    }
    if (path == "/game/returning-player" && post) {
        try {
            return Reply::json(seedReturningPlayer(_app, bodyJson(text, true)));
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
    }
    if (path == "/game/links" && get) {
        nlohmann::ordered_json body;
        body["links"] = GamePlayers(_app.database()).fromLinks();
        return Reply::json(body);
    }
    if (path == "/game/catalogue" && post) {
        // Changes records of the shop's catalogue (sales ending relative to now) or resets it.
        nlohmann::json json = bodyJson(text, true);
        nlohmann::ordered_json body;
        try {
            // The time comes from the servers' clock and not the wall clock, so sales follow a
            // time set through "/clock".
            body["hash"] = GameShop(_app.database()).change(json, nowSeconds());
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
        return Reply::json(body);
    }
    if (path == "/game/daily-bonus" && post) {
        // Today's daily spin board of a player, its winner chosen.
        nlohmann::json json = bodyJson(text, true);
        // Checks the kind of "winner" but not its range, as the board it points into is not known
        // here.
        if (!json.is_object() || !json.contains("winner") || !json["winner"].is_number_integer())
            throw BadRequest("the body must be an object with \"userId\", \"items\" and the winner's index \"winner\"");
        std::string userId = textMember(json, "userId");
        GamePlayers players(_app.database());
        if (!players.record(userId))
            throw BadRequest("no player " + userId);
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        try {
            // Items that were left out are passed on as null.
            GameDailyBonus(_app.database(), players, catalogue)
                .fix(userId, json.value("items", nlohmann::json()), json["winner"].get<int64_t>());
        } catch (const std::invalid_argument& e) {
            throw BadRequest(e.what());
        }
        nlohmann::ordered_json body;
        body["fixed"] = true;
        return Reply::json(body);
    }
    if (path == "/game/day" && post) {
        // Moves the game server's day, which the daily spin follows.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object() || !json.contains("days") || !json["days"].is_number_integer())
            throw BadRequest("the body must be an object with a whole number \"days\"");
        GamePlayers players(_app.database());
        GameCatalogue catalogue(_app.database(), std::string());
        GameDailyBonus bonus(_app.database(), players, catalogue);
        // The day is counted in days since the epoch: a move beyond a few thousand years would
        // overflow it (and the dates made from it), so the whole offset stays within that.
        constexpr int64_t MOST_DAYS = 1000000;
        // A whole number from 2^63 up is read as unsigned; as a signed one it would wrap to a
        // small (or negative) move.
        if (json["days"].is_number_unsigned() && json["days"].get<uint64_t>() > static_cast<uint64_t>(MOST_DAYS))
            throw BadRequest("\"days\" must keep the day within " + std::to_string(MOST_DAYS) + " days of today");
        const int64_t days = json["days"].get<int64_t>();
        // Reading the offset and moving the day belong to one transaction, so no other change
        // comes between the check and the move. A throw on the way leaves before the commit.
        Database::Transaction transaction(_app.database());
        // A move by 0 is used to read the present offset.
        const int64_t offset = bonus.moveDay(0);
        // The move alone is tested before the sum, so the addition runs just on small numbers and
        // can't overflow. With an offset of 999990, a move of 20 would give 1000010 and is
        // refused, while -20 gives 999970 and passes.
        if (days < -MOST_DAYS || days > MOST_DAYS || offset + days < -MOST_DAYS || offset + days > MOST_DAYS)
            throw BadRequest("\"days\" must keep the day within " + std::to_string(MOST_DAYS) + " days of today");
        nlohmann::ordered_json body;
        body["offset"] = bonus.moveDay(days);
        body["day"] = bonus.today();
        transaction.commit();
        return Reply::json(body);
    }
    // Reading and changing share the second half: a POST applies the members it holds and then
    // answers like a GET, with all settings as they now stand.
    if (path == "/game/settings" && (post || get)) {
        GameSettings settings(_app.database());
        if (post) {
            nlohmann::json json = bodyJson(text, true);
            if (!json.is_object())
                throw BadRequest("the body must be a JSON object");
            if (json.contains("minClientVersion")) {
                std::string version = textMember(json, "minClientVersion");
                // Null and an empty text both remove the minimum version.
                settings.setMinClientVersion(version.empty() ? std::nullopt : std::optional(version));
            }
            setGameRules(settings, json);
            setInterstitialSettings(_app, settings, json);
            // The same list of flags drives the writing here and the answer below, so a flag added
            // to it appears in both.
            for (const char* flag : GameSettings::ACTIVATION_FLAGS) {
                if (!json.contains(flag))
                    continue;
                if (!json[flag].is_boolean())
                    throw BadRequest(std::string("\"") + flag + "\" must be true or false");
                settings.setActivationFlag(flag, json[flag].get<bool>());
            }
            if (json.contains("location")) {
                if (!json["location"].is_boolean())
                    throw BadRequest("\"location\" must be true or false");
                settings.setShowLocation(json["location"].get<bool>());
            }
        }
        nlohmann::ordered_json body;
        auto minimum = settings.minClientVersion();
        // Both arms are spelled out as JSON so that they share one type; with no minimum set the
        // client sees null, not a missing member.
        body["minClientVersion"] = minimum ? nlohmann::ordered_json(*minimum) : nlohmann::ordered_json(nullptr);
        body["scoreVersion"] = settings.scoreVersion();
        body["scoreParams"] = settings.scoreParams();
        body["botDelayMs"] = settings.botDelayMs();
        body["activationCost"] = settings.activationCost();
        body["interstitials"] = settings.interstitials();
        body["advertisedPlaylists"] = settings.advertisedPlaylists();
        body["newPlaylists"] = settings.newPlaylists();
        body["inGameMsg"] = settings.inGameMsg();
        for (const char* flag : GameSettings::ACTIVATION_FLAGS)
            body[flag] = settings.activationFlag(flag);
        body["location"] = settings.showLocation();
        return Reply::json(body);
    }
    if (path == "/game/campaign-events" && get) {
        nlohmann::ordered_json body;
        body["events"] = campaignEvents(_app.database());
        return Reply::json(body);
    }
    if (path == "/game/bots" && get) {
        auto bots = gameBots(_app);
        nlohmann::ordered_json body;
        body["bots"] = bots.bots.seed();
        return Reply::json(body);
    }
    if (path == "/game/bots/play" && post) {
        // Every bot turn waiting, played now rather than after the delay.
        auto bots = gameBots(_app);
        nlohmann::ordered_json body;
        // The answer carries the result of playAll.
        body["played"] = bots.bots.playAll();
        return Reply::json(body);
    }
    if (path == "/game/opponents" && post) {
        // New players, each in a running challenge started by the given one: a profile with that
        // many more current opponents.
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object() || !json.contains("count") || !json["count"].is_number_integer())
            throw BadRequest("the body must be an object with a whole \"count\"");
        const int64_t count = json["count"].get<int64_t>();
        // The bound keeps a single call small, since each opponent costs an account, a game player
        // and a challenge.
        if (count < 1 || count > 50)
            throw BadRequest("count must be from 1 to 50");
        GamePlayers players(_app.database());
        const std::string userId = textMember(json, "userId");
        bool known = false;
        try {
            // Guarded like the lookup for likes: an id that can't be looked up is answered as an
            // unknown player.
            known = players.record(userId).has_value();
        } catch (const std::exception&) {
            // An id that is no number names no player either.
        }
        if (!known)
            throw BadRequest("no player " + userId);
        Accounts accounts(_app.database());
        Service* storage = _app.service("storage");
        GameCatalogue catalogue(_app.database(), storage ? storage->url() : std::string());
        GameChallenges challenges(_app.database(), players, catalogue);
        static constexpr const char* FIRST_NAMES[]
            = {"Ada", "Basil", "Cleo", "Dario", "Esme", "Felix", "Greta", "Hugo", "Ines", "Jasper", "Kira", "Luca"};
        nlohmann::ordered_json made = nlohmann::ordered_json::array();
        for (int64_t i = 0; i < count; ++i) {
            // Numbered past the player's earlier seeds, so that a second call adds new ones.
            int64_t n = static_cast<int64_t>(challenges.opponentsOf(userId, userId).size()) + 1;
            std::string platformId = "opponent-" + userId + "-" + std::to_string(n);
            // The count of opponents is just a first guess, as an account with that number may
            // already exist. With two opponents n starts at 3; if "opponent-17-3" is taken,
            // "opponent-17-4" is tried next, and so on until a free one is found.
            while (accounts.byId(platformId))
                platformId = "opponent-" + userId + "-" + std::to_string(++n);
            // Names go round the list of twelve while the surname carries the number: 1 gives Ada
            // Seed1, 12 gives Luca Seed12 and 13 gives Ada Seed13, so full names stay distinct.
            const std::string first = FIRST_NAMES[(n - 1) % std::size(FIRST_NAMES)];
            const std::string last = "Seed" + std::to_string(n);
            const std::string login = "opponent_" + userId + "_" + std::to_string(n);
            // The order follows the ids: the account is made under the platform id, ensure turns
            // that id into a game id, and the challenge needs the game id.
            accounts.seed(
                nlohmann::json {{"userId", platformId}, {"username", login}, {"firstName", first}, {"lastName", last}});
            nlohmann::ordered_json record;
            record["login"] = login;
            record["firstName"] = first;
            record["lastName"] = last;
            const std::string gameId = players.ensure(platformId, GamePlayers::withStartingMembers(std::move(record)));
            try {
                challenges.make(userId, gameId, "1", "init", false);
            } catch (const std::invalid_argument& e) {
                throw BadRequest(e.what());
            }
            made.push_back({{"gameId", gameId}, {"name", first + " " + last}});
        }
        nlohmann::ordered_json body;
        body["opponents"] = made;
        // Counted afresh after the loop, so it includes opponents the player had before this call.
        body["total"] = challenges.opponentsOf(userId, userId).size();
        return Reply::json(body);
    }
    // Must stand above the "/live/" prefix test below, which would otherwise take "/live/clock"
    // for itself.
    if ((path == "/clock" || path == "/live/clock") && post) {
        // The servers' time from now on: "now" in seconds since the epoch, null for the wall clock's.
        nlohmann::json json = bodyJson(text, true);
        // Up to the year 5000, so that every date made from it (milliseconds too) stays in range.
        constexpr double LATEST = 95617584000;
        // Null and numbers from 0 to LATEST pass. The type is tested before get, so a text is
        // refused with this message instead of a conversion error.
        if (!json.is_object() || !json.contains("now") || !(json["now"].is_number() || json["now"].is_null())
            || (json["now"].is_number() && !(json["now"].get<double>() >= 0 && json["now"].get<double>() <= LATEST)))
            throw BadRequest("\"now\" (seconds since the epoch, up to the year 5000, or null) is required");
        setClock(json["now"].is_null() ? std::nullopt : std::optional<double>(json["now"].get<double>()));
        // Reads the clock back rather than repeating the input, so after null the caller learns
        // the wall clock's time.
        return Reply::json(nlohmann::json {{"now", nowExactSeconds()}});
    }
    // Everything else under this prefix ends here, whatever the method; unknown "/live/" paths
    // don't reach the 404 below.
    if (path.rfind("/live/", 0) == 0)
        return liveControl(_app, request, text);
    // Each of these functions returns an empty result for a path that isn't its own, and the
    // request moves on to the next.
    if (auto reply = realtimeControl(_app, request.method, path, text))
        return *reply;
    if (auto reply = chatControl(_app, request.method, path, text))
        return *reply;
    if (auto reply = contactsControl(_app, request.method, path, text))
        return *reply;
    if (auto reply = gamesControl(_app, request.method, path, text))
        return *reply;
    if (path == "/music/concerts" && post) {
        nlohmann::json json = bodyJson(text, true);
        if (!json.is_object())
            throw BadRequest("the body must be a JSON object");
        Concerts concerts(_app.database());
        // Clears the concerts of all artists and returns at once, so "artist", "remove" and
        // "event" in the same body have no effect.
        if (json.value("reset", false)) {
            concerts.clear();
            nlohmann::ordered_json body;
            body["reset"] = true;
            return Reply::json(body);
        }
        std::string artist = textMember(json, "artist");
        if (artist.empty())
            throw BadRequest("\"artist\" is required");
        nlohmann::ordered_json body;
        body["artist"] = artist;
        // Removal wins over an "event" in the same body. It succeeds as well for an artist without
        // a concert, and the null event shows the state afterwards.
        if (json.value("remove", false)) {
            concerts.remove(artist);
            body["event"] = nullptr;
            return Reply::json(body);
        }
        // With "event" left out the changes are empty, and the artist gets the default event
        // unchanged. An explicit null is not the same as leaving it out and is refused.
        const auto changes = json.value("event", nlohmann::json::object());
        if (!changes.is_object())
            throw BadRequest("\"event\" must be an object");
        body["event"] = concerts.set(artist, changes);
        return Reply::json(body);
    }
    if (path == "/stop" && post) {
        // Called while this request is still being handled, so requestStop has to return before
        // the reply can go out.
        _app.requestStop();
        nlohmann::ordered_json body;
        body["stopping"] = true;
        return Reply::json(body);
    }
    // Names method and path, because a known path called with the wrong method also ends up here,
    // as in "GET /script".
    return Reply::error(404, "no such control call: " + request.method + " " + path);
}

} // namespace devserver
