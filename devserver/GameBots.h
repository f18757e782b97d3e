#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class Database;
class GameCatalogue;
class GameChallenges;
class GamePlayers;

// The game server's bots: seeded players that random encounters pair the player with. A bot
// plays its turn a while after the player's (the "botDelayMs" setting), with answers drawn from a
// generator seeded by the round, so a run repeats; after completing a round it opens the next
// one on the same playlist with its own first turn, leaving the player the second turn.
class GameBots {
public:
    GameBots(Database& database, GamePlayers& players, GameCatalogue& catalogue, GameChallenges& challenges);

    // Makes the bots on first use (game records and platform accounts); their game ids, oldest first.
    std::vector<std::string> seed();
    // A bot without a pairing with the player, made when every bot has one; empty past the most
    // bots there can be.
    std::string freeBotFor(const std::string& playerId);

    // After the player's turn against a bot: the bot's turn is due after the delay.
    void schedule(const std::string& playerId, const std::string& botId, int64_t nowMs);
    // Plays every bot turn due by `nowMs`; how many turns were played.
    int playDue(int64_t nowMs);
    // Plays every bot turn waiting in any pairing, due or not (a control call).
    int playAll();

    static constexpr int COUNT = 3;
    // The bots that may join the seeded ones: more than the pairings a player may hold.
    static constexpr int MAX_EXTRA = 40;

private:
    // The bot of that index (0 the first), made when missing; its game id.
    std::string seedBot(int index);
    // Lets the bot play while it is its move in the pairing; how many turns it played.
    int play(const std::string& botId, const std::string& playerId);

    Database& _db;
    GamePlayers& _players;
    GameCatalogue& _catalogue;
    GameChallenges& _challenges;
};

} // namespace devserver
