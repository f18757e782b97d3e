#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;
class GameCatalogue;
class GamePlayers;

// The challenges between two players: each pairing's current quiz (five questions of one
// playlist, played first by its creator, then by the opponent), the previous round, the results
// of every completed round (the weekly and global wins), deletion, nudges, the pairing's chat and
// the players' mastery of each playlist.
//
// Answers are {"error": CODE} for a refusal, else the reply members the client reads.
class GameChallenges {
public:
    GameChallenges(Database& database, GamePlayers& players, GameCatalogue& catalogue);

    struct QuizRequest {
        std::string opponentId; // a game id, or empty with one of the others
        std::string opponentBrimId, opponentLogin, opponentEmail, opponentFuid;
        bool random {false};
        std::string genreId;
        std::string message;
    };
    // "quiz/get/": the quiz the player is to play against the opponent, made when it is the
    // player's turn to start a round.
    nlohmann::ordered_json quiz(const std::string& userId, const QuizRequest& request);
    // "quiz/finish/": stores the player's turn.
    nlohmann::ordered_json finish(
        const std::string& userId, const std::string& opponentId, const nlohmann::json& answers);
    // "quiz/delete/": the player deletes the pairing.
    nlohmann::ordered_json remove(const std::string& userId, const std::string& opponentId);
    // "user/nudge/": reminds the opponent that it is their turn.
    nlohmann::ordered_json nudge(const std::string& userId, const std::string& opponentId);
    // "quiz/stats/": the weekly history of the pairing, oldest first, this week last.
    nlohmann::ordered_json stats(const std::string& userId, const std::string& opponentId);
    // The player's pairings as the user-data payload lists them ("pvp").
    nlohmann::ordered_json list(const std::string& userId);
    // Brings the player's record into the current week. Once a week has ended since the record
    // last saw one, the best weekly score starts again from 0, and when the week just ended had
    // rounds against anyone, its summary is due (the flag "weeklyResetShouldShow") and the player
    // holds a power-up more for each of those opponents beaten or tied that week.
    void closeWeek(const std::string& userId);

    // "chat/get": the meeting and the chat status of the pairing; marks the messages as read.
    nlohmann::ordered_json chat(const std::string& userId, const std::string& opponentId);
    // "chat/send" (and, paid with a power-up while the chat is locked, "chat/send-grando/").
    nlohmann::ordered_json sendMessage(const std::string& userId, const std::string& opponentId,
        const std::string& message, const std::string& context, bool withPowerUp);
    // "user/powerup/use": a power-up spent lets the player's next message through a time limit.
    void notePowerUpSpent(const std::string& userId);
    // A control call: the chat state both players of the pairing see ("OK" or "ServiceUnavailable":
    // the one the limits give; "UserBlocked", "OpponentBlocked", "UserFiltered" or
    // "OpponentDeactivated": refused) and the seconds a player waits between two messages (0: no
    // wait). Answers the chat status as `userId` sees it now. Throws std::invalid_argument for an
    // unknown pairing or state.
    // Rounds of past weeks for the head-to-head history: per week `weeksAgo` (0 this week), the
    // rounds each player won (each created by its winner) on the playlist `genreId`.
    nlohmann::ordered_json seedWeeks(
        const std::string& userId, const std::string& opponentId, const nlohmann::json& weeks);
    nlohmann::ordered_json setChatRule(const std::string& userId, const std::string& opponentId,
        const std::optional<std::string>& state, std::optional<int64_t> interval);

    // What the client shows of another player (an opponent-detail record), from `userId`'s side.
    nlohmann::ordered_json opponentDetails(const std::string& userId, const std::string& otherId);
    // Best matches: up to three players the player has no pairing with, and when the list renews.
    nlohmann::ordered_json bestMatches(const std::string& userId);
    // The same list made (and kept) without the players' details: when it renews, in seconds.
    int64_t bestMatchesReset(const std::string& userId);
    // Another suggestion in place of `opponentId`, for a power-up.
    nlohmann::ordered_json shuffleBestMatch(const std::string& userId, const std::string& opponentId);
    // The profile page of `otherId` as `userId` sees it.
    nlohmann::ordered_json profile(const std::string& userId, const std::string& otherId);
    // Page `page` (from 0) of the songs a player likes: {"data", "total", "nextPage" while more}.
    nlohmann::ordered_json likesPage(const std::string& otherId, size_t page);
    // The opponent-detail records of a player's current opponents, by opponent id.
    nlohmann::ordered_json opponentsOf(const std::string& userId, const std::string& otherId);

