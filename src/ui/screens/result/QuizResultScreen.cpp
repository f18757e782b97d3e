/*
 * Shows the outcome of a quiz and leads it from the song rows and counting scores through the
 * likes and a possible high score notice to the outro. The first arrival builds the art and the
 * helper objects; a later one looks the likes up again. onEnterFrame waits for rows and scores,
 * then starts the like animation or skips it, and both ways lead to onLikeAnimationDone. The
 * helpers' hooks hold the screen weakly and so do not keep it alive. Cleanup sets _cleanedUp and
 * drops likeAnimationManager, and later steps test these because calls can still arrive.
 */
#include "ui/screens/result/QuizResultScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/PowerUpCount.h"
#include "core/display/MovieClipUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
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
#include "runtime/display/KeyboardEvent.h"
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
#include "ui/screens/result/ResultChallengeRequest.h"
#include "ui/screens/result/ResultOutro.h"
#include "ui/screens/result/ResultScoreCards.h"
#include "ui/screens/result/ResultSongList.h"

#include <cmath>

namespace brimble {

using namespace quizresult;

std::shared_ptr<QuizResultScreen> QuizResultScreen::create(const std::shared_ptr<QuizPresenter>& quizPresenter,
    const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz)
{
    return std::shared_ptr<QuizResultScreen>(
        new QuizResultScreen(quizPresenter, newHighscore, isChatFiltered, isFirstChallenge, isResumedQuiz));
}

// The presenter may be null: classInfo and registerScreen build screens that way, so nothing here
// may dereference it.
QuizResultScreen::QuizResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter, const rt::Value& newHighscore,
    bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz)
    : quizPresenter(quizPresenter)
    , newHighscore(newHighscore)
    , isChatEnabled(GameConstants::isChatActivated && !isChatFiltered)
    , isFirstChallenge(isFirstChallenge)
    , isResumedQuiz(isResumedQuiz)
{
    // The pairing is taken once, here, and handed on to the score cards, the song list and the
    // outro. One that becomes active later does not reach them.
    if (auto* pvp = PvPController::instance())
        pvpStatus = pvp->getActivePvpStatus();
}

QuizResultScreen::~QuizResultScreen() = default;

const rt::ClassInfo& QuizResultScreen::classInfo() const
{
    // A static local is initialised on the first call only, so the class is declared once however
    // many screens ask for it.
    static const rt::ClassInfo& info = declareScreenClass("ui.quiz::QuizResultScreen", nullptr,
        [] { return std::static_pointer_cast<rt::Sprite>(create(nullptr, rt::Value::null(), false, false)); });
    return info;
}

void QuizResultScreen::registerScreen(ScreenRegistry& registry)
{
    // classInfo is a member function, so a screen is built just to call it and then dropped. This
    // declares the class at registration, before a real result is shown.
    create(nullptr, rt::Value::null(), false, false)->classInfo();
    registry.QuizResultScreen.factory
        = [](const std::shared_ptr<QuizPresenter>& presenter, const rt::Value& highscore, bool isChatFiltered,
              bool isFirstChallenge, bool isResumedQuiz) -> std::shared_ptr<rt::Sprite> {
        return create(presenter, highscore, isChatFiltered, isFirstChallenge, isResumedQuiz);
    };
}

// Leaving is announced as an event of the given type; this method does not take the screen off the
// stage.
void QuizResultScreen::dispatchExit(std::string_view type)
{
    dispatchEvent(std::make_shared<rt::Event>(type));
}

// ---- stage and review ----

