/*
 * Answers the sign-in, score and achievement routes for a single fixed player. A report passes the
 * player check, then the parse of its own fields, then an upsert that keeps the larger of the
 * stored and the new value; a read passes the same player check and lists the rows through
 * playerRows. The routes share only the two database tables, created on demand, so none depends on
 * another having been called first, sign-in included.
 */
#include "SdkGameCenter.h"

#include "App.h"
#include "Call.h"
#include "Database.h"
#include "Service.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace devserver {

namespace {

// Sign-in hands this out, refusedPlayer compares reports and reads with it, and it fills the
// player column, so rows stored under an earlier value would no longer be found after a change.
constexpr const char* LOCAL_PLAYER_ID = "G:1000000001";
constexpr const char* LOCAL_PLAYER_ALIAS = "Brimble Player";

// Runs before each read and report, so a read ahead of the first report finds an empty table
// instead of none. The ON CONFLICT clauses of the reports rely on these two-column primary keys;
// without them SQLite rejects the statements.
void createTables(Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS gamecenter_scores (player TEXT NOT NULL, category TEXT NOT NULL, "
            "value INTEGER NOT NULL, PRIMARY KEY (player, category))");
    db.exec("CREATE TABLE IF NOT EXISTS gamecenter_achievements (player TEXT NOT NULL, identifier TEXT NOT NULL, "
            "progress REAL NOT NULL, PRIMARY KEY (player, identifier))");
}

// The player a report names: the device's own, the only one signed in here.
std::optional<Reply> refusedPlayer(const Call& call)
{
    auto player = call.param("playerID");
    if (!player || player->empty())
        return Reply::error(400, "playerID is missing");
    if (*player != LOCAL_PLAYER_ID)
        return Reply::error(400, "unknown playerID");
    // An empty optional lets the caller go on; a Reply is for it to return as it is.
    return std::nullopt;
}

// The whole text must be consumed and fit: "-5" gives -5, while "1.5" stops at the point,
// "2147483648" is out of range, and "+5" or a leading space does not parse.
std::optional<std::int32_t> wholeNumber(const std::string& text)
{
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// For a double, from_chars also reads "nan" and "inf". NaN passes both range comparisons
// unnoticed, so isfinite has to catch it; 0 and 1 themselves are accepted.
std::optional<double> fraction(const std::string& text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value) || value < 0
        || value > 1)
        return std::nullopt;
    return value;
}

// What Game Center keeps for the player a read names: {member: [rows]}.
Reply playerRows(Call& call, const std::string& sql, const char* member)
{
    if (auto refused = refusedPlayer(call))
        return *refused;
    Database& db = call.app.database();
    createTables(db);
    // Starts as an array so that a player without rows gets [] and not null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The sql passed in needs exactly one placeholder, for the player.
    for (auto& row : db.query(sql, nlohmann::json::array({LOCAL_PLAYER_ID})))
        rows.push_back(row);
    nlohmann::ordered_json body;
    body[member] = std::move(rows);
    return Reply::json(body);
}

} // namespace

void installSdkGameCenter(Service& service)
{
    service.routes().add("POST", "/gamecenter/authenticate", [](Call&) {
        nlohmann::ordered_json body;
        body["playerID"] = LOCAL_PLAYER_ID;
        body["alias"] = LOCAL_PLAYER_ALIAS;
        return Reply::json(body);
    });
    service.routes().add("POST", "/gamecenter/scores", [](Call& call) {
        if (auto refused = refusedPlayer(call))
            return *refused;
        auto category = call.param("category").value_or("");
        // A missing value becomes empty text, which wholeNumber refuses, so it gets the same 400
        // as a malformed one.
        auto value = wholeNumber(call.param("value").value_or(""));
        if (category.empty())
            return Reply::error(400, "category is missing");
        if (!value)
            return Reply::error(400, "value must be a 32-bit whole number");
        Database& db = call.app.database();
        createTables(db);
        // A leaderboard keeps the player's best score.
        db.run("INSERT INTO gamecenter_scores (player, category, value) VALUES (?, ?, ?) ON CONFLICT (player, "
               "category) DO UPDATE SET value = MAX(value, excluded.value)",
            nlohmann::json::array({LOCAL_PLAYER_ID, category, *value}));
        nlohmann::ordered_json body;
        body["reported"] = true;
        return Reply::json(body);
    });
    service.routes().add("GET", "/gamecenter/scores", [](Call& call) {
        return playerRows(
            call, "SELECT category, value FROM gamecenter_scores WHERE player = ? ORDER BY category", "scores");
    });
    service.routes().add("POST", "/gamecenter/achievements", [](Call& call) {
        if (auto refused = refusedPlayer(call))
            return *refused;
        auto identifier = call.param("identifier").value_or("");
        auto progress = fraction(call.param("progress").value_or(""));
        if (identifier.empty())
            return Reply::error(400, "identifier is missing");
        if (!progress)
            return Reply::error(400, "progress must be a number from 0 to 1");
        Database& db = call.app.database();
        createTables(db);
        // Progress once reported is not taken back.
        db.run("INSERT INTO gamecenter_achievements (player, identifier, progress) VALUES (?, ?, ?) ON CONFLICT "
               "(player, identifier) DO UPDATE SET progress = MAX(progress, excluded.progress)",
            nlohmann::json::array({LOCAL_PLAYER_ID, identifier, *progress}));
        nlohmann::ordered_json body;
        body["reported"] = true;
        return Reply::json(body);
    });
    service.routes().add("GET", "/gamecenter/achievements", [](Call& call) {
        return playerRows(call,
            "SELECT identifier, progress FROM gamecenter_achievements WHERE player = ? ORDER BY identifier",
            "achievements");
    });
}

} // namespace devserver
