/*
 * Keeps one row per player and day in the daily_bonus table and moves it from offered to claimed
 * to traded. offer looks for the row of today() and has makeBoard fill it when there is none; fix
 * writes the same row from given tiles. Both paths end in store, which keeps the board beside the
 * prize that prizeOf worked out for its winning tile, so claim and trade read the prize and not
 * the board. claim needs a row of the current day, and trade needs that row claimed first; both
 * change the player's record through GamePlayers.
 */
#include "GameDailyBonus.h"

#include "Database.h"
#include "GameCatalogue.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

// The amount a label names: its leading digits, 0 without.
int64_t amountOf(const std::string& label)
{
    int64_t amount = 0;
    for (char c : label) {
        // The limit is tested before each digit is added, so the result can't pass 10000009 and
        // stays far inside int64_t. "500" gives 500, "3 bonus" gives 3 and "Pop" gives 0.
        if (c < '0' || c > '9' || amount > 1000000)
            break;
        amount = amount * 10 + (c - '0');
    }
    return amount;
}

// Spanish and German carry the English text, so a name has all four language keys though callers
// give only two.
json localized(const std::string& en, const std::string& fr)
{
    return json {{"en", en}, {"fr", fr}, {"es", en}, {"de", en}};
}

} // namespace

GameDailyBonus::GameDailyBonus(Database& database, GamePlayers& players, GameCatalogue& catalogue)
    : _db(database)
    , _players(players)
    , _catalogue(catalogue)
{
    // The primary key allows one board per player and day, which store's upsert relies on. The
    // CHECK on id holds the clock table to a single row, so one offset counts for every player.
    _db.exec("CREATE TABLE IF NOT EXISTS daily_bonus (user_id TEXT NOT NULL, day INTEGER NOT NULL, board TEXT NOT NULL,"
             " prize TEXT NOT NULL, claimed INTEGER NOT NULL DEFAULT 0, traded INTEGER NOT NULL DEFAULT 0,"
             " PRIMARY KEY (user_id, day));"
             "CREATE TABLE IF NOT EXISTS daily_bonus_clock (id INTEGER PRIMARY KEY CHECK (id = 1), offset INTEGER NOT "
             "NULL)");
}

int64_t GameDailyBonus::today()
{
    auto rows = _db.query("SELECT offset FROM daily_bonus_clock WHERE id = 1");
    // No row means the day was never moved. With an offset of 2, day 20000 since the epoch is
    // served as day 20002.
    int64_t offset = rows.empty() ? 0 : rows.front()["offset"].get<int64_t>();
    return nowSeconds() / 86400 + offset;
}

int64_t GameDailyBonus::moveDay(int64_t days)
{
    // The offset adds up over calls: 1 and then 1 again leaves 2, and -2 brings it back to 0. The
    // first call inserts the row; later ones meet the conflict on id 1 and add to it.
    _db.run("INSERT INTO daily_bonus_clock (id, offset) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET offset = offset + "
            "excluded.offset",
        nlohmann::json::array({days}));
    return _db.query("SELECT offset FROM daily_bonus_clock WHERE id = 1").front()["offset"].get<int64_t>();
}