    // Opponent-detail records of the players who started a pairing with the player and played
    // its first round, now waiting for the player.
    nlohmann::ordered_json newChallenges(const std::string& userId);
    // How many more pairings the player may start.
    int64_t pairingsLeft(const std::string& userId);

    // Whether the two players have a pairing, deleted or not.
    bool paired(const std::string& userId, const std::string& otherId);

    // Whether the player is one of the server's bots (a record with "bot" true).
    bool isBot(const std::string& userId);
    // The stored current round of a live pairing (song ids, both players' answers); null without one.
    nlohmann::ordered_json currentQuiz(const std::string& userId, const std::string& otherId);

    // The player's experience on a playlist.
    int64_t mastery(const std::string& userId, const std::string& genreId);
    // Adds experience on a playlist, as a round played on it does.
    void addMastery(const std::string& userId, const std::string& genreId, int64_t xp);

    // A control call: a pairing of two players with a first round of `genreId` created by
    // `userId`, at `state` ("init", "secondPlayerTurn": its creator has played, "completed").
    // Throws std::invalid_argument for unknown players, a pairing that exists or a bad state.
    nlohmann::ordered_json make(const std::string& userId, const std::string& opponentId, const std::string& genreId,
        const std::string& state, bool random);
    // A pairing for a returning player's home screen in one of its row states: "deleted" (the
    // opponent deleted it), "new" (the opponent's first round waits), "play" (a round after a
    // finished one waits), "nudge" (the opponent's turn, last reminded two days ago) or "waiting".
    // False when the two have a pairing already.
    bool seedRow(const std::string& userId, const std::string& opponentId, const std::string& row);
    // A control call: every pairing of the player goes, with its rounds and its chat, as if the two had
    // never played; the number of pairings gone. The player's home then lists no game at all.
    int64_t forget(const std::string& userId);

    static constexpr int QUESTIONS = 5;
    static constexpr int CHOICES = 4;
    static constexpr int MAX_CHALLENGES = 30;
    static constexpr int CHAT_UNLOCK_MATCHES = 1;
    static constexpr int MAX_MESSAGE_LENGTH = 1000;
    static constexpr int BEST_MATCHES = 3;
    static constexpr size_t LIKES_PAGE = 10;

private:
    struct Pairing;
    std::optional<Pairing> pairing(const std::string& userId, const std::string& opponentId);
    void save(const Pairing& pairing);
    nlohmann::ordered_json newQuiz(
        const std::string& creatorId, const nlohmann::ordered_json& genre, const std::string& message);
    nlohmann::ordered_json quizView(
        const nlohmann::ordered_json& quiz, const std::string& viewerId, const std::string& otherId);
    nlohmann::ordered_json opponentMembers(const std::string& opponentId);
    nlohmann::ordered_json chatStatus(const Pairing& pairing, const std::string& viewerId);
    // A player's VIP end in seconds, 0 for none.
    double vipEndDate(const std::string& userId);
    bool isVip(const std::string& userId);
    std::optional<std::string> resolveOpponent(
        const std::string& userId, const QuizRequest& request, std::string& error);
    int64_t activeCount(const std::string& userId);
    std::vector<std::string> matchCandidates(const std::string& userId);
    std::vector<std::string> storedBestMatches(const std::string& userId, int64_t reset);
    // Records a completed round; its winner (on a tie, its creator).
    std::string recordResult(const Pairing& pairing, const nlohmann::ordered_json& quiz);

    Database& _db;
    GamePlayers& _players;
    GameCatalogue& _catalogue;
};

} // namespace devserver
