/*
 * Scores a quiz answer by answer and keeps the streaks, running scores and totals the quiz states
 * show. Saved answers take the same path as live ones: handleResume() clears the counters and
 * feeds each record through answerQuestion(). That method works on the question at
 * currentQuestionIndex and leaves the index alone, so its caller must advance it before the next
 * answer. Opponent facts are read from the challenge record at the time of the call. The quiz and
 * the record may both be null; the getters then give empty, false or zero values.
 */
#include "logic/quiz/QuizPresenter.h"

#include "core/log/Logger.h"
#include "logic/CurrentPlayer.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Answer.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"

#include <algorithm>

namespace brimble {

QuizPresenter::QuizPresenter(std::shared_ptr<Quiz> quiz, std::shared_ptr<PvPModel> pvpModel, bool isPrevQuiz)
    : _pvpModel(std::move(pvpModel))
    , _quizModel(std::move(quiz))
    , _isPreviousQuiz(isPrevQuiz)
{
    // A quiz that was already answered starts with its full totals, so its results can be shown
    // without a replay.
    if (_quizModel) {
        rt::Value scores = _quizModel->getScores();
        _userQuizScore = scores.get("user").toUint32();
        _opponentQuizScore = scores.get("opponent").toUint32();
    }
}

QuizPresenter::~QuizPresenter() = default;

std::optional<std::string> QuizPresenter::userFbId() const
{
    return CurrentPlayer::facebookId();
}

// Looked up anew on each call, so a replaced record is picked up at once. The model keeps
// ownership, so the pointer should not be stored.
const PvPStatus* QuizPresenter::record() const
{
    return _pvpModel ? _pvpModel->pvpStatus.get() : nullptr;
}

std::optional<std::string> QuizPresenter::opponentName() const
{
    return record() ? std::optional<std::string>(record()->getOpponentName()) : std::nullopt;
}

std::optional<std::string> QuizPresenter::opponentId() const
{
    return record() ? record()->getOpponentId() : std::nullopt;
}

std::optional<std::string> QuizPresenter::opponentFacebookId() const
{
    return record() ? record()->getOpponentFacebookId() : std::nullopt;
}

std::optional<std::string> QuizPresenter::opponentBrimId() const
{
    return record() ? record()->getOpponentBrimId() : std::nullopt;
}

bool QuizPresenter::isUserVIP() const
{
    return CurrentPlayer::isVip();
}

bool QuizPresenter::isOpponentVIP() const
{
    return record() && record()->getIsOpponentVip();
}

bool QuizPresenter::hasVIPBoost() const
{
    return isUserVIP() || isOpponentVIP();
}

// A quiz in its first state is playable whoever created it. In the second player's turn the
// creator is shut out: created by "bot" it is playable for "me", created by "me" it is not. Other
// states are not playable.
bool QuizPresenter::isQuizPlayable() const
{
    if (!_quizModel)
        return false;
    const auto& state = _quizModel->getCurrentState();
    if (state == Quiz::STATE_INIT)
        return true;
    if (state != Quiz::STATE_SECOND_PLAYER_TURN)
        return false;
    return _quizModel->getCreator() != CurrentPlayer::id();
}

bool QuizPresenter::hasOpponentPlayed() const
{
    return _quizModel && _quizModel->hasOpponentPlayed();
}

// True only while both overall scores are 0, so 1 to 0 already gives false, as does a missing
// record.
bool QuizPresenter::getIsFirstChallenge() const
{
    const PvPStatus* status = record();
    if (!status || status->getGlobalUserScore() != 0)
        return false;
    return status->getGlobalOpponentScore() == 0;
}

// Also zeroes the totals the constructor took from the quiz. The shared count is published last,
// so it drops to 0 too.
void QuizPresenter::reset()
{
    currentQuestionIndex = 0;
    correctStreak = 0;
    currentScore = 0;
    currentOpponentScore = 0;
    opponentCorrectStreak = 0;
    numberCorrectAnswers = 0;
    _userQuizScore = 0;
    _opponentQuizScore = 0;
    publishCorrectAnswers();
}

// The reset keeps totals already taken from the quiz from being counted twice. It happens even
// when the answers are not an array, in which case nothing is replayed.
void QuizPresenter::handleResume(const rt::Value& answers)
{
    reset();
    std::size_t saved = answers.isArray() ? answers.asArray()->length() : 0;
    std::size_t questions = _quizModel ? _quizModel->getQuestions().size() : 0;
    // A stored file may hold more answers than this quiz has questions: only the first ones replay.
    if (saved > questions)
        Logger::warn("QuizPresenter handleResume",
            "more saved answers (" + std::to_string(saved) + ") than questions (" + std::to_string(questions)
                + "): replaying the first " + std::to_string(questions));
    // The smaller number keeps the index within the questions: 7 saved answers for 5 questions
    // replay 5.
    std::size_t count = std::min(saved, questions);
    const std::optional<std::string> noText;
    for (std::size_t i = 0; i < count; ++i) {
        rt::Value record = answers.asArray()->at(i);
        auto question = getQuestionAt(static_cast<std::uint32_t>(i));
        // Whether the answer was right is worked out from the question again, not read from the
        // record.
        bool right = rt::Value(question->getAnswerPosition()).looseEquals(record.get("answerIndex"));
        Answer answer(noText, right, false, record.get("answerIndex").toInt32(), false);
        answer.time = record.get("answerTime").toInt32();
        answerQuestion(answer);
        // answerQuestion() does not advance, so the replay does: after 2 records the index is 2,
        // the third question.
        currentQuestionIndex += 1;
    }
}

void QuizPresenter::answerQuestion(const Answer& answer)
{
    auto question = getCurrentQuestion();
    if (!question) {
        Logger::warn("QuizPresenter answerQuestion",
            "no question at index " + std::to_string(currentQuestionIndex) + ": answer ignored");
        return;
    }
    // The answer is stored first because the score is computed from the question. The streak
    // passed on is the one before this answer, so a third right answer in a row is scored with 2.
    question->setUserAnswer(answer.index, answer.time);
    std::int32_t points = question->computeUserScore(static_cast<std::int32_t>(correctStreak));
    perQuestionScores.push_back(static_cast<std::uint32_t>(points));
    currentScore += static_cast<std::uint32_t>(points);
    question->setUserScore(points);
    _userQuizScore += static_cast<std::uint32_t>(points);
    if (hasOpponentPlayed()) {
        // The points use the opponent's old streak as well, so they are computed before the streak
        // is replaced.
        std::int32_t opponentPoints = question->computeOpponentScore(static_cast<std::int32_t>(opponentCorrectStreak));
        currentOpponentScore += static_cast<std::uint32_t>(opponentPoints);
        opponentCorrectStreak = static_cast<std::uint32_t>(
            question->computeOpponentCombo(static_cast<std::int32_t>(opponentCorrectStreak)));
        question->setOpponentScore(opponentPoints);
        _opponentQuizScore += static_cast<std::uint32_t>(opponentPoints);
    }
    // Changed only after scoring: a streak of 3 becomes 4 on a right answer and 0 on a wrong one.
    correctStreak = answer.isCorrect ? correctStreak + 1 : 0;
    if (answer.isCorrect)
        numberCorrectAnswers += 1;
    publishCorrectAnswers();
}

// Without a quiz the mastery is that of 0 XP.
MasteryItem QuizPresenter::getUserMastery() const
{
    return MasteryManager::getMasteryFromXp(_quizModel ? _quizModel->getUserMastery() : 0);
}

std::shared_ptr<Question> QuizPresenter::getQuestionAt(std::uint32_t index) const
{
    if (!_quizModel)
        return nullptr;
    auto questions = _quizModel->getQuestions();
    // The bound also covers a quiz without questions, where index 0 gives null.
    return index < questions.size() ? questions[index] : nullptr;
}

std::shared_ptr<Question> QuizPresenter::getCurrentQuestion() const
{
    return getQuestionAt(currentQuestionIndex);
}

// Copies the count to the shared properties, if they exist; without them nothing is published.
void QuizPresenter::publishCorrectAnswers() const
{
    if (auto& shared = QuizController::propertiesOfGlobalInterestToBeUsedSparingly)
        shared->numberCorrectAnswers = static_cast<std::int32_t>(numberCorrectAnswers);
}

} // namespace brimble