// Lays out the tiles in a fixed order, seven of coins and power-ups, up to two playlists, then
// coin fillers, draws the winner and stores the board before returning it. The returned covers are
// still in their stored form, so offer passes the board through shown before sending it.
json GameDailyBonus::makeBoard(const std::string& userId, int64_t day)
{
    struct Tile {
        const char* en;
        const char* fr;
        const char* label;
        const char* frameName;
    };
    static const Tile tiles[] = {{"500 Coins", "500 pièces", "500", "lgCoins"},
        {"100 Coins", "100 pièces", "100", "medCoins"}, {"50 Coins", "50 pièces", "50", "smCoins"},
        {"3 Power-ups", "3 bonus", "3", "lgPowerups"}, {"1 Power-up", "1 bonus", "1", "smPowerups"},
        {"250 Coins", "250 pièces", "250", "lgCoins"}, {"25 Coins", "25 pièces", "25", "smCoins"}};
    // The same player and day always draw the same board, so tests can predict it.
    std::mt19937 engine(
        static_cast<std::mt19937::result_type>(std::hash<std::string> {}(userId + "/" + std::to_string(day))));
    json items = json::array();
    // Runs parallel to items: each push to one has a push to the other, with an empty id for a
    // tile that is no playlist. The winner's index is used on both, so a tile added without its id
    // would shift the prizes.
    std::vector<std::string> genreIds;
    for (const auto& tile : tiles) {
        items.push_back(json {{"label", tile.label}, {"frameName", tile.frameName}, {"picUrl", nullptr},
            {"winner", false}, {"name", localized(tile.en, tile.fr)}});
        genreIds.emplace_back();
    }
    // Two playlists of the catalogue the player does not own, shown by their covers: a prize the
    // player has already would add nothing (and its trade would take the player's own copy).
    std::set<std::string> owned;
    // A player without a record or without a genres list counts as owning nothing.
    if (auto record = _players.record(userId); record && record->contains("genres") && (*record)["genres"].is_array()) {
        for (const auto& held : (*record)["genres"]) {
            if (held.is_object() && held.contains("genreId") && held["genreId"].is_string())
                owned.insert(held["genreId"].get<std::string>());
        }
    }
    std::vector<json> genres;
    for (auto& genre : _catalogue.genres()) {
        if (!owned.contains(genre["genreId"].get<std::string>()))
            genres.push_back(std::move(genre));
    }
    std::vector<std::string> offered;
    // The day picks the place in the list. With 10 playlists left, day 20001 gives index 1 and
    // then 20004 % 10 = 4; with 3 left both give index 0 and the loop below moves the second on to
    // 1. The bound on the size covers a player with one or none left.
    for (size_t i = 0; i < 2 && i < genres.size(); ++i) {
        size_t at = (static_cast<size_t>(day) + i * 3) % genres.size();
        // Never the same playlist twice on one board.
        while (std::find(offered.begin(), offered.end(), genres[at]["genreId"].get<std::string>()) != offered.end())
            at = (at + 1) % genres.size();
        const json& genre = genres[at];
        offered.push_back(genre["genreId"].get<std::string>());
        std::string name = genre["genreName"].get<std::string>();
        items.push_back(json {{"label", name}, {"frameName", ""}, {"picUrl", _catalogue.coverPath(genre)},
            {"winner", false}, {"name", localized(name + " playlist", "Playlist " + name)}});
        genreIds.push_back(genre["genreId"].get<std::string>());
    }
    // A player who owns nearly every playlist gets coins in their place: the board keeps nine prizes.
    while (items.size() < 9) {
        items.push_back(json {{"label", "75"}, {"frameName", "medCoins"}, {"picUrl", nullptr}, {"winner", false},
            {"name", localized("75 Coins", "75 pièces")}});
        genreIds.emplace_back();
    }
    // Both ends are included, so nine items give 0 to 8. Each tile has the same chance, whatever
    // its prize is worth.
    size_t winner = std::uniform_int_distribution<size_t>(0, items.size() - 1)(engine);
    items[winner]["winner"] = true;
    json board {{"date", day * 86400}, {"animationDuration", 4}, {"items", items}};
    // The prize is settled together with the draw, so a later claim pays what this board marks as
    // its winner.
    store(userId, board, prizeOf(items[winner], genreIds[winner]));
    return board;
}

