#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

class Database;
class GameCatalogue;
class GamePlayers;

// The daily spin of the game server: one board of nine prizes per player and server day, whose
// winner the server draws when it makes the board; the claim of its prize, once a day, and the
// trade of a won playlist for coins, once after its claim. The server's day is the UTC day moved
// by an offset that tests set, kept with the boards in the state database.
class GameDailyBonus {
public:
    static constexpr int64_t TRADE_COINS = 100;

    GameDailyBonus(Database& database, GamePlayers& players, GameCatalogue& catalogue);

    // The server's day number (days since the epoch, moved by the offset).
    int64_t today();
    // Moves the server's day by `days` (may be negative); the new offset.
    int64_t moveDay(int64_t days);

    // Gives `record` today's board as "dailyBonus", making it on the day's first call, unless
    // today's prize was claimed already.
    void offer(const std::string& userId, nlohmann::ordered_json& record);
    // Today's board for the player: nine items (label, frameName, picUrl, name, optional genreId
    // for a playlist) and the index of the winner; throws std::invalid_argument for a bad one.
    void fix(const std::string& userId, const nlohmann::json& items, int64_t winner);

    // The updated record, or the error code.
    struct Outcome {
        std::optional<nlohmann::ordered_json> record;
        std::string error;
    };
    Outcome claim(const std::string& userId);
    Outcome trade(const std::string& userId);

private:
    // The board kept holds its covers by their path under the storage (boards kept before hold
    // the storage's address of their day); the board sent holds this start's addresses.
    nlohmann::ordered_json makeBoard(const std::string& userId, int64_t day);
    nlohmann::ordered_json shown(nlohmann::ordered_json board) const;
    // What the winner of a board gives: {"kind": "cash"|"powerups"|"playlist", "amount", "genreId"}.
    static nlohmann::ordered_json prizeOf(const nlohmann::ordered_json& item, const std::string& genreId);
    void store(const std::string& userId, const nlohmann::ordered_json& board, const nlohmann::ordered_json& prize);

    Database& _db;
    GamePlayers& _players;
    GameCatalogue& _catalogue;
};

} // namespace devserver
