#include "GameBots.h"

#include "Accounts.h"
#include "Database.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"
#include "GameSettings.h"

#include <nlohmann/json.hpp>

#include <random>

namespace devserver {

using json = nlohmann::ordered_json;

namespace {

// The first three are seeded; the others join when a player has a pairing with every bot.
constexpr const char* NAMES[] = {"Melody", "Rhythm", "Harmony", "Tempo", "Chorus", "Ballad", "Cadence", "Encore"};
// The share of right answers a bot gives, in percent, and the range of its answer times.
constexpr int RIGHT_PERCENT = 70;
constexpr int64_t FASTEST_MS = 1000;
constexpr int64_t SLOWEST_MS = 8000;

std::string platformIdOf(int index)
{
    return "bot-" + std::to_string(index + 1);
}

std::string nameOf(int index)
{
    constexpr int names = static_cast<int>(std::size(NAMES));
    std::string name = NAMES[index % names];
    return index < names ? name : name + std::to_string(index / names + 1);
}

} // namespace

GameBots::GameBots(Database& database, GamePlayers& players, GameCatalogue& catalogue, GameChallenges& challenges)
    : _db(database)
    , _players(players)
    , _catalogue(catalogue)
    , _challenges(challenges)
{
    _db.exec("CREATE TABLE IF NOT EXISTS game_bot_turns (bot_id INTEGER NOT NULL, player_id INTEGER NOT NULL, "
             "due_ms INTEGER NOT NULL, PRIMARY KEY (bot_id, player_id))");
}

std::vector<std::string> GameBots::seed()
{
    std::vector<std::string> ids;
    for (int i = 0; i < COUNT; ++i)
        ids.push_back(seedBot(i));
    return ids;
}

std::string GameBots::seedBot(int index)
{
    // A bot is a player the platform knows too, so that its name and picture can be looked up.
    const std::string platformId = platformIdOf(index);
    const std::string name = nameOf(index);
    Accounts accounts(_db);
    if (!accounts.byId(platformId))
        accounts.seed(nlohmann::json {
            {"userId", platformId}, {"username", "bot_" + name}, {"firstName", name}, {"lastName", "Bot"}});
    if (auto known = _players.byPlatformId(platformId))
        return *known;
    // A bot owns every playlist, so that it can play whatever the player picks.
    json genres = json::array();
    for (auto genre : _catalogue.genres()) {
        genre["level"] = 0;
        genre["activated"] = true;
        genres.push_back(genre);
    }
    json record;
    record["login"] = "bot_" + name;
    record["email"] = nullptr;
    record["validatedEmail"] = false;
    record["fuid"] = nullptr;
    record["firstName"] = name;
    record["lastName"] = "Bot";
    record["gender"] = nullptr;
    record["cash"] = 0;
    record["powerups"] = 0;
    record["genres"] = genres;
    record["bestWeeklyScore"] = 0;
    record["created"] = nowSeconds();
    record["flags"] = json::object();
    record["bot"] = true;
    return _players.ensure(platformId, record);
}

std::string GameBots::freeBotFor(const std::string& playerId)
{
    // Past every bot the player has a pairing with, a new one joins: a random game always finds one.
    for (int i = 0; i < COUNT + MAX_EXTRA; ++i) {
        std::string botId = seedBot(i);
        if (!botId.empty() && !_challenges.paired(playerId, botId))
            return botId;
    }
    return std::string();
}

int64_t GameBots::schedule(const std::string& playerId, const std::string& botId, int64_t nowMs)
{
    int64_t due = nowMs + GameSettings(_db).botDelayMs();
    _db.run("INSERT INTO game_bot_turns (bot_id, player_id, due_ms) VALUES (?, ?, ?) "
            "ON CONFLICT (bot_id, player_id) DO UPDATE SET due_ms = excluded.due_ms",
        nlohmann::json::array({std::stoll(botId), std::stoll(playerId), due}));
    return due;
}

int64_t GameBots::nextDueMs()
{
    auto rows = _db.query("SELECT min(due_ms) AS due FROM game_bot_turns");
    return rows.empty() || !rows.front()["due"].is_number_integer() ? GameBotTurns::NONE
                                                                    : rows.front()["due"].get<int64_t>();
}

int GameBots::playDue(int64_t nowMs)
{
    int played = 0;
    for (const auto& row : _db.query("SELECT bot_id, player_id FROM game_bot_turns WHERE due_ms <= ? ORDER BY due_ms",
             nlohmann::json::array({nowMs}))) {
        // Two requests may find the same due turn: the one that takes it off the list plays it.
        auto taken = _db.run("DELETE FROM game_bot_turns WHERE bot_id = ? AND player_id = ?",
            nlohmann::json::array({row["bot_id"], row["player_id"]}));
        if (taken.rows == 0)
            continue;
        played += play(std::to_string(row["bot_id"].get<int64_t>()), std::to_string(row["player_id"].get<int64_t>()));
    }
    return played;
}

int GameBots::playAll()
{
    int played = 0;
    _db.run("DELETE FROM game_bot_turns");
    for (const auto& botId : seed()) {
        auto rows = _db.query(
            "SELECT a_id, b_id FROM game_challenges WHERE (a_id = ? OR b_id = ?) AND deleter IS NULL ORDER BY id",
            nlohmann::json::array({std::stoll(botId), std::stoll(botId)}));
        for (const auto& row : rows) {
            std::string a = std::to_string(row["a_id"].get<int64_t>());
            played += play(botId, a == botId ? std::to_string(row["b_id"].get<int64_t>()) : a);
        }
    }
    return played;
}

int GameBots::play(const std::string& botId, const std::string& playerId)
{
    int played = 0;
    // At most: the second turn of the player's round, then the first of the next one.
    for (int step = 0; step < 2; ++step) {
        json stored = _challenges.currentQuiz(botId, playerId);
        if (!stored.is_object())
            break;
        GameChallenges::QuizRequest request;
        request.opponentId = playerId;
        request.genreId = stored.value("genreId", std::string());
        json reply = _challenges.quiz(botId, request);
        if (reply.contains("error") || !reply["quiz"].is_object())
            break;
        const json& quiz = reply["quiz"];
        // The same round draws the same answers.
        auto createdAt = quiz.value("createdAt", int64_t {0});
        std::seed_seq seed {static_cast<uint32_t>(std::stoll(botId)), static_cast<uint32_t>(std::stoll(playerId)),
            static_cast<uint32_t>(createdAt), static_cast<uint32_t>(createdAt >> 32)};
        std::mt19937 draw(seed);
        json answers = json::array();
        for (const auto& question : quiz["questions"]) {
            int64_t right = question.value("answerIndex", int64_t {0});
            bool correct = static_cast<int>(draw() % 100) < RIGHT_PERCENT;
            int64_t index = correct
                ? right
                : (right + 1 + static_cast<int64_t>(draw() % (GameChallenges::CHOICES - 1))) % GameChallenges::CHOICES;
            int64_t time = FASTEST_MS + static_cast<int64_t>(draw() % ((SLOWEST_MS - FASTEST_MS) / 100 + 1)) * 100;
            answers.push_back(json {{"answerTime", time}, {"answerIndex", index}, {"usedPowerUp", false}});
        }
        if (_challenges.finish(botId, playerId, answers).contains("error"))
            break;
        ++played;
    }
    return played;
}

} // namespace devserver