void QuizResultScreen::addedToStage()
{
    auto* gameCenter = GameCenterManager::instance();
    if (gameCenter && gameCenter->activated && InterstitialManager::instance()) {
        const rt::Value& history = InterstitialManager::instance()->getHistory();
        rt::Value counted = history.isObject() ? history.get("count") : rt::Value();
        // Progress is sent on when the count is a multiple of five: 5 and 10 pass, while 7 leaves
        // a remainder of 2. A count of 0 would also give a remainder of 0, so toBoolean keeps it
        // out.
        if (counted.toBoolean() && std::fmod(counted.toNumber(), 5) == 0 && AchievementController::instance())
            AchievementController::instance()->getAchievementsProgress([](const rt::Value& achievements) {
                // The instance is asked for again because the progress may arrive later, when the
                // pointer taken above need no longer hold.
                if (auto* center = GameCenterManager::instance())
                    center->updateAchievements(achievements);
            });
    }
    background = rt::Shape::create();
    drawGradient(NEUTRAL_INNER, NEUTRAL_OUTER);
    // Index 0 keeps the gradient beneath everything that is added afterwards.
    addChildAt(background, 0);

    auto& library = SymbolLibrary::instance();
    gameOutro = library.createAs<rt::MovieClip>("GameOutro");
    gameOutro->setScaleX(UIUtils::scaleRatio);
    gameOutro->setScaleY(UIUtils::scaleRatio);
    // The outro's origin sits at the centre of the stage. The result inside it inherits this
    // offset and the scale, and configureScrollingPanes has to make up for both when it moves the
    // result out.
    gameOutro->setX(UIUtils::stageWidth * 0.5);
    gameOutro->setY(UIUtils::stageHeight * 0.5);
    gameResult = library.createAs<rt::MovieClip>("GameResult");
    // The outro is built on its first frame, where it holds the place of the result.
    requirePart<rt::MovieClip>(gameOutro, "gameResult")->addChild(gameResult);
    requirePart(gameResult, "songList.cameraButton")->setVisible(false);
    // The weak hold matters because the screen owns the manager: a strong one in its callback
    // would form a cycle, and neither would be freed.
    likeAnimationManager = std::make_shared<LikeAnimationManager>(gameResult, quizPresenter, [weak = weakSelf(this)] {
        if (auto self = weak.lock())
            self->onLikeAnimationDone();
    });
    // Made before the song list, whose scored hook passes points on to these cards.
    scoreCards = ResultScoreCards::create(quizPresenter, pvpStatus, gameResult);
    gameResult->addChild(scoreCards);
    std::weak_ptr<QuizResultScreen> weak = weakSelf(this);
    songs = ResultSongList::create(quizPresenter, pvpStatus, gameResult, gameOutro, isChatEnabled,
        {.scored =
                [weak](std::int32_t user, std::int32_t opponent) {
                    if (auto self = weak.lock())
                        self->scoreCards->addToCount(user, opponent);
                },
            .likesDone =
                [weak] {
                    auto self = weak.lock();
                    // Once cleanup has dropped the manager, the likes count as not done, and so
                    // they do when the screen itself is gone.
                    return self && self->likeAnimationManager && self->likeAnimationManager->isAnimationFinished();
                }});
    gameResult->addChild(songs);
    if (auto* game = IGame::instance())
        game->logStartTimedEvent("Opened Quiz Result Screen");
    addChild(gameOutro);
    // Comes last because it uses the result, the score cards and the song list made above.
    gameOutroAddedToStage();
}

// The first stay builds the screen; a return to the stage looks the likes up again. A screen
// cleaned up for its end heeds the stage no more.
void QuizResultScreen::onArrive()
{
    if (_cleanedUp)
        return;
    // The art has no back button, but the phone's back key leaves the result as the home button
    // does; held for each stay, since a chat opened over the result takes the key for its own.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onBackKey(); });
    if (_builtOnce) {
        gameOutroAddedToStage();
        return;
    }
    // Set before the build, so that an arrival during it cannot start a second one.
    _builtOnce = true;
    addedToStage();
}

void QuizResultScreen::onBackKey()
{
    // An exit under way, or a challenge request waiting for its dialog's answer, has its own end.
    if (_cleanedUp || (_request && _request->waiting()))
        return;
    onHomeButtonClicked();
}

