/*
 * Replays a player's recording question by question. answerQuestion copies the recorded answer
 * into _answers and signals it; the score changes only when updateScore runs, and the rank only
 * through setRank. The object must be owned by a shared_ptr, since answering hands out
 * shared_from_this.
 */
#include "live/logic/model/LivePlayerQuizProgress.h"

#include "core/log/Logger.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "runtime/values/Number.h"

#include <algorithm>

namespace brimble {

LivePlayerQuizProgress::LivePlayerQuizProgress(
    std::shared_ptr<LiveEventQuiz> quiz, std::shared_ptr<LivePlayerQuizAnswers> player)
    : _quiz(std::move(quiz))
    , _player(std::move(player))
{
}

void LivePlayerQuizProgress::setRank(std::int32_t value)
{
    // A first rank, coming from -1, is no movement. Later a smaller number is better: going from 1
    // to 2 gives RANK_DOWN.
    if (value == _rank || _rank == -1)
        _lastRankChange = std::string(RANK_SAME);
    else
        _lastRankChange = std::string(_rank < value ? RANK_DOWN : RANK_UP);
    _rank = value;
}

int LivePlayerQuizProgress::getTotalCorrect() const
{
    int n = 0;
    for (const auto& [question, answer] : _answers) {
        if (answer->isRight)
            ++n;
    }
    return n;
}

int LivePlayerQuizProgress::getNumPowerupsUsed(const std::string& type) const
{
    int n = 0;
    for (const auto& [question, answer] : _answers) {
        // Counts answers, not uses: a type listed twice in one answer adds one.
        if (answer->powerups
            && std::find(answer->powerups->begin(), answer->powerups->end(), type) != answer->powerups->end())
            ++n;
    }
    return n;
}

void LivePlayerQuizProgress::answerQuestion(const std::shared_ptr<LiveEventQuestion>& question)
{
    const int index = _quiz->getQuestionIndex(question);
    auto answer = _player->getAnswer(index);
    if (!answer) {
        Logger::error("No answer for question index " + rt::numberToString(index));
        return;
    }
    // Only non-null answers get in here, which is why the loops over _answers dereference without
    // a check. Answering the same question again replaces its entry.
    _answers[question.get()] = answer;
    onAnswered.dispatch(shared_from_this());
}

void LivePlayerQuizProgress::updateScore()
{
    // Summed afresh from all entered answers, so repeated calls cannot count one twice and signal
    // only a real change. Wrong answers add nothing, whatever score they carry.
    std::int32_t sum = 0;
    for (const auto& [question, answer] : _answers) {
        if (answer->isRight)
            sum = rt::toInt32(sum + answer->score);
    }
    if (sum != _score) {
        _score = sum;
        onScoreChanged.dispatch(_score);
    }
}

std::shared_ptr<LiveEventAnswer> LivePlayerQuizProgress::getAnswer(
    const std::shared_ptr<LiveEventQuestion>& question) const
{
    // The key is the question's address, so another object with equal content is not found.
    auto found = _answers.find(question.get());
    return found == _answers.end() ? nullptr : found->second;
}

bool LivePlayerQuizProgress::hasRecordedAnswer(const std::shared_ptr<LiveEventQuestion>& question) const
{
    return _player->getAnswer(_quiz->getQuestionIndex(question)) != nullptr;
}

} // namespace brimble
