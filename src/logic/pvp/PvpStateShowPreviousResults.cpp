/*
 * Activates the previous round's quiz machine and waits for its leaveQuizResults signal. Once the
 * player leaves, onQuizFinished opens a new loading screen, fills it from the current quiz,
 * attaches it to the current machine and fires the play trigger. Both machines must already be in
 * place when the state is entered.
 */
#include "logic/pvp/PvpStateShowPreviousResults.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizStateShowResults.h"

namespace brimble {

void PvpStateShowPreviousResults::onEnter(const rt::Value&)
{
    const auto& previous = prevQuizMachine();
    if (!previous)
        return;
    previous->activate();
    _listener = Listener<std::string>::create(guarded<std::string>([this](std::string type) { onQuizFinished(type); }));
    previous->leaveQuizResults.addOnce(_listener);
}

// After onQuizFinished the listener is already null, so there is nothing left to remove.
void PvpStateShowPreviousResults::dispose()
{
    if (_listener && prevQuizMachine())
        prevQuizMachine()->leaveQuizResults.remove(_listener);
    _listener = nullptr;
}

void PvpStateShowPreviousResults::onQuizFinished(const std::string& quizFinishType)
{
    _listener = nullptr;
    // An unexpected leave type is only logged; the new round starts all the same.
    if (quizFinishType != QuizStateShowResults::CONTINUE_PVP)
        Logger::error("PvPStateMachine Error - Unexpected finish to Quiz Results - " + quizFinishType);
    const auto& model = getModel();
    const auto& quiz = model->currentQuiz;
    auto screens = game ? game->screenManager() : nullptr;
    // If one of these is absent no trigger fires and the challenge stays in this state.
    if (!quiz || !screens || !currentQuizMachine())
        return;
    const bool vip = model->pvpStatus && model->pvpStatus->getIsOpponentVip();
    auto view = screens->showQuizLoadingScreen(model->opponentName.value_or(""), quiz->getPlaylistName().value_or(""),
        model->opponentFbId.value_or(""), model->opponentBrimId.value_or(""), vip,
        game->getUserFacebookId().value_or(""));
    if (view) {
        view->updateMasteryLevel(MasteryManager::getMasteryFromXp(quiz->getOpponentMastery()).getLevel(),
            MasteryManager::getMasteryFromXp(quiz->getUserMastery()).getLevel());
        if (quiz->isFlagVisibleDuringLoading())
            view->updateFlag(quiz->getFlagName());
        view->updateLoadingScreenQuizData(
            quiz->getMessage(), vip, model->pvpStatus && model->pvpStatus->getIsOpponentOnline());
    }
    // The machine needs its view before the trigger starts the round; the view may be null if no
    // screen was opened.
    currentQuizMachine()->view = view;
    getMachine()->fire(PvpMachine::TRIGGER_PLAY_QUIZ);
}

} // namespace brimble