void QuizResultScreen::gameOutroAddedToStage()
{
    auto* game = IGame::instance();
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    // Drops the answer of an earlier stay, so that onEnterFrame cannot play likes that are out of
    // date.
    _likedSongs.reset();
    if (game && quiz) {
        rt::Value ids = rt::Value::newArray();
        // Collects the like ids of the quiz's songs, leaving out null entries. Without a quiz
        // controller the list stays empty, and the lookup is still sent.
        if (auto* quizController = QuizController::instance())
            for (const auto& song : quizController->getSongsForCurrentQuiz(*quiz))
                if (song)
                    ids.asArray()->push(rt::Value(song->getBackEndLikeId()));
        game->isLiked(ids, game->getUserId());
    }
    // On a return the rows, cards and outro already exist, and going on would build them twice.
    // The answer goes to the callback that sets the likes at once instead of playing them in.
    if (isGameOutroInit) {
        if (game)
            game->isLikedDataReady([weak = weakSelf(this)](const std::shared_ptr<IsLikedSearchResults>& v) {
                if (auto self = weak.lock())
                    self->onLikedDataReturnCallback(v);
            });
        return;
    }
    isGameOutroInit = true;
    if (game)
        game->isLikedDataReady([weak = weakSelf(this)](const std::shared_ptr<IsLikedSearchResults>& v) {
            if (auto self = weak.lock())
                self->onLikedDataCallback(v);
        });
    auto songList = requirePart<rt::MovieClip>(gameResult, "songList");
    // Drives the reveal frame by frame until onEnterFrame removes this listener itself.
    _heard.listen(songList, rt::Event::ENTER_FRAME, [this](rt::Event&) { onEnterFrame(); });
    // Without a presenter the opponent counts as not having played, and the cards show the waiting
    // state.
    const bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
    if (!opponentPlayed)
        scoreCards->showWaiting();
    songs->findConcerts();
    songs->build();
    scoreCards->fill(requirePart<rt::MovieClip>(gameResult, "friendsPanel"),
        requirePart<rt::MovieClip>(gameResult, "userPanel"), false);
    std::weak_ptr<QuizResultScreen> weak = weakSelf(this);
    outro = std::make_shared<ResultOutro>(gameOutro, gameResult, quizPresenter, pvpStatus, scoreCards,
        ResultOutro::Hooks {.paint =
                                [weak](std::uint32_t inner, std::uint32_t outer) {
                                    if (auto self = weak.lock())
                                        self->drawGradient(inner, outer);
                                },
            .done =
                [weak] {
                    // The lock is a strong hold that lasts through both calls, so the screen
                    // survives the cleanup even if a listener lets go of it during the exit event.
                    if (auto self = weak.lock()) {
                        self->dispatchExit(CONTINUE_PVP);
                        self->cleanupScreenBeforeDestruction();
                    }
                }});
}

void QuizResultScreen::onEnterFrame()
{
    songs->setupCurrentAnswerIfNeeded();
    scoreCards->countUp();
    auto songList = requirePart<rt::MovieClip>(gameResult, "songList");
    // All three must hold: five rows in, the scores counted to their end, and the song list past
    // its frame limit. Whichever is slowest decides, so the likes never start over a list that is
    // still moving.
    if (songs->rowsIn() == 5 && scoreCards->counted() && songList->currentFrame() > MAX_FRAMES_FOR_SONG_LIST) {
        // Stopping first makes the hand-over below happen once; otherwise the next frame would
        // meet the same conditions and start it again.
        _heard.stopListening(songList, rt::Event::ENTER_FRAME);
        if (!likeAnimationManager)
            return; // cleaned up: the screen is leaving
        // A null answer counts the same as one that has not come. In that case the animation is
        // passed over and its end is run by hand, so that the screen does not wait for the lookup.
        if (_likedSongs) {
            likeAnimationManager->playLikeAnimation(_likedSongs);
        } else {
            likeAnimationManager->hasPassedLikeAnimation();
            onLikeAnimationDone();
        }
    }
}

// ---- likes of the songs and the review's end ----

