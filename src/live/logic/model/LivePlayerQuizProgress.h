#pragma once

#include "async/Signal.h"
#include "live/logic/model/LiveEventAnswer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

class LiveEventQuestion;
class LiveEventQuiz;
class LivePlayerQuizAnswers;

// One player's score, rank and answered questions in a round.
class LivePlayerQuizProgress : public std::enable_shared_from_this<LivePlayerQuizProgress> {
public:
    static constexpr std::string_view RANK_UP = "rankUp";
    static constexpr std::string_view RANK_DOWN = "rankDown";
    static constexpr std::string_view RANK_SAME = "rankSame";

    LivePlayerQuizProgress(std::shared_ptr<LiveEventQuiz> quiz, std::shared_ptr<LivePlayerQuizAnswers> player);

    const std::string& lastRankChange() const { return _lastRankChange; }
    std::int32_t rank() const { return _rank; }
    void setRank(std::int32_t value);
    const std::shared_ptr<LivePlayerQuizAnswers>& player() const { return _player; }
    std::int32_t score() const { return _score; }
    int getTotalCorrect() const;
    int getNumPowerupsUsed(const std::string& type) const;
    // Enters the player's recorded answer for the question; without one it logs and does nothing.
    void answerQuestion(const std::shared_ptr<LiveEventQuestion>& question);
    void updateScore();
    std::shared_ptr<LiveEventAnswer> getAnswer(const std::shared_ptr<LiveEventQuestion>& question) const;
    // Whether the player's recording holds an answer for that question at all.
    bool hasRecordedAnswer(const std::shared_ptr<LiveEventQuestion>& question) const;

    Signal<std::shared_ptr<LivePlayerQuizProgress>> onAnswered;
    Signal<std::int32_t> onScoreChanged;

private:
    std::int32_t _score {0};
    std::int32_t _rank {-1};
    std::shared_ptr<LiveEventQuiz> _quiz;
    std::shared_ptr<LivePlayerQuizAnswers> _player;
    std::string _lastRankChange {RANK_SAME};
    std::map<const LiveEventQuestion*, std::shared_ptr<LiveEventAnswer>> _answers;
};

} // namespace brimble
