#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class IGame;
class PvPStatus;
class Quiz;

// The data of one game against one opponent: the opponent data it was started with (sent with the
// quiz request), the quizzes, the challenge record and the opponent's names.
class PvPModel {
public:
    explicit PvPModel(rt::Value quizRequestData);
    ~PvPModel();

    rt::Value quizRequestData;
    std::shared_ptr<Quiz> currentQuiz;
    std::shared_ptr<Quiz> previousQuiz;
    std::shared_ptr<PvPStatus> pvpStatus;
    IGame* game;
    std::optional<std::string> opponentName;
    std::optional<std::string> opponentFbId;
    std::optional<std::string> opponentBrimId;
    std::optional<std::string> playlistName;
};

} // namespace brimble
