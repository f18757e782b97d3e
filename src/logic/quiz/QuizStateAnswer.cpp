/*
 * Handles the step after a question has been answered: it takes the answer left on the machine,
 * has the presenter score it, and lets the view show the result. The answer is also saved to the
 * user's progress and, when right, may be posted to Facebook. The state then waits for the view to
 * report that the display is complete, and moves the machine to the next question or to the end of
 * the quiz.
 */
#include "logic/quiz/QuizStateAnswer.h"

#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "media/Song.h"

namespace brimble {

void QuizStateAnswer::onEnter(const rt::Value&)
{
    const auto& presenter = getPresenter();
    auto question = presenter->getCurrentQuestion();
    if (!quizMachine()->answerGiven || !question)
        return;
    const Answer answer = *quizMachine()->answerGiven;
    // Scoring comes before the display and the Facebook post, since both read the streak it
    // updates.
    presenter->answerQuestion(answer);
    const auto& view = getView();
    if (view) {
        // Listeners are added before displayQuestionResults(), so an event sent during that call
        // is not missed.
        _displayedListener = view->addEventListener(
            QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, guarded([this] { onQuizAnswerDisplayed(); }));
        _masteryListener = view->addEventListener(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED,
            guarded<rt::Event&>([this](rt::Event& event) { onUserMasteryIncreased(event); }));
        view->displayQuestionResults(
            presenter->correctStreak, presenter->currentScore, presenter->currentOpponentScore);
    }
    if (answer.isCorrect)
        postRecentAnswerOnFacebook(question->getAnswerSong(), answer.time);
    // Saved as it goes, so that a quiz cut short resumes at the next question.
    if (auto user = game ? game->getUser() : nullptr) {
        const std::string opponentId = presenter->opponentId().value_or("");
        rt::Value saved = user->getQuizProgressWith(opponentId);
        if (!saved.isArray())
            saved = rt::Value::newArray();
        // One entry is appended per answered question, in order, so the length of the list tells a
        // resume which question comes next.
        saved.asArray()->push(question->toUserResult());
        user->setQuizProgressWith(opponentId, saved);
    }
}

void QuizStateAnswer::onExit(const rt::Value&)
{
    removeListeners();
}

void QuizStateAnswer::removeListeners()
{
    if (const auto& view = getView()) {
        if (_displayedListener)
            view->removeEventListener(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, _displayedListener);
        if (_masteryListener)
            view->removeEventListener(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED, _masteryListener);
    }
    // An id of 0 means not registered, so dispose() after onExit() removes nothing twice.
    _displayedListener = _masteryListener = 0;
}

void QuizStateAnswer::postRecentAnswerOnFacebook(const std::shared_ptr<Song>& currentSong, std::int32_t answerTime)
{
    auto facebook = game ? game->facebookInterface() : nullptr;
    auto user = game ? game->getUser() : nullptr;
    // The current answer is already scored, so a right one makes the streak at least 1.
    if (getPresenter()->correctStreak == 0 || !facebook || !facebook->isLogIn() || !user
        || !user->getShouldPostOGAction())
        return;
    std::string url = currentSong ? currentSong->getOpenGraphUrl().value_or("") : std::string();
    if (url.empty()) {
        Logger::warn("Open graph Guess action", "song object cannot be found");
        return;
    }
    // The time is posted in whole seconds, cut off: 2700 ms gives "2".
    facebook->postOGAction(GameConfig::FB_APP_NAMESPACE, "guess",
        rt::Value::object({{"song", rt::Value(url)}, {"time", rt::Value(std::to_string(answerTime / 1000))}}), "POST");
}

void QuizStateAnswer::onUserMasteryIncreased(rt::Event& event)
{
    auto* quizEvent = dynamic_cast<QuizStateEvent*>(&event);
    // An event of another type counts as 0 experience.
    const std::int32_t amount = quizEvent ? quizEvent->data.toInt32() : 0;
    const auto& presenter = getPresenter();
    // Read before the increase, because the controller is told only when the level has really gone
    // up.
    const auto oldLevel = presenter->getUserMastery().getLevel();
    presenter->quizModel()->increaseUserMastery(amount);
    const auto newLevel = presenter->getUserMastery().getLevel();
    if (newLevel > oldLevel)
        if (auto* controller = QuizController::instance())
            controller->userAdvancedInMastery(presenter->quizModel()->getPlaylistId(), newLevel);
}

void QuizStateAnswer::onQuizAnswerDisplayed()
{
    const auto& presenter = getPresenter();
    const auto index = presenter->currentQuestionIndex;
    const auto count = presenter->quizModel()->getQuestions().size();
    // With five questions, index 3 leads on to question 4, while index 4 ends the quiz. The number
    // passed on becomes currentQuestionIndex in QuizStateQuestion::onEnter.
    if (index + 1 < count) {
        quizMachine()->fire(QuizMachine::TRIGGER_NEXT_QUESTION, rt::Value(double(index + 1)));
    } else {
        quizMachine()->quizFinished.dispatch();
        quizMachine()->fire(QuizMachine::TRIGGER_QUIZ_COMPLETED);
    }
}

} // namespace brimble