void QuizResultScreen::onLikeAnimationDone()
{
    // Reached from the manager's callback or straight from onEnterFrame when there are no likes to
    // play.
    if (likeAnimationManager)
        likeAnimationManager->onFinished();
    // A new high score puts its notice in between: the outro's second frame then waits until the
    // notice has left the stage. Without one, the outro moves on at once.
    if (newHighscore.toBoolean()) {
        auto oldScore = newHighscore.get("oldScore").toUint32();
        auto newScore = newHighscore.get("newScore").toUint32();
        auto notice = NewHighScoreNotification::create(oldScore, newScore);
        _heard.listen(
            notice, rt::Event::REMOVED_FROM_STAGE, [this](rt::Event&) { onNewHighScoreNotificationFinished(); });
        addChild(notice);
        if (auto* carousel = CarouselController::instance())
            carousel->forceHighScorePanel();
        play(SoundBundler::SoundHighScore);
        if (auto* gameCenter = GameCenterManager::instance())
            gameCenter->updateHighscore(newScore);
    } else {
        // The listener is added before the outro moves to frame 2, so that it is in place should
        // the move itself raise the event.
        _heard.listen(gameOutro, "ACTION_BUTTON_DISPLAYED", [this] { onActionButtonDisplayed(); });
        gameOutro->gotoAndStop(2);
    }
    // Runs on both paths, and with a high score it does so while the notice is still up, not after
    // it.
    scoreCards->onListOver(gameOutro->getMember("userHasWon").toBoolean());
}

void QuizResultScreen::onNewHighScoreNotificationFinished()
{
    _heard.listen(gameOutro, "ACTION_BUTTON_DISPLAYED", [this] { onActionButtonDisplayed(); });
    gameOutro->gotoAndStop(2);
}

void QuizResultScreen::onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    // The answer is kept in any case. If it comes before the manager is ready, onEnterFrame finds
    // it here and plays it once the list is in.
    _likedSongs = value;
    // The answer may come before the screen is built.
    if (gameResult && likeAnimationManager && likeAnimationManager->isReady())
        likeAnimationManager->playLikeAnimation(_likedSongs);
}

// Used when the screen returns to the stage: the reveal has been set up before, so the likes are
// put in place without their animation.
void QuizResultScreen::onLikedDataReturnCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    _likedSongs = value;
    if (gameResult && likeAnimationManager)
        likeAnimationManager->setLikeAnimsInstantly(_likedSongs);
}

void QuizResultScreen::configureScrollingPanes()
{
    auto panes = rt::Sprite::create();
    panes->setName(std::string(SCROLLING_PANES_PARENT_NAME));
    panes->setScaleX(UIUtils::scaleRatio);
    panes->setScaleY(UIUtils::scaleRatio);
    panes->addChild(gameResult);
    // The result leaves the outro, which stood at the stage's centre, for a parent at the origin,
    // so half the stage is added. The division undoes the parent's scale: with a stage 640 wide
    // and a scale of 2, 640 * 0.5 / 2 = 160 is added, which shows as 320 on the stage, its middle.
    gameResult->setX(gameResult->x() + UIUtils::stageWidth * 0.5 / UIUtils::scaleRatio);
    gameResult->setY(gameResult->y() + UIUtils::stageHeight * 0.5 / UIUtils::scaleRatio);
    songs->showPlayButtons();
    MovieClipUtil::stopRecursively(gameResult.get());
    addChild(panes);
}

void QuizResultScreen::drawGradient(std::uint32_t inner, std::uint32_t outer)
{
    // There is no background until addedToStage has made it, and a call before that does nothing.
    if (!background)
        return;
    rt::Matrix box;
    // The gradient box covers the whole stage, unrotated and without offset, so the inner colour
    // lies at the centre. The ratios 0 and 255 spread the change to the outer colour over the full
    // radius.
    box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
    auto& g = background->graphics();
    g.beginGradientFill("radial", {inner, outer}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    g.drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    g.endFill();
    background->setCacheAsBitmap(true);
}

void QuizResultScreen::cleanupScreenBeforeDestruction()
{
    // Set first, so that an arrival or a back key coming from here on is turned away.
    _cleanedUp = true;
    // Disposing stops the manager itself; the reset gives the other methods a null to test, by
    // which they see that the screen is leaving.
    if (likeAnimationManager) {
        likeAnimationManager->dispose();
        likeAnimationManager.reset();
    }
    removeChatBox();
    // The song list exists only after a first arrival, so a screen that never reached the stage
    // can be cleaned up too.
    if (songs)
        songs->cleanup();
}

} // namespace brimble
