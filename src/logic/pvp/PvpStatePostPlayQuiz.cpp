/*
 * Waits on the results screen for the player's choice, then continues the challenge, goes to the
 * next one or returns home. The last two normally pass through an interstitial: a Pre method
 * subscribes to the shared closed signal and requests it, and the matching Post method runs on the
 * signal, navigates and fires the finished trigger. Two listeners are therefore in play, one on
 * the current quiz machine and one on QuizController's static signal.
 */
#include "logic/pvp/PvpStatePostPlayQuiz.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateShowResults.h"

namespace brimble {

namespace {
// Without a controller the closed signal is dispatched right here, so the flow does not stall. The
// continuation may thus run inside this call, and callers must attach their listener first.
void showInterstitial()
{
    if (InterstitialController* interstitials = InterstitialController::instance())
        interstitials->showInterstitial();
    else
        QuizController::userHasClosedInterstitial().dispatch();
}
} // namespace

void PvpStatePostPlayQuiz::onEnter(const rt::Value&)
{
    dispose();
    if (!currentQuizMachine())
        return;
    _leaveListener
        = Listener<std::string>::create(guarded<std::string>([this](std::string type) { onLeaveQuizResults(type); }));
    currentQuizMachine()->leaveQuizResults.add(_leaveListener);
}

void PvpStatePostPlayQuiz::onExit(const rt::Value&)
{
    // Just the results listener goes on exit; a pending interstitial wait survives it and ends in
    // dispose or when its Post method runs.
    if (_leaveListener && currentQuizMachine())
        currentQuizMachine()->leaveQuizResults.remove(_leaveListener);
    _leaveListener = nullptr;
}

void PvpStatePostPlayQuiz::dispose()
{
    onExit(rt::Value::null());
    stopWaitingForInterstitial();
}

void PvpStatePostPlayQuiz::stopWaitingForInterstitial()
{
    if (_interstitialListener)
        QuizController::userHasClosedInterstitial().remove(_interstitialListener);
    _interstitialListener = nullptr;
}

void PvpStatePostPlayQuiz::onLeaveQuizResults(const std::string& type)
{
    // An unknown type is ignored, and so is a request to continue while the round is neither
    // completed nor the user's second turn.
    if (type == QuizStateShowResults::GO_TO_NEXT_CHALLENGE) {
        goToNextChallengePreInterstitial();
    } else if (type == QuizStateShowResults::RETURN_TO_HOME_SCREEN) {
        goToHomeScreenPreInterstitial();
    } else if (type == QuizStateShowResults::CONTINUE_PVP) {
        const auto& quiz = currentQuizMachine()->getPresenter()->quizModel();
        // A completed round goes on with the challenge's next round too: the player chooses its
        // playlist, as after a second turn.
        if (quiz->isQuizCompleted() || quiz->getIsUserSecondTurn())
            getMachine()->fire(PvpMachine::TRIGGER_PICK_A_PLAYLIST);
    }
}

void PvpStatePostPlayQuiz::goToNextChallengePreInterstitial()
{
    // Drops a wait left by an earlier choice, so one closed interstitial cannot trigger two
    // continuations.
    stopWaitingForInterstitial();
    _interstitialListener = Listener<>::create(guarded([this] { goToNextChallengePostInterstitial(); }));
    QuizController::userHasClosedInterstitial().add(_interstitialListener);
    showInterstitial();
}

void PvpStatePostPlayQuiz::goToNextChallengePostInterstitial()
{
    // The signal is shared by the whole game; unsubscribing first keeps a later, unrelated
    // interstitial from running this step again.
    stopWaitingForInterstitial();
    QuizController* quiz = QuizController::instance();
    if (!quiz)
        return;
    // With one or more challenges pending the next is played, or the main screen shown if none
    // with an opponent id is found. With 0 pending, a new game is offered: 3 remaining games
    // become 2, and the creation screen opens after the main screen.
    if (quiz->getPendingChallengeNumber() >= 1) {
        const auto& status = getModel()->pvpStatus;
        auto next = quiz->getNextPvpChallenge(status ? status->getOpponentId() : std::nullopt, true);
        if (next && next->getOpponentId())
            quiz->playChallengeWithBrimbleId(*next->getOpponentId());
        else if (game)
            game->showMainScreen();
    } else {
        quiz->remainingGamesUserCanCreate -= 1;
        if (game)
            game->showMainScreen();
        if (PvPController* pvp = PvPController::instance()) {
            pvp->isCreateGameWithBestMatch = GameConstants::randomVersion == 1;
            pvp->showCreateGameScreen();
        }
    }
    // Fired even when another challenge was just started; PvpStateFinished compares machines so
    // that it does not switch off the new game.
    getMachine()->fire(PvpMachine::TRIGGER_FINISHED);
}

void PvpStatePostPlayQuiz::goToHomeScreenPreInterstitial()
{
    auto user = game && game->session() ? game->session()->getUser() : nullptr;
    // A first-time player skips the interstitial and sees the main screen at once.
    if (user && user->isFirstTimePlaying) {
        if (game)
            game->showMainScreen();
    } else {
        stopWaitingForInterstitial();
        _interstitialListener = Listener<>::create(guarded([this] { goToHomeScreenPostInterstitial(); }));
        QuizController::userHasClosedInterstitial().add(_interstitialListener);
        showInterstitial();
    }
    // Runs for both branches and does not wait for the interstitial to close.
    if (ShopController::getPlaylistToTry())
        ShopController::playlistToTry = nullptr;
}

void PvpStatePostPlayQuiz::goToHomeScreenPostInterstitial()
{
    stopWaitingForInterstitial();
    if (game)
        game->showMainScreen();
    getMachine()->fire(PvpMachine::TRIGGER_FINISHED);
}

} // namespace brimble
