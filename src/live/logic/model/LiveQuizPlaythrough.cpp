/*
 * Runs a round against recorded opponents as a small state machine. nextQuestion moves to a
 * question, enters the opponents' recorded answers and only then starts play; the local player's
 * answer arrives through the progress signal, ends the question and triggers scoring and ranking.
 * When the questions run out, the round is closed and reported. Progress objects refer to their
 * players' recordings, so an answer must be in the recording before it is entered.
 */
#include "live/logic/model/LiveQuizPlaythrough.h"

#include "core/log/Logger.h"
#include "live/logic/ScoreController.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/MyQuizAnswers.h"
#include "live/logic/service/LiveEventService.h"
#include "live/logic/service/LiveEventTracking.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace brimble {

// The players are added here and not in the constructor because addPlayer calls shared_from_this,
// which works only once a shared_ptr owns the round.
std::shared_ptr<LiveQuizPlaythrough> LiveQuizPlaythrough::create(std::shared_ptr<LiveEventQuiz> quiz)
{
    auto round = std::make_shared<LiveQuizPlaythrough>(quiz);
    round->addPlayer(round->_myQuizAnswers);
    for (const auto& opponent : quiz->opponents())
        round->addPlayer(opponent);
    LiveEventTracking::roundStarted(quiz->event() ? quiz->event()->id() : std::string(),
        quiz->hasQuizMod("doubleDown") ? 1 : 0, quiz->hasQuizMod("xpBoost") ? 1 : 0);
    return round;
}

LiveQuizPlaythrough::LiveQuizPlaythrough(std::shared_ptr<LiveEventQuiz> quiz)
    : _quiz(std::move(quiz))
    , _myQuizAnswers(std::make_shared<MyQuizAnswers>(_quiz->quizMods()))
    , _startTimeMS(rt::getTimer())
{
}

void LiveQuizPlaythrough::setState(std::string_view state)
{
    Logger::debug("set state: " + std::string(state));
    // Setting the current state again is logged but not signalled, so listeners see real
    // transitions only.
    if (state == _state)
        return;
    _state = std::string(state);
    stateChanged.dispatch(shared_from_this());
}

void LiveQuizPlaythrough::nextQuestion()
{
    // Restarts the clock at the first question, so time spent waiting in PRE_GAME does not count
    // towards the duration.
    if (_state == PRE_GAME)
        _startTimeMS = rt::getTimer();
    ++_currentQuestionIndex;
    if (auto question = _quiz->getQuestion(_currentQuestionIndex)) {
        setCurrentQuestion(question);
        return;
    }
    // The end time is taken before the state changes, because from ROUND_COMPLETE on
    // getDurationSeconds no longer refreshes it and listeners may already read it.
    // _currentQuestion stays on the last question.
    _endTimeMS = rt::getTimer();
    setState(ROUND_COMPLETE);
    auto mine = getMyProgress();
    LiveEventTracking::roundPlayed(*_quiz, mine ? mine->getTotalCorrect() : 0, getMyFinalScore(), getMyRank(),
        getDurationSeconds(), mine ? mine->getNumPowerupsUsed("freeze") : 0,
        mine ? mine->getNumPowerupsUsed("remove2") : 0);
}

std::shared_ptr<LivePlayerQuizProgress> LiveQuizPlaythrough::getMyProgress() const
{
    for (const auto& progress : _playerProgress) {
        if (progress->player() == _myQuizAnswers)
            return progress;
    }
    return nullptr;
}

// -1 without a progress of one's own, and also until a first question has been completed.
std::int32_t LiveQuizPlaythrough::getMyRank() const
{
    auto mine = getMyProgress();
    return mine ? mine->rank() : -1;
}

std::int32_t LiveQuizPlaythrough::getMyPartyPoints() const
{
    return ScoreController::getPartyPoints(getMyRank());
}

std::int32_t LiveQuizPlaythrough::getMyFinalScore() const
{
    // Party points depend on the rank and are added on top here; they are never part of the
    // progress score, so they cannot influence the ranking.
    auto mine = getMyProgress();
    return (mine ? mine->score() : 0) + getMyPartyPoints();
}

int LiveQuizPlaythrough::getCurrentQuestionIndex() const
{
    return _currentQuestion ? _quiz->getQuestionIndex(_currentQuestion) : -1;
}

int LiveQuizPlaythrough::getNumQuestions() const
{
    return _quiz->numQuestions();
}

std::int32_t LiveQuizPlaythrough::getDurationSeconds()
{
    // While the round runs, each call moves the end time to now; afterwards the stored one stays.
    // Whole seconds, cut off: 2999 ms gives 2.
    if (_state != ROUND_COMPLETE)
        _endTimeMS = rt::getTimer();
    return (_endTimeMS - _startTimeMS) / 1000;
}

