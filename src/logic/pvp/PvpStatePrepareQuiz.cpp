/*
 * Requests the round's quiz, turns the reply into quiz machines and fires the trigger that moves
 * the challenge on. onEnter either waits for the previous results to be sent or issues the request
 * and opens the loading screen. A reply goes through onQuizReceivedSuccess to
 * processQuizDataFromServer, which fills that same screen through _quizScreen and hands it to the
 * machine that runs next. Failed calls and incomplete replies end in handleServerError, which
 * leaves the loading screen for the main one.
 */
#include "logic/pvp/PvpStatePrepareQuiz.h"

#include "async/Failure.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/BBServerRequest.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"

#include <utility>

namespace brimble {

// While results are still being sent this only subscribes and returns: nothing is requested and no
// screen opens until onQuizResultsFinished enters the state again.
void PvpStatePrepareQuiz::onEnter(const rt::Value&)
{
    if (QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent) {
        // Drops a listener left by an earlier entry, so that two entries in a row do not leave two
        // subscriptions behind.
        dispose();
        _resultsSentListener = Listener<>::create(guarded([this] { onQuizResultsFinished(); }));
        QuizController::quizResultsSent().add(_resultsSentListener);
        return;
    }
    const auto& model = getModel();
    rt::Value requestData = model->prepareQuizRequestData();
    std::string requestId = model->getQuizRequestId();
    auto future = BBServerRequest::brimbleCall("quiz/get/", requestData, "GET", requestId, true);
    future->onSuccess(guarded<const rt::Value&>([this](const rt::Value& reply) { onQuizReceivedSuccess(reply); }));
    future->onError(
        guarded<const Failure&>([this](const Failure& failure) { onQuizReceivedError(failure.toString()); }));
    // A known status is looked up only for a plain opponentId request. With bestMatch or profile
    // it stays null, and trackCreatePvpStatusEvent then logs the challenge as a new one.
    std::shared_ptr<PvPStatus> existing;
    if (requestData.hasOwn("opponentId") && !requestData.hasOwn("bestMatch") && !requestData.hasOwn("profile")) {
        if (PvPController* pvp = PvPController::instance())
            existing = pvp->getPvpStatus(requestData.get("opponentId").toString());
    }
    showLoadingScreen();
    trackCreatePvpStatusEvent(requestData, existing);
    if (QuizController* quiz = QuizController::instance())
        quiz->trackStartLoadingQuiz();
}

// Clearing the reference makes a second call do nothing, which onEnter and onQuizResultsFinished
// rely on when they call this without checking.
void PvpStatePrepareQuiz::dispose()
{
    if (_resultsSentListener)
        QuizController::quizResultsSent().remove(_resultsSentListener);
    _resultsSentListener = nullptr;
}

// Runs the whole entry again instead of requesting directly, so the sending flag is read afresh
// and a new send in progress makes the state wait once more.
void PvpStatePrepareQuiz::onQuizResultsFinished()
{
    dispose();
    onEnter(rt::Value::null());
}

// Without a game or screen manager _quizScreen keeps its former value, null at first, which is why
// processQuizDataFromServer tests it before use.
void PvpStatePrepareQuiz::showLoadingScreen()
{
    const auto& model = getModel();
    auto screens = game ? game->screenManager() : nullptr;
    if (!screens)
        return;
    const bool vip = model->pvpStatus && model->pvpStatus->getIsOpponentVip();
    _quizScreen = screens->showQuizLoadingScreen(model->opponentName.value_or(""), model->playlistName.value_or(""),
        model->opponentFbId.value_or(""), model->opponentBrimId.value_or(""), vip,
        game->getUserFacebookId().value_or(""), false, "");
}

// The first key found decides, so the table order is a priority: data holding both opponentFuid
// and opponentEmail gives "facebook". suggestedFriend comes before the table because its value
// matters too: 1 means the install kind, anything else the other. Data with only an opponentId
// gives "".
std::string PvpStatePrepareQuiz::createKind(const rt::Value& data)
{
    if (data.hasOwn("suggestedFriend")) {
        rt::Value v = data.get("suggestedFriend");
        return v.toNumber() == 1 ? "suggestedFriendInstall" : "suggestedFriendNoInstall";
    }
    static const std::pair<const char*, const char*> kinds[] = {{"iOSConnect", "iOSConnect"}, {"profile", "profile"},
        {"bestMatch", "bestMatch"}, {"opponentFuid", "facebook"}, {"suggestedFbFriend", "suggestedFbFriend"},
        {"opponentLogin", "login"}, {"opponentEmail", "email"}, {"random", "random"}};
    for (const auto& [key, kind] : kinds) {
        if (data.hasOwn(key))
            return kind;
    }
    return "";
}

void PvpStatePrepareQuiz::trackCreatePvpStatusEvent(
    const rt::Value& requestData, const std::shared_ptr<PvPStatus>& pvpStatus)
{
    if (!pvpStatus && game)
        game->logEvent("Create PvPStatus", rt::Value::object({{"kind", createKind(requestData)}}));
}

// A call that succeeds can still lack the quiz or the opponentId; such a reply is logged and shown
// to the player as an error.
void PvpStatePrepareQuiz::onQuizReceivedSuccess(const rt::Value& reply)
{
    if (reply.isObject() && reply.hasOwn("quiz") && reply.hasOwn("opponentId")) {
        processQuizDataFromServer(reply);
        if (AdManager* ads = game ? game->adService() : nullptr)
            ads->cacheInterstitialIfNecessary();
        return;
    }
    Logger::error(
        "Error when getting Quiz in PvpStatePrepareQuiz::onQuizReceivedSuccess", "Missing or corrupt server response");
    handleServerError("QUIZ_ERROR_POPUP_TITLE", "TRY_AGAIN_LATER_ERROR_POPUP_BODY");
}

// The model must take in the reply first, because the presenter, the machine and the screen
// updates below all read the currentQuiz it leaves behind.
void PvpStatePrepareQuiz::processQuizDataFromServer(const rt::Value& reply)
{
    const auto& model = getModel();
    model->processQuizDataFromServer(reply);
    auto presenter = std::make_shared<QuizPresenter>(model->currentQuiz, model, false);
    // Stored even when the previous results come first: PvpStateShowPreviousResults later gives
    // this machine its view and starts the round with it.
    getMachine()->currentQuizMachine = std::make_shared<QuizMachine>(presenter);
    const auto& quiz = model->currentQuiz;
    if (_quizScreen) {
        _quizScreen->setPresenter(presenter);
        _quizScreen->updatePvpData(
            model->opponentName, model->playlistName, model->opponentFbId, model->opponentBrimId);
        // Mastery, flag and message are refreshed only when the reply names the opponent;
        // otherwise the screen keeps what updatePvpData gave it.
        if (reply.hasOwn("opponentName")) {
            _quizScreen->updateMasteryLevel(MasteryManager::getMasteryFromXp(quiz->getOpponentMastery()).getLevel(),
                MasteryManager::getMasteryFromXp(quiz->getUserMastery()).getLevel());
            if (quiz->isFlagVisibleDuringLoading())
                _quizScreen->updateFlag(quiz->getFlagName());
            _quizScreen->updateLoadingScreenQuizData(
                quiz->getMessage(), model->pvpStatus->getIsOpponentVip(), model->pvpStatus->getIsOpponentOnline());
        }
    }
    // With no session user the progress counts as an empty list, the same as a user who has
    // nothing saved with this opponent.
    auto user = game && game->session() ? game->session()->getUser() : nullptr;
    rt::Value saved
        = user ? user->getQuizProgressWith(model->pvpStatus->getOpponentId().value_or("")) : rt::Value::newArray();
    const bool noProgress = !saved.isArray() || saved.asArray()->length() == 0;
    // Saved progress with the opponent skips the previous results and goes straight to playing.
    if (model->previousQuiz && noProgress) {
        auto previous = std::make_shared<QuizPresenter>(model->previousQuiz, model, true);
        getMachine()->prevQuizMachine = std::make_shared<QuizMachine>(previous);
        // Replaces the current quiz's presenter set above, since the same screen now has to show
        // the previous quiz.
        if (_quizScreen)
            _quizScreen->setPresenter(previous);
        // The view is set before the trigger fires, because the state that follows activates this
        // machine as it is entered.
        getMachine()->prevQuizMachine->view = _quizScreen;
        getMachine()->fire(PvpMachine::TRIGGER_SHOW_PREVIOUS_RESULTS);
        return;
    }
    getMachine()->currentQuizMachine->view = _quizScreen;
    getMachine()->fire(PvpMachine::TRIGGER_PLAY_QUIZ);
}

// Codes are matched exactly: "PvpDeleted" shows the deleted opponent text, and an unlisted code
// falls through to the try-again-later text. TooManyOpponents is handled apart from the table
// because it also has its own title.
void PvpStatePrepareQuiz::onQuizReceivedError(const std::string& errorCode)
{
    Logger::error("Error when getting Quiz in PvpStatePrepareQuiz::onQuizReceivedError", errorCode);
    static const std::pair<const char*, const char*> bodies[]
        = {{"TooManyTypesToCreateQuiz", "QUIZ_CREATION_ERROR_POPUP_BODY"},
            {"RandomOpponentFailed", "QUIZ_RANDOM_OPPONENT_ERROR_POPUP_BODY"},
            {"PvpDeleted", "QUIZ_DELETED_OPPONENT_ERROR_POPUP_BODY"}, {"NotUserTurn", "QUIZ_TURN_ERROR_POPUP_BODY"},
            {"OpponentTooManyOpponents", "QUIZ_OPPONENT_TOO_MANY_OPPONENTS_POPUP_BODY"},
            {"MissingGenre", "QUIZ_UNKNOWN_OPPONENT_ERROR_POPUP_BODY"},
            {"UnkownOpponent", "QUIZ_UNKNOWN_OPPONENT_ERROR_POPUP_BODY"}};
    if (errorCode == "TooManyOpponents") {
        handleServerError("TOO_MANY_CHALLENGE_POPUP_TITLE", "TOO_MANY_CHALLENGE_POPUP_BODY");
        return;
    }
    for (const auto& [code, body] : bodies) {
        if (errorCode == code) {
            handleServerError("QUIZ_ERROR_POPUP_TITLE", body);
            return;
        }
    }
    handleServerError("QUIZ_ERROR_POPUP_TITLE", "TRY_AGAIN_LATER_ERROR_POPUP_BODY");
}

void PvpStatePrepareQuiz::handleServerError(const std::string& errorTitle, const std::string& errorMessage)
{
    if (!game)
        return;
    game->showMainScreen();
    // Held weakly because the popup's callback may run after the screen manager is gone; it then
    // does nothing.
    std::weak_ptr<IScreenManager> screens = game->screenManager();
    game->showErrorPopup(
        game->getText(errorTitle), game->getText(errorMessage),
        [screens] {
            if (auto s = screens.lock())
                s->removePopup();
        },
        false);
}

} // namespace brimble
