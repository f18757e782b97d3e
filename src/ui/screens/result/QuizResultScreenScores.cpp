/*
 * Takes the result screen from the end of the likes to the weekly score and the next round. Each
 * stage is started by an announcement of the outro's timeline or by its next button, and most
 * methods stop the listener that led to them before they set up the next one. The win and the loss
 * run through separate timeline sections and meet in showWeeklyScore. userHasWon picks the counter
 * that goes up, and the same choice has to hold from the moment the scores are filled in until the
 * counter plays.
 */
#include "ui/screens/result/QuizResultScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/PowerUpCount.h"
#include "core/display/MovieClipUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "logic/vo/ScreenshotData.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "platform/GameCenterManager.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/quiz/LikeAnimationManager.h"
#include "ui/quiz/NewHighScoreNotification.h"
#include "ui/screens/result/QuizResultScreenArt.h"
#include "ui/screens/result/ResultScoreCards.h"

#include <cmath>

// The result screen's end of the review and the outro's figures: the likes, a new high score, the
// coins and the weekly score.
namespace brimble {

using namespace quizresult;

namespace {
// The outro's timeline holds these parts on some of its frames only.
constexpr std::string_view COINS_FRAMES = "the outro shows the coins on frames 3 to 154 only";
constexpr std::string_view SCORE_PANEL_FRAMES = "the outro shows the weekly scores from frame 155 only";
} // namespace

// ---- likes, high score, coins and weekly score ----

void QuizResultScreen::onLikeAnimationDone()
{
    // Tells the manager that the animation has ended before the next stage begins.
    if (likeAnimationManager)
        likeAnimationManager->onFinished();
    if (newHighscore.toBoolean()) {
        auto oldScore = newHighscore.get("oldScore").toUint32();
        auto newScore = newHighscore.get("newScore").toUint32();
        auto notice = NewHighScoreNotification::create(oldScore, newScore);
        // With a new high score the outro waits: it moves to frame 2 only when the notice has left
        // the stage, so the two don't run over each other.
        _heard.listen(
            notice, rt::Event::REMOVED_FROM_STAGE, [this](rt::Event&) { onNewHighScoreNotificationFinished(); });
        addChild(notice);
        if (auto* carousel = CarouselController::instance())
            carousel->forceHighScorePanel();
        play(SoundBundler::SoundHighScore);
        if (auto* gameCenter = GameCenterManager::instance())
            gameCenter->updateHighscore(newScore);
    } else {
        // The listener is in place before the jump, so an announcement made by the jump itself
        // isn't missed.
        _heard.listen(gameOutro, "ACTION_BUTTON_DISPLAYED", [this] { onActionButtonDisplayed(); });
        gameOutro->gotoAndStop(2);
    }
    // Runs in both cases, so the cards learn the outcome without waiting for the high score notice
    // to close.
    scoreCards->onListOver(gameOutro->getMember("userHasWon").toBoolean());
}

void QuizResultScreen::onNewHighScoreNotificationFinished()
{
    // The same two steps as without a high score, only delayed until the notice is gone.
    _heard.listen(gameOutro, "ACTION_BUTTON_DISPLAYED", [this] { onActionButtonDisplayed(); });
    gameOutro->gotoAndStop(2);
}

void QuizResultScreen::onPlayCoinDropSound()
{
    play(SoundBundler::SoundCoinDrop);
    // The sound plays for each coin, but the caption is written with the first one only.
    if (!hasShownCoinsEarnedText)
        showCoinsEarnedText();
}

void QuizResultScreen::showCoinsEarnedText()
{
    // Set before the lookup, so the caption is tried once and later coins don't search for it
    // again.
    hasShownCoinsEarnedText = true;
    if (auto caption = part(gameOutro, "coinsExplanation", COINS_FRAMES))
        TranslationManager::setText(requirePart<rt::TextField>(caption, "textfield"), "EARNED_COINS_LABEL");
}

void QuizResultScreen::onIncrementCoinsAmount()
{
    // The running count lives in the text itself: "41" is read as 41 and written back as 42.
    // Outside the frames that hold the coins there is no field and nothing is counted.
    auto amount = part<rt::TextField>(gameOutro, "coinsAmount.textfield", COINS_FRAMES);
    if (!amount)
        return;
    // A text that is no number reads 0.
    double value = rt::parseInt(amount->text(), 10);
    std::uint32_t coins = std::isnan(value) ? 0u : rt::toUint32(value);
    amount->setText(decimal(static_cast<double>(coins) + 1));
}

void QuizResultScreen::showWeeklyScoreFromWinning()
{
    play(SoundBundler::SoundButtonClick);
    // The next button changes its meaning here. Its old listener goes before showWeeklyScore hangs
    // startNewQuiz on the same button, so one press can't trigger both.
    _heard.stopListening(requirePart(gameOutro, "nextButton"), "click");
    _heard.stopListening(requirePart(gameResult, "songList"), rt::Event::ENTER_FRAME);
    gameOutro->gotoAndPlay("WhenYouWonOut");
    _heard.listen(gameOutro, "EXIT_WIN", [this](rt::Event&) { showWeeklyScore(); });
}

void QuizResultScreen::showWeeklyScoreFromLosing()
{
    play(SoundBundler::SoundButtonClick);
    // The same handover as after a win, but through the timeline's losing section and its own exit
    // event.
    _heard.stopListening(requirePart(gameOutro, "nextButton"), "click");
    _heard.stopListening(requirePart(gameResult, "songList"), rt::Event::ENTER_FRAME);
    gameOutro->gotoAndPlay("WhenYouLostOut");
    _heard.listen(gameOutro, "EXIT_LOST", [this](rt::Event&) { showWeeklyScore(); });
}

void QuizResultScreen::showWeeklyScore()
{
    // Listening first: the jump runs the frame's script, which announces "ENTER_SCORE", at once.
    _heard.listen(requirePart(gameOutro, "nextButton"), "click", [this](rt::Event&) { startNewQuiz(); });
    _heard.listen(gameOutro, "ENTER_SCORE", [this](rt::Event&) { onWeeklyScoreShowed(); });
    gameOutro->gotoAndPlay("WeeklyScore");
}

std::shared_ptr<rt::MovieClip> QuizResultScreen::winnerCounter() const
{
    // Follows the round's winner, not the weekly leader: a player who won the round at 2 to 5
    // still gets the user's counter. Null while the outro is on a frame without the score panel.
    return part<rt::MovieClip>(
        gameOutro, userHasWon ? "scorePanel.userCounter" : "scorePanel.opponentCounter", SCORE_PANEL_FRAMES);
}

void QuizResultScreen::onWeeklyScoreShowed()
{
    // Lets go of the event at once, so the panel is filled a single time even if the frame is
    // announced again.
    _heard.stopListening(gameOutro, "ENTER_SCORE");
    _heard.listen(gameOutro, "UPDATE_COUNTER", [this](rt::Event&) { onWillUpdateCounter(); });
    drawGradient(NEUTRAL_INNER, NEUTRAL_OUTER);
    // The outro announces the scores on the first frame that holds their panel.
    auto panel = requirePart<rt::MovieClip>(gameOutro, "scorePanel");
    {
        auto field = requirePart<rt::TextField>(panel, "opponentName");
        FontManager::setFormatedText(field, quizPresenter ? opt(quizPresenter->opponentName()) : "");
        // Shortened after the text is set, because the name's length is known only then.
        UIUtils::truncate(field);
    }
    TranslationManager::setText(
        requirePart<rt::TextField>(gameOutro, "weeklyScoreTitle.textfield"), "WEEKLY_SCORES_TITLE");
    TranslationManager::setText(requirePart<rt::TextField>(panel, "userName"), "ME");
    ProfilePicture::replace(requirePart(panel, "friendsPicture"), pvpStatus ? opt(pvpStatus->getOpponentBrimId()) : "",
        quizPresenter ? opt(quizPresenter->opponentFacebookId()) : "",
        pvpStatus && pvpStatus->getIsOpponentVip() ? "vip" : "white");
    ProfilePicture::replaceMyPicture(requirePart(panel, "userPicture"));
    const std::int32_t userScore = pvpStatus ? pvpStatus->getUserScore() : 0;
    const std::int32_t opponentScore = pvpStatus ? pvpStatus->getOpponentScore() : 0;
    // Both counters first show the stored scores; for a previous round the winner's is overwritten
    // further down.
    requirePart<rt::TextField>(panel, "opponentCounter.previous.textfield")->setText(decimal(opponentScore));
    requirePart<rt::TextField>(panel, "userCounter.previous.textfield")->setText(decimal(userScore));
    const std::int32_t winnerScore = userHasWon ? userScore : opponentScore;
    auto counter = winnerCounter();
    if (quizPresenter && quizPresenter->isPreviousQuiz()) {
        // Nobody has a point this week, so counting up to 0 would have to begin at -1. Both
        // counters and the separator give way to the new week clip, which stands where the
        // opponent's counter was and stays stopped until UPDATE_COUNTER.
        if (userScore == opponentScore && userScore < 1) {
            auto opponentCounter = requirePart(panel, "opponentCounter");
            requirePart(panel, "userCounter")->setVisible(false);
            opponentCounter->setVisible(false);
            requirePart(panel, "separator")->setVisible(false);
            newWeekReset = SymbolLibrary::instance().createAs<rt::MovieClip>("NewWeekResetScore");
            if (newWeekReset) {
                newWeekReset->setX(opponentCounter->x());
                newWeekReset->setY(opponentCounter->y());
                newWeekReset->stop();
                panel->addChild(newWeekReset);
            }
        } else if (counter) {
            // For a previous round the stored score is taken to include the win: a stored 3 shows
            // 2 and counts to 3.
            requirePart<rt::TextField>(counter, "previous.textfield")->setText(decimal(winnerScore - 1));
            counter->setMember("nextCount", rt::Value(winnerScore));
        }
    } else if (counter) {
        // For the current round the stored score is taken as not yet including it: a stored 3
        // stays on show and counts to 4.
        counter->setMember("nextCount", rt::Value(winnerScore + 1));
    }
    // The panel stays registered for the countdown until startNewQuiz takes it out again.
    ClockUIManager::registerCountdownUI(panel);
    if (pvpStatus)
        pvpStatus->computePriority();
}

void QuizResultScreen::onWillUpdateCounter()
{
    play(SoundBundler::SoundNumChange);
    // One round moves the counter once, so the listener goes with the first announcement.
    _heard.stopListening(gameOutro, "UPDATE_COUNTER");
    // The reset clip replaces the counters, so only one of the two is set going; the counter runs
    // to the nextCount it was given earlier.
    if (newWeekReset)
        newWeekReset->gotoAndPlay(2);
    else if (auto counter = winnerCounter())
        counter->play();
}

void QuizResultScreen::startNewQuiz()
{
    play(SoundBundler::SoundButtonClick);
    // Undoes the registration from onWeeklyScoreShowed before the screen goes; without the panel
    // on this frame the step is skipped.
    if (auto panel = part<rt::MovieClip>(gameOutro, "scorePanel", SCORE_PANEL_FRAMES))
        ClockUIManager::unRegisterCountdownUI(panel);
    _heard.stopListening(requirePart(gameOutro, "nextButton"), "click");
    // Here the event goes out before the cleanup, so the screen has to be held across the
    // dispatch: a listener may drop it, and the cleanup still needs its members.
    auto keep = sharedDisplayObject();
    dispatchExit(CONTINUE_PVP);
    cleanupScreenBeforeDestruction();
}

} // namespace brimble
