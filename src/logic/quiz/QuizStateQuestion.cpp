/*
 * Runs one question from its display to the player's answer. Entering sets the presenter's index
 * and listens to the view and to the pause signal; the start of the clip then starts a timer that
 * reveals the opponent's pick. A power-up can be used once per question, and a player who holds
 * none gets the purchase pop-up while the game is paused. The answer is left on the machine, where
 * QuizStateAnswer picks it up.
 */
#include "logic/quiz/QuizStateQuestion.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SettingsController.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "media/Song.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

namespace brimble {

namespace {
// Without a game or user the count is 0, so an attempt takes the pop-up path.
int powerUpsHeld(IGame* game)
{
    auto user = game ? game->getUser() : nullptr;
    return user ? user->powerups() : 0;
}
} // namespace

QuizStateQuestion::~QuizStateQuestion()
{
    stopOpponentTimer();
}

void QuizStateQuestion::onEnter(const rt::Value& data)
{
    const auto index = data.toUint32();
    const auto& presenter = getPresenter();
    presenter->currentQuestionIndex = index;
    const auto& view = getView();
    if (view) {
        // Registered before displayQuestion(), so that events the view sends during that call are
        // heard.
        _answerListener = view->addEventListener(QuizStateEvent::QUIZ_ANSWER_EVENT,
            guarded<rt::Event&>([this](rt::Event& event) { onQuestionAnswered(event); }));
        _playListener
            = view->addEventListener(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, guarded([this] { onSongPlayStarted(); }));
        _powerUpListener
            = view->addEventListener(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED, guarded([this] { onPowerUpAttempted(); }));
    }
    currentQuestion = presenter->getQuestionAt(index);
    if (view)
        view->displayQuestion(currentQuestion, index);
    // These flags belong to one question and are cleared on each entry.
    isOpponentAnswerShown = false;
    hasUsedPowerUp = false;
    _pauseListener = Listener<bool>::create(guarded<bool>([this](bool stop) { onPause(stop); }));
    QuizController::pausedGame().add(_pauseListener);
}

void QuizStateQuestion::onExit(const rt::Value&)
{
    removeListeners();
}

void QuizStateQuestion::removeListeners()
{
    if (const auto& view = getView()) {
        if (_answerListener)
            view->removeEventListener(QuizStateEvent::QUIZ_ANSWER_EVENT, _answerListener);
        if (_playListener)
            view->removeEventListener(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, _playListener);
        if (_powerUpListener)
            view->removeEventListener(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED, _powerUpListener);
    }
    _answerListener = _playListener = _powerUpListener = 0;
    // The pause signal is shared, so a listener left behind would go on pausing and replaying this
    // question's song after the state was left.
    if (_pauseListener)
        QuizController::pausedGame().remove(_pauseListener);
    _pauseListener.reset();
}

void QuizStateQuestion::dispose()
{
    removeListeners();
    stopOpponentTimer();
}

void QuizStateQuestion::stopOpponentTimer()
{
    if (opponentAnswerTimer)
        opponentAnswerTimer->stop();
}

void QuizStateQuestion::onPause(bool stop)
{
    if (!currentQuestion)
        return;
    if (stop) {
        currentQuestion->pauseSong();
        stopOpponentTimer();
        return;
    }
    auto song = currentQuestion->getAnswerSong();
    // Only a song with a stored pause position is resumed; -1 means there is none, and then the
    // opponent's timer stays stopped too.
    if (song && song->getPausePosition() != -1) {
        currentQuestion->playSong();
        if (opponentAnswerTimer)
            opponentAnswerTimer->start();
    }
}

void QuizStateQuestion::onSongPlayStarted()
{
    if (!getPresenter()->hasOpponentPlayed() || !currentQuestion)
        return;
    // If the clip reports its start again, the old timer must not run beside the new one.
    stopOpponentTimer();
    // Fires once, after the time the opponent took: a recorded 1000 ms shows the pick one second
    // after the clip starts.
    opponentAnswerTimer = rt::Timer::create(currentQuestion->getOpponentAnswerTime(), 1);
    opponentAnswerTimer->addEventListener(rt::TimerEvent::TIMER, guarded([this] { showOpponentAnswer(); }));
    opponentAnswerTimer->start();
}

void QuizStateQuestion::showOpponentAnswer()
{
    stopOpponentTimer();
    // Set even when the setting hides the pick, so that onQuestionAnswered() doesn't ask for it
    // again.
    isOpponentAnswerShown = true;
    if (SettingsController::getShouldShowOpponentAnswer() && getView())
        getView()->showOpponentAnswer();
}

void QuizStateQuestion::onQuestionAnswered(rt::Event& event)
{
    // The player was faster than the opponent, so the pick is revealed now instead of when the
    // timer fires.
    if (!isOpponentAnswerShown && getPresenter()->hasOpponentPlayed())
        showOpponentAnswer();
    stopOpponentTimer();
    auto* quizEvent = dynamic_cast<QuizStateEvent*>(&event);
    // Must be stored before fire(), because QuizStateAnswer::onEnter reads it. An event of another
    // type leaves it empty, and nothing is scored.
    quizMachine()->answerGiven = quizEvent ? quizEvent->answer : std::nullopt;
    quizMachine()->fire(QuizMachine::TRIGGER_QUESTION_ANSWERED);
}

void QuizStateQuestion::onPowerUpAttempted()
{
    if (hasUsedPowerUp)
        return;
    const int count = powerUpsHeld(game);
    if (game)
        game->logEvent("Remove Answers", rt::Value::object({{"count", count}}));
    if (count < 1)
        showPowerUpPopUp();
    else
        usePowerUp();
}

void QuizStateQuestion::usePowerUp()
{
    // Checked again here because this method can also be called without going through
    // onPowerUpAttempted().
    if (powerUpsHeld(game) < 1) {
        Logger::raiseError(ErrorReport {
            5001, "Error", "[QuizStateQuestion.usePowerUp] Attempting to use a power up when user has none", {}});
        return;
    }
    // Blocks further attempts until the next question is entered.
    hasUsedPowerUp = true;
    if (currentQuestion)
        currentQuestion->setPowerUpUsed();
    if (getView())
        getView()->usePowerUp();
    if (auto* controller = QuizController::instance())
        controller->usePowerUp(std::nullopt, "Remove Answers");
}

void QuizStateQuestion::showPowerUpPopUp()
{
    if (auto* controller = QuizController::instance())
        controller->pauseGame();
    auto screens = game ? game->screenManager() : nullptr;
    if (!screens) {
        // With no screen to show the pop-up, the close handler runs directly, so the game paused
        // above is resumed.
        onPowerUpPopUpClose();
        return;
    }
    screens->showBuyPowerUpsPopUp()->onResult(guarded([this] { onPowerUpPopUpClose(); }));
}

void QuizStateQuestion::onPowerUpPopUpClose()
{
    if (auto* controller = QuizController::instance())
        controller->resumeGame();
    // A power-up bought in the pop-up is used at once, without a second tap; if none was bought,
    // play just goes on.
    if (powerUpsHeld(game) >= 1)
        usePowerUp();
}

} // namespace brimble
