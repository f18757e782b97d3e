/*
 * Carries the player from the finished review to the way out of the result screen. The panel's
 * buttons call back into the screen through weak references. A press of next plays the outro if
 * the opponent has played; otherwise it goes on, with or without a request through the social
 * network, to screenAfterPost, which offers the next challenge or leaves for home. The exits that
 * dispatch an event clean the screen up first and hold a strong reference meanwhile, since a
 * listener may let go of the screen.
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
#include "ui/screens/result/ResultActionPanel.h"
#include "ui/screens/result/ResultChallengeRequest.h"
#include "ui/screens/result/ResultOutro.h"
#include "ui/screens/result/ResultSongList.h"

#include <cmath>

// What the result's action panel leads to: the chat, the screenshot, the challenge request and the
// next challenge or home.
namespace brimble {

using namespace quizresult;

// ---- action flow ----

ResultActionPanel& QuizResultScreen::actions()
{
    // The panel is built on the first call and kept, so later callers work on the same buttons.
    // The screen owns the panel and the panel holds these callbacks, so a strong reference inside
    // them would form a cycle that keeps both alive.
    if (!_actions) {
        // Turns a lambda without captures, passed as a plain function pointer, into a callback
        // that does nothing once the screen is gone.
        auto later = [weak = weakSelf(this)](void (*then)(QuizResultScreen&)) {
            return [weak, then] {
                if (auto self = weak.lock())
                    then(*self);
            };
        };
        _actions = ResultActionPanel::create(gameOutro,
            {.next = later([](QuizResultScreen& s) { s.onActionButtonClicked(); }),
                .chat = later([](QuizResultScreen& s) { s.onChatButtonClicked(); }),
                .home = later([](QuizResultScreen& s) { s.onHomeButtonClicked(); }),
                .nextChallenge = later([](QuizResultScreen& s) { s.onNextChallengeClicked(); }),
                .crossPromo = later([](QuizResultScreen& s) { s.onCrossPromoClick(); })});
        gameOutro->addChild(_actions);
    }
    return *_actions;
}

void QuizResultScreen::onActionButtonDisplayed()
{
    // The outro can announce its button while the screen is off the stage; nothing is laid out or
    // listened to then.
    if (!stage())
        return;
    configureScrollingPanes();
    ResultActionPanel::Row row;
    row.chat = isChatEnabled;
    row.firstChallenge = isFirstChallenge;
    // Set for a round whose outcome can be revealed: the previous one, or a current one the
    // opponent has played too. Without a presenter it stays false.
    row.nextOnly = quizPresenter && (quizPresenter->isPreviousQuiz() || quizPresenter->hasOpponentPlayed());
    // Without a status both message fields stay as Row initialises them.
    if (pvpStatus) {
        row.unreadMessages = pvpStatus->getUnreadMessageCount();
        row.chattedBefore = pvpStatus->hasAlreadyChatAgainstOpponent();
    }
    actions().showRow(row);
    // The picture's text compares both scores, so the camera shows only once the opponent has
    // played.
    auto camera = requirePart(gameResult, "songList.cameraButton");
    camera->setVisible(quizPresenter && quizPresenter->hasOpponentPlayed());
    _heard.listen(camera, "click", [this] { onScreenShotButtonClicked(); });
}

void QuizResultScreen::onChatButtonClicked()
{
    play(SoundBundler::SoundButtonClick);
    std::optional<std::string> context;
    // The quiz's creation time goes along only with the first chat opened from this screen, and
    // only for the current round. Once _hasAlreadyClickOnChatButton is set below, or for a
    // previous round, the context stays empty.
    if (quizPresenter && !quizPresenter->isPreviousQuiz() && !_hasAlreadyClickOnChatButton
        && quizPresenter->quizModel())
        context = decimal(quizPresenter->quizModel()->getCreationTime());
    if (auto* chat = ChatController::instance())
        chat->showChat(quizPresenter ? quizPresenter->opponentId().value_or("") : std::string(), context);
    _hasAlreadyClickOnChatButton = true;
    if (auto* game = IGame::instance())
        game->logEvent("Show Chat Screen", rt::Value::object({{"from", "quizResult"}}));
}

void QuizResultScreen::onScreenShotButtonClicked()
{
    // The message, the button row and the camera itself are hidden before the picture is taken, so
    // they don't appear in it. onScreenshotTaken brings them back.
    show(songs ? songs->message() : nullptr, false);
    if (_actions)
        _actions->setRowVisible(false);
    requirePart(gameResult, "songList.cameraButton")->setVisible(false);
    std::weak_ptr<QuizResultScreen> weak = weakSelf(this);
    // The picture comes back through a callback, and the screen may be gone by then; the weak
    // reference turns that case into a no-op.
    UIUtils::takeScreenshot(weak.lock(), [weak](const std::shared_ptr<rt::BitmapData>& shot) {
        if (auto self = weak.lock())
            self->onScreenshotTaken(shot);
    });
}

void QuizResultScreen::onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& screenshot)
{
    const std::uint32_t opp = quizPresenter ? quizPresenter->opponentQuizScore() : 0;
    const std::uint32_t own = quizPresenter ? quizPresenter->userQuizScore() : 0;
    // Won needs strictly more points: 500 to 400 picks the win text for the tweet, while 400 to
    // 400 leaves this false.
    const bool won = opp < own;
    auto* game = IGame::instance();
    const std::string userName = game ? game->getUserName().value_or("") : std::string();
    const std::string opponentName = quizPresenter ? opt(quizPresenter->opponentName()) : std::string();
    std::string description = TranslationManager::getText("SCREENSHOT_QUIZ_RESULT_WIN_DESCRIPTION");
    // One call fills one occurrence, so a translation that uses the same placeholder twice would
    // keep the second as it is.
    description = rt::replaceFirst(description, "{oppName}", opponentName);
    description = rt::replaceFirst(description, "{oppScore}", decimal(opp));
    description = rt::replaceFirst(description, "{playerScore}", decimal(own));
    description = rt::replaceFirst(description, "{playerName}", userName);
    description = rt::replaceFirst(description, "{winnerName}", won ? userName : opponentName);
    // A translation may hold a line break as the two characters backslash and n; they become a
    // real line break here.
    description = UIUtils::replaceAll(description, "\\n", "\n");
    std::string twitter = TranslationManager::getText(
        won ? "SCREENSHOT_QUIZ_RESULT_WIN_TWITTER_TEXT" : "SCREENSHOT_QUIZ_RESULT_LOST_TWITTER_TEXT");
    twitter = rt::replaceFirst(twitter, "{playerScore}", decimal(own));
    twitter = rt::replaceFirst(twitter, "{oppScore}", decimal(opp));
    twitter = rt::replaceFirst(twitter, "{oppName}", opponentName);
    // Written as JSON, so an id holding a quote stays one string.
    rt::Value tags
        = rt::Value::array({rt::Value::object({{"tag_uid", quizPresenter ? opt(quizPresenter->userFbId()) : ""}}),
            rt::Value::object({{"tag_uid", quizPresenter ? opt(quizPresenter->opponentFacebookId()) : ""}})});
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = screenshot;
    data->description = description;
    data->tags = rt::JSON::stringify(tags);
    data->twitterDefaultText = twitter;
    if (auto* screenshots = ScreenshotController::instance())
        screenshots->showScreenshotPublishOptions(data);
    // Undoes the hiding done in onScreenShotButtonClicked. The two lists have to match: a part
    // hidden there and not shown here would stay out of sight after the picture.
    show(songs ? songs->message() : nullptr, true);
    if (_actions)
        _actions->setRowVisible(true);
    requirePart(gameResult, "songList.cameraButton")->setVisible(true);
}

void QuizResultScreen::removeChatBox()
{
    if (!chatBox)
        return;
    // Walks up the parents to learn whether the chat box sits somewhere inside this screen. If it
    // hangs elsewhere, or nowhere, it is left alone and the reference is kept.
    for (auto p = chatBox->parent(); p; p = p->parent())
        if (p.get() == this) {
            UIUtils::removeFromParent(chatBox);
            chatBox.reset();
            return;
        }
}

// withEvent decides only whether the click is heard, so code can take the same path without a
// press. Playback is stopped and its samples are reported before the round's state picks the way
// on.
void QuizResultScreen::onActionButtonClicked(bool withEvent)
{
    if (songs) {
        songs->removeBubbleSpeach();
        songs->pauseSongPlayback();
    }
    if (withEvent)
        play(SoundBundler::SoundButtonClick);
    if (songs)
        songs->stopSongPlayback();
    // The panel folds its buttons away if it was built; without one the outro's own next button is
    // brought into view instead.
    if (_actions)
        _actions->collapse();
    else
        requirePart(gameOutro, "nextButton")->setVisible(true);
    if (auto* quizController = QuizController::instance())
        quizController->trackPlaybackSamples(_playbackEvents);
    if (quizPresenter && quizPresenter->hasOpponentPlayed()) {
        // The review's count is over: from here on the outro has the result.
        _heard.stopListening(requirePart(gameResult, "songList"), rt::Event::ENTER_FRAME);
        outro->play();
        // A revealed round ends here, as the outro takes over. What follows is for a round still
        // waiting for the opponent.
        return;
    }
    // The request needs a login, a status and a status that allows the nudge. If one of them is
    // lacking, the flow goes straight to screenAfterPost, so the player always has a way on.
    auto* game = IGame::instance();
    if (!game || !game->isFacebookLoggedIn()) {
        screenAfterPost();
        Logger::info("Facebook nudge", "user not logged in with fb");
    } else if (!pvpStatus) {
        screenAfterPost();
        Logger::warn("Facebook nudge", "pvp status is null");
    } else if (pvpStatus->nudgeWithFacebook()) {
        sendRequest();
    } else {
        screenAfterPost();
        Logger::warn("Facebook nudge", "cannot nudge with fb");
    }
}

void QuizResultScreen::sendRequest()
{
    // One request object serves repeated sends. It reports its end through a weak reference
    // because the screen owns it, and screenAfterPost then runs as if no request had been made.
    if (!_request)
        _request = ResultChallengeRequest::create(quizPresenter, pvpStatus, weakSelf(this), [weak = weakSelf(this)] {
            if (auto self = weak.lock())
                self->screenAfterPost();
        });
    _request->send();
}

void QuizResultScreen::screenAfterPost()
{
    // Keeps the screen alive to the end of this method, as the exit's listeners may drop the last
    // other reference to it.
    auto keep = sharedDisplayObject();
    if (GameConstants::isTrial) {
        // Clean up as every other exit does, so no listener of the screen outlives it.
        cleanupScreenBeforeDestruction();
        dispatchExit(RETURN_TO_HOME_SCREEN);
        return;
    }
    // Asked before the branch below, so the question comes whether the player is then offered a
    // next challenge or sent home.
    if (GameConstants::facebookAskPublishPermissionsOnFirstChallenge && isFirstChallenge)
        if (auto* session = SessionController::instance())
            session->askFacebookPublishPermissionsIfNecessary("first_challenge");
    auto* game = IGame::instance();
    // A missing game counts as a player who is no beginner: with version 1 and no game the buttons
    // show, with version 1 and a beginner the screen leaves for home.
    if (GameConstants::nextChallengeVersion == 1 && !(game && game->isBeginnerPlayer())) {
        showNextChallengeButtons();
        return;
    }
    cleanupScreenBeforeDestruction();
    dispatchExit(RETURN_TO_HOME_SCREEN);
}

void QuizResultScreen::showNextChallengeButtons()
{
    auto* quizController = QuizController::instance();
    ResultActionPanel::Offer offer;
    offer.pendingChallenges = quizController ? quizController->getPendingChallengeNumber() : 0;
    // The other offers are worked out only when no challenge is pending. With 3 pending, the cross
    // promotion and the new game keep their defaults; with 0, both are asked for.
    if (offer.pendingChallenges == 0) {
        auto* session = SessionController::instance();
        offer.crossPromoGames = session && GameConstants::isFlickoryOut ? session->getFlickoryPendingGames() : 0;
        offer.canCreateGame = quizController && quizController->canShowCreateGameAfterChallenge();
    }
    // False means the panel shows no bar for this offer, so the screen leaves for home rather than
    // strand the player without buttons.
    if (!actions().showNextChallenge(offer)) {
        auto keep = sharedDisplayObject();
        cleanupScreenBeforeDestruction();
        dispatchExit(RETURN_TO_HOME_SCREEN);
        return;
    }
    // The call to actions() above has built the panel, so _actions is set here.
    nextChallengeButtonsContainer = _actions->nextChallengeBar();
}

void QuizResultScreen::onHomeButtonClicked()
{
    // The strong reference has to outlast the dispatch, because removeChatBox still reads the
    // screen's members after it.
    auto keep = sharedDisplayObject();
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    dispatchExit(RETURN_TO_HOME_SCREEN);
    removeChatBox();
}

void QuizResultScreen::onNextChallengeClicked()
{
    // Same order as the way home: hold the screen, clean up, dispatch, then take the chat box off.
    // Only the event differs.
    auto keep = sharedDisplayObject();
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    dispatchExit(GO_TO_NEXT_CHALLENGE);
    removeChatBox();
}

void QuizResultScreen::onCrossPromoClick()
{
    // Leads out to another app and dispatches no exit event.
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    MobileAppsUtil::launchFlickory();
    removeChatBox();
}

} // namespace brimble