void LiveQuizPlaythrough::setCurrentQuestion(const std::shared_ptr<LiveEventQuestion>& question)
{
    if (question == _currentQuestion)
        throw rt::Error("oops");
    // The question must be set before the opponents answer, as doFakeAnswers passes it on. Play
    // starts last, so that playerAnswered ignores those early answers.
    _currentQuestion = question;
    doFakeAnswers();
    setState(QUESTION_PLAYING);
}

void LiveQuizPlaythrough::doFakeAnswers()
{
    // A copy: entering an answer may re-sort the list.
    auto players = _playerProgress;
    // The local player is left out, since that answer comes from play. An opponent without a
    // recorded answer is merely logged by answerQuestion and stays unanswered.
    for (const auto& progress : players) {
        if (!progress->player()->isMe())
            progress->answerQuestion(_currentQuestion);
    }
}

void LiveQuizPlaythrough::addPlayer(const std::shared_ptr<LivePlayerQuizAnswers>& answers)
{
    // The same recording or the same user may not join twice. Players without a user are compared
    // by recording alone, so several of them can take part.
    for (const auto& progress : _playerProgress) {
        if (progress->player() == answers
            || (answers->brimUser() && progress->player()->brimUser() == answers->brimUser()))
            throw rt::Error("Tried to add a player twice");
    }
    auto progress = std::make_shared<LivePlayerQuizProgress>(_quiz, answers);
    progress->onAnswered.add(Listener<std::shared_ptr<LivePlayerQuizProgress>>::bind(
        shared_from_this(), &LiveQuizPlaythrough::playerAnswered));
    _playerProgress.push_back(progress);
}

std::shared_ptr<LivePlayerQuizProgress> LiveQuizPlaythrough::getProgressForPlayer(
    const std::shared_ptr<brim::BrimUser>& user) const
{
    for (const auto& progress : _playerProgress) {
        if (progress->player()->brimUser() == user)
            return progress;
    }
    return nullptr;
}

void LiveQuizPlaythrough::playerAnswered(const std::shared_ptr<LivePlayerQuizProgress>&)
{
    // Opponents' answers come in before the question starts playing; only the answer that
    // completes a playing question ends it.
    if (_state != QUESTION_PLAYING || !isCurrentQuestionComplete())
        return;
    // The order matters: scores first, as the ranks are built from them, and the state last, so
    // that stateChanged listeners find both up to date.
    for (const auto& progress : _playerProgress)
        progress->updateScore();
    sortAndRank();
    setState(QUESTION_COMPLETE);
}

bool LiveQuizPlaythrough::isCurrentQuestionComplete() const
{
    for (const auto& progress : _playerProgress) {
        // Without this exception, an opponent with a null entry for the question would keep it
        // open forever. The local player is always waited for, as that recording fills up during
        // play.
        const bool waitsFor = progress->player()->isMe() || progress->hasRecordedAnswer(_currentQuestion);
        if (waitsFor && !progress->getAnswer(_currentQuestion))
            return false;
    }
    return true;
}

std::vector<std::shared_ptr<LivePlayerQuizProgress>> LiveQuizPlaythrough::playerProgress()
{
    // Sorts the member itself and then returns a copy, so callers may change their list but each
    // call can reorder the round's own.
    std::stable_sort(_playerProgress.begin(), _playerProgress.end(),
        [](const auto& a, const auto& b) { return sortPlayerProgress(*a, *b) < 0; });
    return _playerProgress;
}

void LiveQuizPlaythrough::sortAndRank()
{
    // Called for its side effect: the loop below relies on _playerProgress being sorted, best
    // score first.
    playerProgress();
    std::int32_t previousScore = 0;
    std::int32_t previousRank = -1;
    bool first = true;
    std::int32_t position = 0;
    for (const auto& progress : _playerProgress) {
        ++position;
        // Equal scores share a rank and the next one skips ahead: 100, 100, 99, 0, 0 gives 1, 1,
        // 3, 4, 4. The flag keeps a leader with score 0 from matching the initial previousScore.
        const std::int32_t rank = (!first && progress->score() == previousScore) ? previousRank : position;
        progress->setRank(rank);
        previousScore = progress->score();
        previousRank = rank;
        first = false;
    }
}

int LiveQuizPlaythrough::sortPlayerProgress(const LivePlayerQuizProgress& a, const LivePlayerQuizProgress& b)
{
    if (a.score() != b.score())
        return a.score() > b.score() ? -1 : 1;
    if (int byName = LiveEventService::sortAlpha(a.player()->displayName(), b.player()->displayName()))
        return byName;
    // Reached only when score and name are equal; a missing id sorts as empty text, ahead of any
    // other.
    const std::string ida = a.player()->brimbleId().value_or("");
    const std::string idb = b.player()->brimbleId().value_or("");
    return ida < idb ? -1 : (idb < ida ? 1 : 0);
}

} // namespace brimble
