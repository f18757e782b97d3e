/*
 * Runs the current quiz machine and, when it announces the end, posts the answers and moves on to
 * the results without waiting for the server. Cash and genre mastery are updated locally first,
 * and a valid cash count in the reply later replaces the local one. The reply handlers are static
 * and work on the game pointer and copied values, so they do not depend on this state. A shared
 * flag in QuizController marks the post as under way until it succeeds or the retry fails.
 */
#include "logic/pvp/PvpStatePlayQuiz.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/Genre.h"
#include "runtime/json/JSON.h"

#include <cmath>

namespace brimble {

namespace {
std::shared_ptr<User> userOf(IGame* game)
{
    return game && game->session() ? game->session()->getUser() : nullptr;
}
} // namespace

void PvpStatePlayQuiz::onEnter(const rt::Value&)
{
    if (auto user = userOf(game))
        user->incrementGamesSinceValidateEmailPopUp();
    const auto& quizMachine = currentQuizMachine();
    if (!quizMachine)
        return;
    if (quizMachine->view)
        quizMachine->view->setPresenter(quizMachine->getPresenter());
    dispose();
    // The order matters: the view gets its presenter and the listener is attached before activate,
    // so a quiz that finishes during activation is still noticed.
    _finishedListener = Listener<>::create(guarded([this] { onQuizFinished(); }));
    quizMachine->quizFinished.add(_finishedListener);
    quizMachine->activate();
}

void PvpStatePlayQuiz::onExit(const rt::Value&)
{
    dispose();
    if (game)
        game->logEvent("Score",
            rt::Value::object(
                {{"goodAnswers", QuizController::propertiesOfGlobalInterestToBeUsedSparingly->numberCorrectAnswers}}));
}

void PvpStatePlayQuiz::dispose()
{
    // The listener is taken off whichever quiz machine is current now, so this relies on that
    // still being the one onEnter subscribed to.
    if (_finishedListener && currentQuizMachine())
        currentQuizMachine()->quizFinished.remove(_finishedListener);
    _finishedListener = nullptr;
}

void PvpStatePlayQuiz::onQuizFinished()
{
    // Sent before the trigger, so the credit is booked and the sending flag raised by the time the
    // results state is entered.
    sendQuizResult();
    getMachine()->fire(PvpMachine::TRIGGER_GO_TO_POST_PLAY_QUIZ);
}

rt::Value PvpStatePlayQuiz::getQuizResult() const
{
    rt::Value answers = rt::Value::newArray();
    // A null question still adds a null entry, which keeps each answer at the index of its
    // question.
    for (const auto& question : currentQuizMachine()->getPresenter()->quizModel()->getQuestions())
        answers.asArray()->push(question ? question->toUserResult() : rt::Value::null());
    return answers;
}

void PvpStatePlayQuiz::updateUserGenreMastery(const std::optional<std::string>& genreId, std::int32_t quizMasteryXp)
{
    auto user = userOf(game);
    if (!user || !user->getGenres())
        return;
    // The first genre with this id gets the new total; when none matches, nothing changes.
    for (const auto& genre : *user->getGenres()) {
        if (genre && genre->getId() == genreId) {
            genre->setXp(quizMasteryXp);
            return;
        }
    }
}

void PvpStatePlayQuiz::sendQuizResult()
{
    const auto& presenter = currentQuizMachine()->getPresenter();
    const auto& quiz = presenter->quizModel();
    // Cleared once logged, so the same returned challenge is not reported again.
    if (quiz->getLinkType() && !quiz->getLinkType()->empty()) {
        if (game)
            game->logEvent(
                "Suggested friend returned challenge", rt::Value::object({{"linkType", *quiz->getLinkType()}}));
        quiz->clearLinkType();
    }
    if (game)
        game->logEndTimedEvent("Play Quiz");
    rt::Value answers = getQuizResult();
    auto user = userOf(game);
    // Credit is given just when the opponent has already played: 5 against 3 earns 3, while a 4 to
    // 4 tie or a loss earns 1. It is provisional, since onQuizResultSent overwrites it with the
    // server's count.
    if (quiz->hasOpponentPlayed() && user)
        user->setCash(user->cash() + (presenter->userQuizScore() > presenter->opponentQuizScore() ? 3 : 1));
    updateUserGenreMastery(quiz->getPlaylistId(), quiz->getUserMasteryXp());

    const auto& status = getModel()->pvpStatus;
    std::optional<std::string> opponentId = status ? status->getOpponentId() : std::nullopt;
    rt::Value body = rt::Value::object({{"userId", game ? game->getUserId() : std::string()}, {"answers", answers},
        {"opponentId", opponentId ? rt::Value(*opponentId) : rt::Value::null()}});
    if (game && game->getUserFacebookId() && status && status->getOpponentFacebookId())
        body.set("publishOGWin", true);
    // Raised before the call so that it cannot overwrite a reset made by a handler that runs at
    // once. A first failure leaves it up, because the retry is still to come.
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = true;
    if (!game || !game->serverCallManager())
        return;
    IGame* g = game;
    // A copy and not a reference, because the presenter may be gone when the reply arrives.
    auto presenterOpponent = presenter->opponentId();
    game->serverCallManager()->sendQuizResult(
        body, [g, presenterOpponent](const rt::Value& reply) { onQuizResultSent(g, presenterOpponent, reply); },
        [g, body](const rt::Value&) { onQuizResultFail(g, body); });
}

void PvpStatePlayQuiz::onQuizResultSent(
    IGame* game, const std::optional<std::string>& opponentId, const rt::Value& body)
{
    auto user = userOf(game);
    // Undoes what onQuizResultFail stored: once the server has the answers, the saved ones are
    // obsolete.
    if (user)
        user->clearQuizProgressWith(opponentId.value_or(""));
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
    // Dispatched before the reply is parsed, so waiting listeners are released even by an
    // unreadable body. They run before the server's cash and achievements are applied.
    QuizController::quizResultsSent().dispatch();
    rt::Value reply = body;
    if (body.isString()) {
        try {
            reply = rt::JSON::parse(body.toString());
        } catch (const std::exception& e) {
            Logger::error("Wrong Formatted JSON data", e.what());
            reply = rt::Value::null();
        }
    }
    if (reply.isNullish() || (reply.isBoolean() && !reply.toBoolean()))
        return;
    if (AchievementController* achievements = AchievementController::instance())
        achievements->handleAchievementResponse(reply);
    // A count that is not a whole number leaves the local credit.
    rt::Value cash = reply.isObject() ? reply.get("cash") : rt::Value();
    // For example, 120 replaces the local cash, while 12.5 or the text "120" leaves it as it is.
    if (user && cash.isNumber() && cash.toNumber() == std::floor(cash.toNumber()))
        user->setCash(cash.toInt32());
    if (SessionController* session = SessionController::instance())
        session->refreshSession(true);
}

void PvpStatePlayQuiz::onQuizResultFail(IGame* game, const rt::Value& body)
{
    // The answers are kept with the user before the popup opens, so they are there even if the
    // player never retries.
    if (auto user = userOf(game))
        user->setQuizProgressWith(body.get("opponentId").toString(), body.get("answers"));
    auto screens = game ? game->screenManager() : nullptr;
    // Past this check game is known to be non-null, as screens could only come from it.
    if (!screens)
        return;
    screens->showOneButtonPopup(
        game->getText("CONNECTION_ERROR_POPUP_TITLE"), game->getText("SEND_CHALLENGE_FAIL_POPUP_BODY"),
        [game, body] {
            if (!game->serverCallManager())
                return;
            // The body carries JSON null for a missing opponent; this turns it back into an empty
            // optional for the success handler.
            auto opponentId = body.get("opponentId").isString()
                ? std::optional<std::string>(body.get("opponentId").toString())
                : std::nullopt;
            // The same body goes out again, but a failure now leads to onQuizResultFailAgain,
            // which limits the retry to one.
            game->serverCallManager()->sendQuizResult(
                body, [game, opponentId](const rt::Value& reply) { onQuizResultSent(game, opponentId, reply); },
                [game](const rt::Value&) { onQuizResultFailAgain(game); });
        },
        game->getText("RETRY_BTN"), true);
}

void PvpStatePlayQuiz::onQuizResultFailAgain(IGame* game)
{
    // No further attempt follows, so the flag comes down here. The answers stored by the first
    // failure stay with the user.
    QuizController::propertiesOfGlobalInterestToBeUsedSparingly->areQuizResultsBeingSent = false;
    if (game)
        game->showErrorPopup(
            game->getText("CONNECTION_ERROR_POPUP_TITLE"), game->getText("CHECK_NETWORK_ERROR_POPUP_BODY"),
            [game] { game->showMainScreen(); }, false);
}

} // namespace brimble