// A tile with a non-empty picture is a playlist; the others are told apart by their frame name and
// take the amount from their label. So "lgPowerups" with "3" gives 3 powerups, and "medCoins" with
// "75" gives 75 cash. These two kinds are also keys of the player's record, and claim adds to the
// record by that name.
json GameDailyBonus::prizeOf(const json& item, const std::string& genreId)
{
    std::string frame = item.value("frameName", std::string());
    if (item.contains("picUrl") && item["picUrl"].is_string() && !item["picUrl"].get<std::string>().empty())
        return json {{"kind", "playlist"}, {"amount", 0}, {"genreId", genreId.empty() ? "1" : genreId}};
    std::string label = item.contains("label") && item["label"].is_string() ? item["label"].get<std::string>() : "";
    // The first letter is left out of the search, so "Powerups" and "powerups" both match.
    bool powerups = frame.find("owerup") != std::string::npos;
    return json {{"kind", powerups ? "powerups" : "cash"}, {"amount", amountOf(label)}, {"genreId", ""}};
}

// Writing over an existing day clears claimed and traded, so a board fixed after a claim can be
// claimed again on the same day. The day is taken back out of the board's date, which is the day
// number times 86400.
void GameDailyBonus::store(const std::string& userId, const json& board, const json& prize)
{
    _db.run("INSERT INTO daily_bonus (user_id, day, board, prize) VALUES (?, ?, ?, ?) ON CONFLICT (user_id, day) DO "
            "UPDATE SET board = excluded.board, prize = excluded.prize, claimed = 0, traded = 0",
        nlohmann::json::array({userId, board["date"].get<int64_t>() / 86400, board.dump(), prize.dump()}));
}

void GameDailyBonus::offer(const std::string& userId, json& record)
{
    // Dropped first, so once today's prize is claimed the record leaves with no board at all
    // rather than an old one.
    record.erase("dailyBonus");
    int64_t day = today();
    auto rows = _db.query(
        "SELECT board, claimed FROM daily_bonus WHERE user_id = ? AND day = ?", nlohmann::json::array({userId, day}));
    if (rows.empty()) {
        record["dailyBonus"] = shown(makeBoard(userId, day));
        return;
    }
    if (rows.front()["claimed"].get<int64_t>() == 0)
        record["dailyBonus"] = shown(json::parse(rows.front()["board"].get<std::string>()));
}

// Works on its own copy, so the stored board keeps its covers as they are while the sent one gets
// full addresses. Tiles with a null picUrl pass unchanged.
json GameDailyBonus::shown(json board) const
{
    if (board.contains("items") && board["items"].is_array()) {
        for (auto& item : board["items"]) {
            if (item.is_object() && item.contains("picUrl") && item["picUrl"].is_string())
                item["picUrl"] = _catalogue.storageAddress(item["picUrl"].get<std::string>());
        }
    }
    return board;
}

// Everything is checked and built before the one store at the end, so a bad list throws and leaves
// the day's earlier board as it was. A "winner" flag inside the given items is ignored; the index
// alone decides.
void GameDailyBonus::fix(const std::string& userId, const nlohmann::json& items, int64_t winner)
{
    if (!items.is_array() || items.size() != 9)
        throw std::invalid_argument("\"items\" must be a list of nine prizes");
    if (winner < 0 || winner >= 9)
        throw std::invalid_argument("\"winner\" must be the index of one of the nine prizes");
    json board = json::array();
    std::string genreId;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& given = items[i];
        if (!given.is_object())
            throw std::invalid_argument("each prize must be an object");
        json item {{"label", given.value("label", std::string())},
            {"frameName", given.value("frameName", std::string())},
            {"picUrl", given.contains("picUrl") ? json(given["picUrl"]) : json(nullptr)},
            {"winner", static_cast<int64_t>(i) == winner},
            {"name",
                given.contains("name") ? json(given["name"]) : localized(given.value("label", std::string()), "")}};
        // Only the winner's id is kept, since a board stores one prize. A winning playlist tile
        // without an id becomes playlist "1" in prizeOf.
        if (static_cast<int64_t>(i) == winner)
            genreId
                = given.contains("genreId") && given["genreId"].is_string() ? given["genreId"].get<std::string>() : "";
        board.push_back(item);
    }
    int64_t day = today();
    json full {{"date", day * 86400}, {"animationDuration", 4}, {"items", board}};
    store(userId, full, prizeOf(board[static_cast<size_t>(winner)], genreId));
}

