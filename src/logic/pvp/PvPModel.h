#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class FeaturedPlaylist;
class IGame;
class PvPStatus;
class Quiz;

// The data of one game against one opponent: the opponent data it was started with (sent with the
// quiz request), the quizzes, the challenge record and the opponent's names.
class PvPModel {
public:
    // Stores the opponent data and finds the challenge already held with that opponent.
    explicit PvPModel(rt::Value quizRequestData);
    ~PvPModel();

    // The challenge with the opponent of "opponentId", else of "opponentBrimId", else none.
    void initPvpStatus();
    // Stores the record, takes the opponent's names from it and makes it the active challenge.
    void setPvpStatus(std::shared_ptr<PvPStatus> status);
    void updateWithSelectedPlaylist(const std::string& playlistId,
        const std::optional<std::vector<std::int32_t>>& suggestedPlaylists = std::nullopt,
        const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist = nullptr);
    void trackCreateChallenge(const std::string& playlistName);
    // The parameters of the quiz request, the player's id added when absent (the object itself).
    rt::Value prepareQuizRequestData();
    // "getQuiz-<opponentId or noOpponentId>[-<genreId>]": the request's name in the request cache.
    std::string getQuizRequestId() const;
    void processQuizDataFromServer(const rt::Value& quizDataFromServer);
    void updatePvpStatus(const rt::Value& quizDataFromServer, const std::shared_ptr<Quiz>& quiz);

    rt::Value quizRequestData;
    std::shared_ptr<Quiz> currentQuiz;
    std::shared_ptr<Quiz> previousQuiz;
    std::shared_ptr<PvPStatus> pvpStatus;
    IGame* game;
    std::optional<std::string> opponentName;
    std::optional<std::string> opponentFbId;
    std::optional<std::string> opponentBrimId;
    std::optional<std::string> playlistName;
    // The player took up the received challenge on a screen that offered it: the game starts
    // without offering it again.
    bool offerAccepted {false};
};

} // namespace brimble
