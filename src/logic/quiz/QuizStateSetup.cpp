/*
 * Prepares a quiz before play: it shows the flag and the players' locations where these are
 * enabled, loads the song of each question, and replays saved progress. Loading is tracked by a
 * counter and a future that completes when the last song reports. Meanwhile a repeating timer
 * checks the songs and, after several ticks, asks the player whether to wait or abort. When all
 * songs are in, the machine moves on to the ready state, or straight to the end if no question is
 * left.
 */
#include "logic/quiz/QuizStateSetup.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "media/Song.h"
#include "media/SongPlayerManager.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

#include <string>

namespace brimble {

namespace {
// Ticks of the slow-download timer before the wait-or-abort question.
constexpr int TICKS_BEFORE_POPUP = 6;
} // namespace

QuizStateSetup::~QuizStateSetup()
{
    dropTimer();
}

void QuizStateSetup::onEnter(const rt::Value&)
{
    const auto& quiz = getPresenter()->quizModel();
    if (quiz->isFlagVisibleDuringLoading() && getView())
        getView()->updateFlag(quiz->getFlagName());
    questions = quiz->getQuestions();
    if (GameConstants::showLocationDuringLoading)
        checkForUserLocation();
    prepareQuiz();
    loadAllSongs()->onSuccess(guarded([this] { setupComplete(); }));
}

void QuizStateSetup::checkForUserLocation()
{
    auto opponentId = getPresenter()->opponentBrimId();
    if (!opponentId || opponentId->empty())
        return;
    // Shared by the cached and the fetched path. The fetched user may arrive after this state is
    // gone, hence the guard.
    auto show
        = guarded<const std::shared_ptr<brim::BrimUser>&>([this](const std::shared_ptr<brim::BrimUser>& opponent) {
              auto me = brim::Brim::me();
              auto myProfile = me ? me->profile() : nullptr;
              std::optional<std::string> myLocation = myProfile ? myProfile->location() : std::nullopt;
              // The view gets the player's own location only if the account's showLocation()
              // allows it; otherwise its text is empty.
              bool shown = me && me->account() && me->account()->showLocation();
              std::string userText = shown ? myLocation.value_or("") : std::string();
              auto opponentProfile = opponent ? opponent->profile() : nullptr;
              std::string opponentText = opponentProfile ? opponentProfile->location().value_or("") : std::string();
              getPresenter()->quizModel()->setPlayersLocations(myLocation, opponentText);
              if (GameConstants::showLocationDuringLoading && getView())
                  getView()->showLocation(userText, opponentText);
          });
    auto& users = brim::Brim::userService();
    // A cached user without a profile has no location to show, so it is fetched again.
    if (auto cached = users.getCachedUserById(*opponentId); cached && cached->profile()) {
        show(cached);
        return;
    }
    users.getUser(*opponentId, false)->onSuccess([show](const std::shared_ptr<brim::BrimUser>& user) { show(user); });
}

void QuizStateSetup::prepareQuiz()
{
    auto user = game ? game->getUser() : nullptr;
    if (!user)
        return;
    // Incremented before it is read, so the logged number includes this game.
    user->incrementCountGamesPlayedWithSamePlaylists();
    int count = user->getCountGamesPlayedWithSamePlaylists();
    Logger::info("Number of games played with same playlists: " + std::to_string(count));
}

std::shared_ptr<Future<rt::Value>> QuizStateSetup::loadAllSongs()
{
    songLoadedCount = 0;
    if (!slowDownloadTimer) {
        slowDownloadTimer = rt::Timer::create(RETRY_TIMER, 0);
        slowDownloadTimer->addEventListener(rt::TimerEvent::TIMER, guarded([this] { onSongTimerTick(); }));
    }
    // Brings the tick count back to 0, so a new load gets the full number of ticks before the
    // question.
    slowDownloadTimer->reset();
    slowDownloadTimer->start();
    // The future exists before the first load starts: a clip that already has its player reports
    // at once.
    songLoadFuture = TriggerFuture<rt::Value>::create();
    auto future = songLoadFuture;
    bool vipBoost = getPresenter()->hasVIPBoost();
    for (const auto& question : questions)
        question->loadSong(guarded<rt::Event*>([this](rt::Event* event) { onSongLoaded(event); }), vipBoost, false);
    return future;
}

void QuizStateSetup::onSongLoaded(rt::Event*)
{
    songLoadedCount += 1;
    const auto total = static_cast<std::int32_t>(questions.size());
    // The cast to double keeps the fraction: two of five songs give 0.4, where integer division
    // would give 0.
    if (getView())
        getView()->updateLoadingProgress(songLoadedCount, total ? double(songLoadedCount) / total : 1.0);
    if (songLoadedCount == total) {
        // Dropped before the future completes, so the slow-download question can't appear once
        // loading is done.
        dropTimer();
        if (songLoadFuture)
            songLoadFuture->complete(rt::Value::null());
    }
}

void QuizStateSetup::onSongTimerTick()
{
    // A clip that gave up has taken the player to the main screen already: the slow-download
    // question must not come over whatever runs there.
    for (const auto& question : questions) {
        if (auto song = question ? question->getAnswerSong() : nullptr; song && song->hasGivenUp()) {
            dropTimer();
            return;
        }
    }
    checkSongsDL();
    // The timer is tested again because onSongLoaded() drops it when the last song is in. Ticks 1
    // to 5 only check the songs; the sixth also asks the question.
    if (slowDownloadTimer && slowDownloadTimer->currentCount() >= TICKS_BEFORE_POPUP) {
        slowDownloadTimer->stop();
        showSongDlTakingTooLongPopup();
        // Takes effect if the player chooses to wait: waitForSongsDL() restarts the stopped timer
        // from 0 with this delay.
        slowDownloadTimer->setDelay(ABORT_TIMER_SECOND_TIME);
    }
}

void QuizStateSetup::checkSongsDL()
{
    for (const auto& question : questions)
        question->checkSong();
}

void QuizStateSetup::showSongDlTakingTooLongPopup()
{
    if (!game || !game->screenManager())
        return;
    // The first callback goes with the abort button and the second with the wait button, so
    // callbacks and labels must keep the same order.
    game->screenManager()->showTwoButtonPopup(game->getText("SLOW_DL_POPUP_TITLE"), game->getText("SLOW_DL_POPUP_BODY"),
        guarded([this] { abortSongsDL(); }), guarded([this] { waitForSongsDL(); }), game->getText("ABORT_BTN"),
        game->getText("WAIT_BTN"));
}

void QuizStateSetup::waitForSongsDL()
{
    if (slowDownloadTimer) {
        slowDownloadTimer->reset();
        slowDownloadTimer->start();
    } else {
        // Reached when the timer was dropped while the question stood open, for instance because
        // the last song came in; there is nothing left to wait for.
        Logger::warn("Quiz State Setup", "slowDownloadTimer is null");
    }
}

void QuizStateSetup::abortSongsDL()
{
    // The timer is stopped, not only unhooked: the question must not come back over the main screen.
    dropTimer();
    // The songs are aborted before the machine leaves this state and the cache is purged.
    for (const auto& question : questions)
        question->abortSong();
    quizMachine()->fire(QuizMachine::TRIGGER_LOAD_ERROR);
    SongPlayerManager::purgeSongCache();
    if (game)
        game->showMainScreen();
}

void QuizStateSetup::setupComplete()
{
    if (auto* controller = QuizController::instance())
        controller->trackFinishLoadingQuiz();
    // Must run before the index is tested, since the replay moves it. With all five answers saved
    // the index is 5, and the quiz ends without another question.
    handleQuizResume();
    if (getPresenter()->currentQuestionIndex >= questions.size()) {
        quizMachine()->quizFinished.dispatch();
        quizMachine()->fire(QuizMachine::TRIGGER_QUIZ_COMPLETED);
    } else {
        quizMachine()->fire(QuizMachine::TRIGGER_QUIZ_SETUP_COMPLETE);
    }
}

void QuizStateSetup::handleQuizResume()
{
    auto user = game ? game->getUser() : nullptr;
    const auto& presenter = getPresenter();
    rt::Value saved = user ? user->getQuizProgressWith(presenter->opponentId().value_or("")) : rt::Value::newArray();
    // Set in both cases, because QuizStateReady reads it to choose between resuming and resetting.
    // An empty list, or a value that is no array, means a fresh start.
    presenter->isQuizResuming = saved.isArray() && saved.asArray()->length() > 0;
    if (presenter->isQuizResuming)
        presenter->handleResume(saved);
}

void QuizStateSetup::dispose()
{
    dropTimer();
}

void QuizStateSetup::dropTimer()
{
    if (!slowDownloadTimer)
        return;
    // Letting go of the pointer alone need not end the ticks, so the timer is stopped first. The
    // null left behind tells the other methods that loading is over, and makes repeated calls
    // harmless.
    slowDownloadTimer->stop();
    slowDownloadTimer.reset();
}

} // namespace brimble
