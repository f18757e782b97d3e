#pragma once

// What the sections of the game client's paths share: the call a handler gets once the envelope
// checks passed, the row each path has in the table, the replies and lookups more than one section
// uses, and one function per section that adds its rows.

#include "Call.h"
#include "Reply.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devserver {

class App;
class Database;
class GameCatalogue;
class GameChallenges;
class GamePlayers;

namespace game {

using json = nlohmann::ordered_json;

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

// Path to row.
using EndpointTable = std::map<std::string, Endpoint>;

Reply gameError(const std::string& code);
Reply empty();

// The player's configuration: the preset chat messages and the newest playlists.
json playerConfig(Database& db, GameCatalogue& catalogue);
std::string storageUrl(App& app);

// A call kept as a note of `kind` with its form fields, answered with {}.
Reply noteOnly(Request& r, const std::string& kind);
Handler recorded(std::string kind);

// The playlists on a player's game record, and the one of them with that id.
json ownedGenres(const json& record);
json* ownedGenre(json& genres, const std::string& genreId);

// The player's flags, an object.
json flagsOf(GamePlayers& players, const std::string& userId);
// The file name at the end of a storage address: the offers name their pictures below the
// storage's picture folders.
std::string fileNameOf(const json& address);

void addAccountEndpoints(EndpointTable& table);
void addPlaylistEndpoints(EndpointTable& table);
void addMatchEndpoints(EndpointTable& table);
void addSongEndpoints(EndpointTable& table);
void addPromotionEndpoints(EndpointTable& table);

} // namespace game

} // namespace devserver