// The row must be of the current day and unclaimed: yesterday's board can't be claimed once the
// day has turned, and a claim before offer or fix has made today's board fails. The error returns
// come before any write, so a refused claim changes nothing.
GameDailyBonus::Outcome GameDailyBonus::claim(const std::string& userId)
{
    int64_t day = today();
    auto rows = _db.query("SELECT prize FROM daily_bonus WHERE user_id = ? AND day = ? AND claimed = 0",
        nlohmann::json::array({userId, day}));
    auto record = _players.record(userId);
    if (rows.empty() || !record)
        return {std::nullopt, "GENERIC_ERROR"};
    json prize = json::parse(rows.front()["prize"].get<std::string>());
    std::string kind = prize["kind"].get<std::string>();
    if (kind == "playlist") {
        auto genre = _catalogue.genre(prize["genreId"].get<std::string>());
        if (!genre)
            return {std::nullopt, "GENERIC_ERROR"};
        json genres
            = record->contains("genres") && (*record)["genres"].is_array() ? (*record)["genres"] : json::array();
        bool owned = false;
        for (const auto& held : genres)
            owned = owned
                || (held.is_object() && held.value("genreId", std::string()) == prize["genreId"].get<std::string>());
        if (!owned) {
            // The catalogue's entry is copied, switched on and put at the end of the list, where
            // trade starts looking.
            json added = *genre;
            added["activated"] = true;
            genres.push_back(added);
        }
        (*record)["genres"] = genres;
        // What the claim added is what a trade may take back: never a copy the player had before.
        prize["added"] = !owned;
    } else {
        (*record)[kind] = record->value(kind, int64_t {0}) + prize["amount"].get<int64_t>();
    }
    record->erase("dailyBonus");
    // The prize is written back because it may now hold the "added" flag, which trade reads.
    _db.run("UPDATE daily_bonus SET claimed = 1, prize = ? WHERE user_id = ? AND day = ?",
        nlohmann::json::array({prize.dump(), userId, day}));
    _players.store(userId, *record);
    return {_players.record(userId), ""};
}

// Works from the prize that claim wrote back, for the current day only: a playlist not traded
// before the day turns stays with the player.
GameDailyBonus::Outcome GameDailyBonus::trade(const std::string& userId)
{
    int64_t day = today();
    auto rows = _db.query("SELECT prize FROM daily_bonus WHERE user_id = ? AND day = ? AND claimed = 1 AND traded = 0",
        nlohmann::json::array({userId, day}));
    auto record = _players.record(userId);
    if (rows.empty() || !record)
        return {std::nullopt, "GENERIC_ERROR"};
    json prize = json::parse(rows.front()["prize"].get<std::string>());
    // Only a playlist the claim added can be traded: the player's own copy is never taken.
    if (prize["kind"] != "playlist" || !prize.value("added", false))
        return {std::nullopt, "GENERIC_ERROR"};
    // The traded playlist goes: the one copy the claim added, the last of that id.
    json genres = record->contains("genres") && (*record)["genres"].is_array() ? (*record)["genres"] : json::array();
    // The test runs before the decrement, so the unsigned index is never below zero inside the
    // loop: size 3 visits 2, 1, 0 and an empty list ends at once.
    for (size_t i = genres.size(); i-- > 0;) {
        if (genres[i].is_object() && genres[i].value("genreId", std::string()) == prize["genreId"].get<std::string>()) {
            genres.erase(genres.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    (*record)["genres"] = genres;
    (*record)["cash"] = record->value("cash", int64_t {0}) + TRADE_COINS;
    _db.run("UPDATE daily_bonus SET traded = 1 WHERE user_id = ? AND day = ?", nlohmann::json::array({userId, day}));
    _players.store(userId, *record);
    return {_players.record(userId), ""};
}

} // namespace devserver
