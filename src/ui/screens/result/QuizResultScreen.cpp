#include "ui/screens/result/QuizResultScreen.h"

#include "core/display/MovieClipUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/PowerUpCount.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/ScreenshotData.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "music/IsLikedSearchResults.h"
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
#include "core/translations/FontManager.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "logic/interstitials/InterstitialManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/quiz/ArtChild.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/quiz/LikeAnimationManager.h"
#include "ui/quiz/NewHighScoreNotification.h"

#include <cmath>

namespace brimble {

namespace {

void play(std::string_view sound)
{
    if (auto* sounds = SoundManager::instance())
        sounds->play(sound);
}

template <typename T = rt::DisplayObject>
std::shared_ptr<T> at(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return ArtChild::at<T>(from, path);
}

std::shared_ptr<rt::TextField> field(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return ArtChild::at<rt::TextField>(from, path);
}

void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible)
{
    if (object)
        object->setVisible(visible);
}

std::string decimal(double n) { return rt::numberToString(n); }


std::string className(const rt::Value& v)
{
    if (v.isArray())
        return "Array";
    if (v.isObject())
        return "Object";
    if (v.isString())
        return "String";
    if (v.isNumber())
        return "Number";
    if (v.isBoolean())
        return "Boolean";
    return "Object";
}

std::string opt(const std::optional<std::string>& v) { return v.value_or(std::string()); }

constexpr std::uint32_t NEUTRAL_INNER = 0xE9F1F5, NEUTRAL_OUTER = 0xDBE8EE;
constexpr std::uint32_t WON_INNER = 0xFFD648, WON_OUTER = 0xF89D1C;
constexpr std::uint32_t LOST_INNER = 0xC8C8C8, LOST_OUTER = 0x979797;
// The timer's own answer to a challenge request that was never answered.
const rt::Value TIMED_OUT = rt::Value("flash.events::TimerEvent");

} // namespace

template <typename F>
auto QuizResultScreen::guarded(F f)
{
    auto weak = weakSelf();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, args...);
    };
}

std::shared_ptr<QuizResultScreen> QuizResultScreen::create(const std::shared_ptr<QuizPresenter>& quizPresenter,
    const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz)
{
    std::shared_ptr<QuizResultScreen> screen(
        new QuizResultScreen(quizPresenter, newHighscore, isChatFiltered, isFirstChallenge, isResumedQuiz));
    screen->listen(screen, rt::Event::ADDED_TO_STAGE, [w = screen->weakSelf()](rt::Event&) {
        if (auto self = w.lock())
            self->addedToStage();
    });
    return screen;
}

QuizResultScreen::QuizResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter, const rt::Value& newHighscore,
    bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz)
    : quizPresenter(quizPresenter)
    , newHighscore(newHighscore)
    , isChatEnabled(GameConstants::isChatActivated && !isChatFiltered)
    , isFirstChallenge(isFirstChallenge)
    , isResumedQuiz(isResumedQuiz)
{
    if (auto* pvp = PvPController::instance())
        pvpStatus = pvp->getActivePvpStatus();
}

QuizResultScreen::~QuizResultScreen()
{
    if (postCallbackTimerOut)
        postCallbackTimerOut->stop();
}

const rt::ClassInfo& QuizResultScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass("ui.quiz::QuizResultScreen", [] {
        return std::static_pointer_cast<rt::Sprite>(create(nullptr, rt::Value::null(), false, false));
    });
    return info;
}

void QuizResultScreen::registerScreen(ScreenRegistry& registry)
{
    create(nullptr, rt::Value::null(), false, false)->classInfo();
    registry.QuizResultScreen.factory = [](const std::shared_ptr<QuizPresenter>& presenter, const rt::Value& highscore,
                                            bool isChatFiltered, bool isFirstChallenge,
                                            bool isResumedQuiz) -> std::shared_ptr<rt::Sprite> {
        return create(presenter, highscore, isChatFiltered, isFirstChallenge, isResumedQuiz);
    };
}

std::weak_ptr<QuizResultScreen> QuizResultScreen::weakSelf() const
{
    return std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
}

std::uint64_t QuizResultScreen::listen(
    const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event, std::function<void(rt::Event&)> f)
{
    if (!target)
        return 0;
    std::weak_ptr<int> alive = _alive;
    auto id = target->addEventListener(event, alive, [f](rt::Event& e) { f(e); });
    _listening.push_back({target, std::string(event), id});
    return id;
}

void QuizResultScreen::unlisten(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event)
{
    for (auto it = _listening.begin(); it != _listening.end();) {
        auto held = it->target.lock();
        if (!held || (held == target && it->event == event)) {
            if (held)
                held->removeEventListener(it->event, it->id);
            it = _listening.erase(it);
        } else
            ++it;
    }
}

void QuizResultScreen::safe(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event, std::function<void()> f)
{
    if (!target)
        return;
    std::weak_ptr<int> alive = _alive;
    addEventListenerSafe(target, event, [alive, f](rt::Event&) {
        if (!alive.expired())
            f();
    });
}

void QuizResultScreen::dispatchExit(std::string_view type) { dispatchEvent(std::make_shared<rt::Event>(type)); }

std::shared_ptr<rt::MovieClip> QuizResultScreen::songRow(int index) const
{
    return at<rt::MovieClip>(gameResult, "songList.song" + std::to_string(index));
}

// ---- stage and review ----

void QuizResultScreen::addedToStage()
{
    auto* gameCenter = GameCenterManager::instance();
    if (gameCenter && gameCenter->activated && InterstitialManager::instance()) {
        const rt::Value& history = InterstitialManager::instance()->getHistory();
        rt::Value counted = history.isObject() ? history.get("count") : rt::Value();
        if (counted.toBoolean() && std::fmod(counted.toNumber(), 5) == 0 && AchievementController::instance())
            AchievementController::instance()->getAchievementsProgress([](const rt::Value& achievements) {
                if (auto* center = GameCenterManager::instance())
                    center->updateAchievements(achievements);
            });
    }
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::ADDED_TO_STAGE);
    listen(self, rt::Event::REMOVED_FROM_STAGE, guarded([](QuizResultScreen& s, rt::Event&) { s.removedFromStage(); }));

    background = rt::Shape::create();
    drawGradient(NEUTRAL_INNER, NEUTRAL_OUTER);
    addChildAt(background, 0);

    auto& library = SymbolLibrary::instance();
    gameOutro = library.createAs<rt::MovieClip>("GameOutro");
    gameOutro->setScaleX(UIUtils::scaleRatio);
    gameOutro->setScaleY(UIUtils::scaleRatio);
    gameOutro->setX(UIUtils::stageWidth * 0.5);
    gameOutro->setY(UIUtils::stageHeight * 0.5);
    gameResult = library.createAs<rt::MovieClip>("GameResult");
    if (auto holder = at<rt::MovieClip>(gameOutro, "gameResult"))
        holder->addChild(gameResult);
    show(at(gameResult, "songList.cameraButton"), false);
    likeAnimationManager = std::make_shared<LikeAnimationManager>(gameResult, quizPresenter, guarded([](QuizResultScreen& s) {
        s.onLikeAnimationDone();
    }));
    if (auto* game = IGame::instance())
        game->logStartTimedEvent("Opened Quiz Result Screen");
    addChild(gameOutro);
    gameOutroAddedToStage();
}

void QuizResultScreen::removedFromStage()
{
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::REMOVED_FROM_STAGE);
    listen(self, rt::Event::ADDED_TO_STAGE, guarded([](QuizResultScreen& s, rt::Event&) { s.putBackOnStage(); }));
}

void QuizResultScreen::putBackOnStage()
{
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::ADDED_TO_STAGE);
    listen(self, rt::Event::REMOVED_FROM_STAGE, guarded([](QuizResultScreen& s, rt::Event&) { s.removedFromStage(); }));
    gameOutroAddedToStage();
}

void QuizResultScreen::gameOutroAddedToStage()
{
    auto* game = IGame::instance();
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    _likedSongs.reset();
    if (game && quiz) {
        rt::Value ids = rt::Value::newArray();
        if (auto* quizController = QuizController::instance())
            for (const auto& song : quizController->getSongsForCurrentQuiz(*quiz))
                if (song)
                    ids.asArray()->push(rt::Value(song->getBackEndLikeId()));
        game->isLiked(ids, game->getUserId());
    }
    if (isGameOutroInit) {
        if (game)
            game->isLikedDataReady(guarded([](QuizResultScreen& s, const std::shared_ptr<IsLikedSearchResults>& v) {
                s.onLikedDataReturnCallback(v);
            }));
        return;
    }
    isGameOutroInit = true;
    if (game)
        game->isLikedDataReady(guarded([](QuizResultScreen& s, const std::shared_ptr<IsLikedSearchResults>& v) {
            s.onLikedDataCallback(v);
        }));
    auto songList = at<rt::MovieClip>(gameResult, "songList");
    listen(songList, rt::Event::ENTER_FRAME, guarded([](QuizResultScreen& s, rt::Event&) { s.onEnterFrame(); }));
    const bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
    if (!opponentPlayed) {
        if (auto score = field(gameResult, "friendsPanel.friendsScore")) {
            rt::TextFormat format;
            format.size = 25;
            format.color = 0x1F7896;
            score->setDefaultTextFormat(format);
            TranslationManager::setText(score, "WAITING_LABEL");
        }
    }
    _bandsInTownManager = std::make_shared<BandsInTownInterface>();
    if (GameConstants::isBandsInTownActivated && quiz) {
        listen(_bandsInTownManager, BandsInTownEvent::CALL_OVER, guarded([](QuizResultScreen& s, rt::Event& e) {
            if (auto* concerts = dynamic_cast<BandsInTownEvent*>(&e))
                s.onBandsInTownCallOver(*concerts);
        }));
        std::vector<std::string> artists;
        for (const auto& question : quiz->getQuestions()) {
            auto song = question ? question->getAnswerSong() : nullptr;
            artists.push_back(song ? opt(song->getArtist()) : std::string());
        }
        _bandsInTownManager->findEvent(artists);
    }
    listen(gameOutro, GAME_RESULT_OUT_EVENT, guarded([](QuizResultScreen& s, rt::Event&) { s.onGameResultOutHandler(); }));
    safe(songList, "SONG_ADDED", guarded([](QuizResultScreen& s) { s.songAdded(); }));
    const std::string playlist = quiz ? opt(quiz->getPlaylistName()) : std::string();
    if (!quizPresenter || !quizPresenter->isPreviousQuiz()) {
        FontManager::setFormatedText(field(songList, "textfield"), playlist);
        showSongListResult();
    } else {
        previousChallengeOverlay = SymbolLibrary::instance().createAs<rt::MovieClip>("PreviousChallengeOverlay");
        FontManager::setFormatedText(field(previousChallengeOverlay, "textfield"), playlist);
        UIUtils::autosize(field(previousChallengeOverlay, "textfield"));
        FontManager::setFormatedText(field(previousChallengeOverlay, "textfield2"), playlist);
        UIUtils::autosize(field(previousChallengeOverlay, "textfield2"));
        listen(at(previousChallengeOverlay, "nextButton"), "click",
            guarded([](QuizResultScreen& s, rt::Event&) { s.onPreviousOverlayClicked(); }));
        previousChallengeOverlay->setX(3.5);
        previousChallengeOverlay->setY(60.45);
        TranslationManager::setText(field(previousChallengeOverlay, "nextButton.textfield"), "NEXT_BTN");
        TranslationManager::setText(field(previousChallengeOverlay, "previousTextfield"), "PREVIOUS_CHALLENGE_LABEL");
        if (songList)
            songList->addChild(previousChallengeOverlay);
        FontManager::setFormatedText(field(songList, "textfield"), playlist);
        UIUtils::autosizeAndCenter(field(songList, "textfield"));
    }
    setupFriendsAndUserPanel(at<rt::MovieClip>(gameResult, "friendsPanel"), at<rt::MovieClip>(gameResult, "userPanel"), false);
    userHasWon = false;
    if (opponentPlayed) {
        auto opponent = quizPresenter->opponentQuizScore();
        auto own = quizPresenter->userQuizScore();
        userHasWon = opponent == own ? quizPresenter->isPreviousQuiz() : opponent < own;
    }
    gameOutro->setMember("userHasWon", rt::Value(userHasWon));
    listen(gameOutro, "PLAY_WIN_SOUND", guarded([](QuizResultScreen& s, rt::Event&) { s.onPlayWinSound(); }));
    listen(gameOutro, "PLAY_COIN_DROP_SOUND", guarded([](QuizResultScreen& s, rt::Event&) { s.onPlayCoinDropSound(); }));
}

void QuizResultScreen::onGameResultOutHandler()
{
    unlisten(gameOutro, GAME_RESULT_OUT_EVENT);
    setupFriendsAndUserPanel(at<rt::MovieClip>(gameOutro, "friendsPanel"), at<rt::MovieClip>(gameOutro, "userPanel"), true);
}

namespace {
std::int32_t countStep(std::int32_t amount)
{
    return amount >= 1000 ? 1000 : amount >= 100 ? 100 : amount >= 10 ? 10 : 1;
}
}

void QuizResultScreen::onEnterFrame()
{
    setupCurrentAnswerIfNeeded();
    if (amountOpponentToAdd >= 1) {
        auto step = countStep(amountOpponentToAdd);
        amountOpponentToAdd -= step;
        currentOpponentScore += step;
        if (auto score = field(gameResult, "friendsPanel.friendsScore"))
            score->setText(decimal(currentOpponentScore));
    }
    if (amountUserToAdd >= 1) {
        auto step = countStep(amountUserToAdd);
        amountUserToAdd -= step;
        currentUserScore += step;
        if (auto score = field(gameResult, "userPanel.userScore"))
            score->setText(decimal(currentUserScore));
    }
    auto songList = at<rt::MovieClip>(gameResult, "songList");
    if (count == 5 && amountUserToAdd == 0 && amountOpponentToAdd == 0 && songList
        && songList->currentFrame() > MAX_FRAMES_FOR_SONG_LIST) {
        unlisten(songList, rt::Event::ENTER_FRAME);
        if (!likeAnimationManager)
            return; // cleaned up: the screen is leaving
        if (_likedSongs) {
            likeAnimationManager->playLikeAnimation(_likedSongs);
        } else {
            likeAnimationManager->hasPassedLikeAnimation();
            onLikeAnimationDone();
        }
    }
}

void QuizResultScreen::drawGradient(std::uint32_t inner, std::uint32_t outer)
{
    if (!background)
        return;
    rt::Matrix box;
    box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
    auto& g = background->graphics();
    g.beginGradientFill("radial", {inner, outer}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    g.drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    g.endFill();
    background->setCacheAsBitmap(true);
}

void QuizResultScreen::cleanupScreenBeforeDestruction()
{
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::REMOVED_FROM_STAGE);
    unlisten(self, rt::Event::ADDED_TO_STAGE);
    if (likeAnimationManager) {
        likeAnimationManager->dispose();
        likeAnimationManager.reset();
    }
    removeChatBox();
    if (_bandsInTownManager) {
        unlisten(_bandsInTownManager, BandsInTownEvent::CALL_OVER);
        _bandsInTownManager.reset();
    }
}

// ---- scores, coins and weekly score ----

void QuizResultScreen::setupFriendsAndUserPanel(
    const std::shared_ptr<rt::MovieClip>& friendsPanel, const std::shared_ptr<rt::MovieClip>& userPanel, bool displayScore)
{
    if (!friendsPanel || !userPanel) {
        Logger::warn("QuizResultScreen", "Cannot setup Friend and UserPanel.");
        return;
    }
    auto* game = IGame::instance();
    const bool userVip = game && game->isCurrentUserVip();
    const bool opponentVip = pvpStatus && pvpStatus->getIsOpponentVip();
    const bool opponentOnline = pvpStatus && pvpStatus->getIsOpponentOnline();
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    auto opponentMastery = MasteryManager::getMasteryFromXp(quiz ? quiz->getOpponentMastery() : 0);
    auto userMastery = MasteryManager::getMasteryFromXp(quiz ? quiz->getUserMastery() : 0);
    const bool userOnline = game && game->isCurrentUserOnline();
    const std::string frame = userVip || opponentVip ? "vip" : "white";

    if (auto stars = at<MasteryMeter>(friendsPanel, "stars"))
        stars->setLevelAndCompletion(opponentMastery.getLevel(), opponentMastery.getCompletion());
    FontManager::setFormatedText(field(friendsPanel, "friendsName"), quizPresenter ? opt(quizPresenter->opponentName()) : "");
    if (auto picture = at(friendsPanel, "friendsPicture"); picture && picture->parent())
        ProfilePicture::replace(picture, pvpStatus ? opt(pvpStatus->getOpponentBrimId()) : "",
            quizPresenter ? opt(quizPresenter->opponentFacebookId()) : "", frame);
    if (displayScore)
        if (auto score = field(friendsPanel, "friendsScore"))
            score->setText(decimal(currentOpponentScore));
    if (auto status = at<rt::MovieClip>(friendsPanel, "status"))
        status->gotoAndStop(opponentOnline ? "online" : "offline");

    if (auto stars = at<MasteryMeter>(userPanel, "stars"))
        stars->setLevelAndCompletion(userMastery.getLevel(), userMastery.getCompletion());
    TranslationManager::setText(field(userPanel, "userName"), "ME");
    if (auto picture = at(userPanel, "userPicture"); picture && picture->parent())
        ProfilePicture::replaceMyPicture(picture, frame);
    if (displayScore)
        if (auto score = field(userPanel, "userScore"))
            score->setText(decimal(currentUserScore));
    if (auto status = at<rt::MovieClip>(userPanel, "status"))
        status->gotoAndStop(userOnline ? "online" : "offline");

    friendsPanel->setMouseChildren(false);
    userPanel->setMouseChildren(false);
    // As laid out, the pictures that take these taps lie under the new picture clips and the
    // panels pass no taps to their children: the handlers stay, unreached.
    if (quizPresenter && (quizPresenter->isPreviousQuiz() || !quizPresenter->hasOpponentPlayed())) {
        safe(at(userPanel, "userPicture"), "click", guarded([](QuizResultScreen& s) { s.showUserProfile(); }));
        safe(at(friendsPanel, "friendsPicture"), "click", guarded([](QuizResultScreen& s) { s.showOpponentProfile(); }));
    }
}

void QuizResultScreen::showUserProfile()
{
    if (auto* profiles = ProfileController::instance())
        profiles->showUserProfile();
}

void QuizResultScreen::showOpponentProfile()
{
    if (auto* profiles = ProfileController::instance())
        profiles->showProfileFromId(quizPresenter ? quizPresenter->opponentId().value_or("") : std::string());
}

void QuizResultScreen::onLikeAnimationDone()
{
    if (likeAnimationManager)
        likeAnimationManager->onFinished();
    if (newHighscore.toBoolean()) {
        auto oldScore = newHighscore.get("oldScore").toUint32();
        auto newScore = newHighscore.get("newScore").toUint32();
        auto notice = NewHighScoreNotification::create(oldScore, newScore);
        listen(notice, rt::Event::REMOVED_FROM_STAGE,
            guarded([](QuizResultScreen& s, rt::Event&) { s.onNewHighScoreNotificationFinished(); }));
        addChild(notice);
        if (auto* carousel = CarouselController::instance())
            carousel->forceHighScorePanel();
        play(SoundBundler::SoundHighScore);
        if (auto* gameCenter = GameCenterManager::instance())
            gameCenter->updateHighscore(newScore);
    } else {
        safe(gameOutro, "ACTION_BUTTON_DISPLAYED", guarded([](QuizResultScreen& s) { s.onActionButtonDisplayed(); }));
        gameOutro->gotoAndStop(2);
    }
    const bool opponentPlayed = quizPresenter && quizPresenter->hasOpponentPlayed();
    if (opponentPlayed) {
        const bool won = gameOutro->getMember("userHasWon").toBoolean();
        if (auto look = at<rt::MovieClip>(gameResult, won ? "userPanel.userPanel" : "friendsPanel.friendsPanel"))
            look->gotoAndStop(8);
    }
    const bool mouse = (quizPresenter && quizPresenter->isPreviousQuiz()) || !opponentPlayed;
    if (auto panel = at<rt::MovieClip>(gameResult, "friendsPanel"))
        panel->setMouseChildren(mouse);
    if (auto panel = at<rt::MovieClip>(gameResult, "userPanel"))
        panel->setMouseChildren(mouse);
}

void QuizResultScreen::onNewHighScoreNotificationFinished()
{
    safe(gameOutro, "ACTION_BUTTON_DISPLAYED", guarded([](QuizResultScreen& s) { s.onActionButtonDisplayed(); }));
    gameOutro->gotoAndStop(2);
}

void QuizResultScreen::onPlayCoinDropSound()
{
    play(SoundBundler::SoundCoinDrop);
    if (!hasShownCoinsEarnedText)
        showCoinsEarnedText();
}

void QuizResultScreen::showCoinsEarnedText()
{
    hasShownCoinsEarnedText = true;
    if (auto caption = at(gameOutro, "coinsExplanation"))
        TranslationManager::setText(field(caption, "textfield"), "EARNED_COINS_LABEL");
}

void QuizResultScreen::onIncrementCoinsAmount()
{
    auto amount = field(gameOutro, "coinsAmount.textfield");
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
    unlisten(at(gameOutro, "nextButton"), "click");
    if (auto songList = at<rt::MovieClip>(gameResult, "songList"))
        unlisten(songList, rt::Event::ENTER_FRAME);
    gameOutro->gotoAndPlay("WhenYouWonOut");
    listen(gameOutro, "EXIT_WIN", guarded([](QuizResultScreen& s, rt::Event&) { s.showWeeklyScore(); }));
}

void QuizResultScreen::showWeeklyScoreFromLosing()
{
    play(SoundBundler::SoundButtonClick);
    unlisten(at(gameOutro, "nextButton"), "click");
    if (auto songList = at<rt::MovieClip>(gameResult, "songList"))
        unlisten(songList, rt::Event::ENTER_FRAME);
    gameOutro->gotoAndPlay("WhenYouLostOut");
    listen(gameOutro, "EXIT_LOST", guarded([](QuizResultScreen& s, rt::Event&) { s.showWeeklyScore(); }));
}

void QuizResultScreen::showWeeklyScore()
{
    // Listening first: the jump runs the frame's script, which announces "ENTER_SCORE", at once.
    listen(at(gameOutro, "nextButton"), "click", guarded([](QuizResultScreen& s, rt::Event&) { s.startNewQuiz(); }));
    listen(gameOutro, "ENTER_SCORE", guarded([](QuizResultScreen& s, rt::Event&) { s.onWeeklyScoreShowed(); }));
    gameOutro->gotoAndPlay("WeeklyScore");
}

std::shared_ptr<rt::MovieClip> QuizResultScreen::winnerCounter() const
{
    return at<rt::MovieClip>(gameOutro, userHasWon ? "scorePanel.userCounter" : "scorePanel.opponentCounter");
}

void QuizResultScreen::onWeeklyScoreShowed()
{
    unlisten(gameOutro, "ENTER_SCORE");
    listen(gameOutro, "UPDATE_COUNTER", guarded([](QuizResultScreen& s, rt::Event&) { s.onWillUpdateCounter(); }));
    drawGradient(NEUTRAL_INNER, NEUTRAL_OUTER);
    auto panel = at<rt::MovieClip>(gameOutro, "scorePanel");
    FontManager::setFormatedText(field(panel, "opponentName"), quizPresenter ? opt(quizPresenter->opponentName()) : "");
    TranslationManager::setText(field(gameOutro, "weeklyScoreTitle.textfield"), "WEEKLY_SCORES_TITLE");
    TranslationManager::setText(field(panel, "userName"), "ME");
    if (auto picture = at(panel, "friendsPicture"); picture && picture->parent())
        ProfilePicture::replace(picture, pvpStatus ? opt(pvpStatus->getOpponentBrimId()) : "",
            quizPresenter ? opt(quizPresenter->opponentFacebookId()) : "",
            pvpStatus && pvpStatus->getIsOpponentVip() ? "vip" : "white");
    if (auto picture = at(panel, "userPicture"); picture && picture->parent())
        ProfilePicture::replaceMyPicture(picture);
    const std::int32_t userScore = pvpStatus ? pvpStatus->getUserScore() : 0;
    const std::int32_t opponentScore = pvpStatus ? pvpStatus->getOpponentScore() : 0;
    if (auto text = field(panel, "opponentCounter.previous.textfield"))
        text->setText(decimal(opponentScore));
    if (auto text = field(panel, "userCounter.previous.textfield"))
        text->setText(decimal(userScore));
    const std::int32_t winnerScore = userHasWon ? userScore : opponentScore;
    auto counter = winnerCounter();
    if (quizPresenter && quizPresenter->isPreviousQuiz()) {
        if (userScore == opponentScore && userScore < 1) {
            auto opponentCounter = at(panel, "opponentCounter");
            show(at(panel, "userCounter"), false);
            show(opponentCounter, false);
            show(at(panel, "separator"), false);
            newWeekReset = SymbolLibrary::instance().createAs<rt::MovieClip>("NewWeekResetScore");
            if (newWeekReset && panel) {
                if (opponentCounter) {
                    newWeekReset->setX(opponentCounter->x());
                    newWeekReset->setY(opponentCounter->y());
                }
                newWeekReset->stop();
                panel->addChild(newWeekReset);
            }
        } else if (counter) {
            if (auto text = field(counter, "previous.textfield"))
                text->setText(decimal(winnerScore - 1));
            counter->setMember("nextCount", rt::Value(winnerScore));
        }
    } else if (counter) {
        counter->setMember("nextCount", rt::Value(winnerScore + 1));
    }
    if (panel)
        ClockUIManager::registerCountdownUI(panel);
    if (pvpStatus)
        pvpStatus->computePriority();
}

void QuizResultScreen::onWillUpdateCounter()
{
    play(SoundBundler::SoundNumChange);
    unlisten(gameOutro, "UPDATE_COUNTER");
    if (newWeekReset)
        newWeekReset->gotoAndPlay(2);
    else if (auto counter = winnerCounter())
        counter->play();
}

void QuizResultScreen::startNewQuiz()
{
    play(SoundBundler::SoundButtonClick);
    if (auto panel = at<rt::MovieClip>(gameOutro, "scorePanel"))
        ClockUIManager::unRegisterCountdownUI(panel);
    unlisten(at(gameOutro, "nextButton"), "click");
    auto keep = sharedDisplayObject();
    dispatchExit(CONTINUE_PVP);
    cleanupScreenBeforeDestruction();
}

// ---- song list ----

void QuizResultScreen::onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    _likedSongs = value;
    if (at(gameResult, "songList") && likeAnimationManager && likeAnimationManager->isReady())
        likeAnimationManager->playLikeAnimation(_likedSongs);
}

void QuizResultScreen::onLikedDataReturnCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    _likedSongs = value;
    if (at(gameResult, "songList") && likeAnimationManager)
        likeAnimationManager->setLikeAnimsInstantly(_likedSongs);
}

void QuizResultScreen::onBandsInTownCallOver(const BandsInTownEvent& event)
{
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    if (!quiz)
        return;
    auto questions = quiz->getQuestions();
    // Every row of that artist that is set up gets the badge: two songs of one artist both show it.
    for (std::size_t i = 0; i < questions.size() && i < 5; ++i) {
        auto song = questions[i] ? questions[i]->getAnswerSong() : nullptr;
        if (!song || opt(song->getArtist()) != event.artist)
            continue;
        if (auto row = songRow(static_cast<int>(i)); row && songAlreadySetup[i])
            showBandsInTownBadgeAndUpdateTextField(event.results, &event.artist, row);
    }
}

void QuizResultScreen::onPreviousOverlayClicked()
{
    play(SoundBundler::SoundButtonClick);
    auto songList = at<rt::MovieClip>(gameResult, "songList");
    if (previousChallengeOverlay && songList && previousChallengeOverlay->parent().get() == songList.get()) {
        unlisten(at(previousChallengeOverlay, "nextButton"), "click");
        UIUtils::removeFromParent(previousChallengeOverlay);
        previousChallengeOverlay.reset();
    }
    createBubbleSpeach();
}

void QuizResultScreen::createBubbleSpeach()
{
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    std::string message = quiz ? opt(quiz->getMessage()) : std::string();
    if (!message.empty() && isChatEnabled) {
        removeBubbleSpeach();
        bubbleSpeech = BubbleSpeech::create(message, guarded([](QuizResultScreen& s) { s.showSongListResult(); }), true);
        bubbleSpeech->setX(-303.3);
        bubbleSpeech->setY(-537.35);
        gameResult->addChild(bubbleSpeech);
    } else {
        showSongListResult();
    }
}

void QuizResultScreen::removeBubbleSpeach()
{
    if (!bubbleSpeech || !gameOutro)
        return;
    for (auto p = bubbleSpeech->parent(); p; p = p->parent())
        if (p.get() == gameOutro.get()) {
            UIUtils::removeFromParent(bubbleSpeech);
            bubbleSpeech.reset();
            return;
        }
}

void QuizResultScreen::showSongListResult()
{
    if (auto songList = at<rt::MovieClip>(gameResult, "songList"))
        songList->gotoAndPlay(2);
}

void QuizResultScreen::songAdded()
{
    play(SoundBundler::SoundPop);
    show(songRow(count), false);
    setupCurrentAnswerIfNeeded();
}

void QuizResultScreen::setupCurrentAnswerIfNeeded()
{
    if (count >= 5 || songAlreadySetup[static_cast<std::size_t>(count)])
        return;
    auto row = songRow(count);
    if (!row)
        return;
    songAlreadySetup[static_cast<std::size_t>(count)] = true;
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    auto question = count < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(count)] : nullptr;
    row->setVisible(true);
    row->setMouseChildren(false);
    row->setMouseEnabled(true);
    if (question) {
        auto song = question->getAnswerSong();
        std::string artist = song ? song->getProposalFromType(std::string(Question::ARTIST_TYPE)) : std::string();
        setupCurrentAnswerTexts(row, question,
            _bandsInTownManager ? _bandsInTownManager->getResultsForArtist(artist) : std::make_shared<BandsInTownSearchResults>());
    }
    for (auto name : {"playerLike", "opponentLike"})
        if (auto like = at<rt::MovieClip>(row, name)) {
            like->stop();
            like->setVisible(false);
        }
    if (question)
        setupCurrentAnswerPictures(row, question);
    listen(row, "click", guarded([](QuizResultScreen& s, rt::Event& e) { s.onSongClicked(e); }));
    if (question) {
        if (auto* symbol = dynamic_cast<Symbol*>(row.get()))
            symbol->trace("[QuizResultScreen] song " + std::to_string(count) + " " + std::to_string(question->getUserScore()));
        amountUserToAdd += question->getUserScore();
    }
    row->setMember("position", rt::Value(count));
    ++count;
}

void QuizResultScreen::setupCurrentAnswerTexts(const std::shared_ptr<rt::MovieClip>& currentSong,
    const std::shared_ptr<Question>& currentQuestion, const std::shared_ptr<BandsInTownSearchResults>& results)
{
    auto song = currentQuestion ? currentQuestion->getAnswerSong() : nullptr;
    if (!song)
        return;
    std::string artist = song->getProposalFromType(std::string(Question::ARTIST_TYPE));
    std::string title = song->getProposalFromType(std::string(Question::SONG_TYPE));
    if (auto artistField = field(currentSong, "artistTextfield"))
        artistField->setAutoSize("left");
    showBandsInTownBadgeAndUpdateTextField(results, &artist, currentSong);
    auto titleField = field(currentSong, "songTextfield");
    if (titleField)
        titleField->setMouseEnabled(false);
    if (rt::utf16Length(title) > 16)
        title = rt::utf16Substring(title, 0, 16) + "...";
    FontManager::setFormatedText(titleField, title);
}

void QuizResultScreen::showBandsInTownBadgeAndUpdateTextField(const std::shared_ptr<BandsInTownSearchResults>& results,
    const std::string* artistName, const std::shared_ptr<rt::MovieClip>& songInfoMC)
{
    if (!songInfoMC || !artistName || !results || !quizPresenter)
        return;
    auto artistField = field(songInfoMC, "artistTextfield");
    auto badge = at(songInfoMC, "onTourBadge");
    if (results->count() < 1) {
        // Server names are shown as plain text, never read as markup.
        if (artistField)
            artistField->setText(*artistName);
        show(badge, false);
        return;
    }
    const std::size_t max = quizPresenter->isPreviousQuiz() ? 14 : 17;
    std::string name = *artistName;
    if (rt::utf16Length(name) > max)
        name = rt::utf16Substring(name, 0, static_cast<double>(max)) + "...";
    if (artistField)
        artistField->setText(name);
    if (badge) {
        badge->setVisible(true);
        TranslationManager::setText(field(badge, "textfield"), "ON_TOUR_BTN");
        if (artistField)
            badge->setX(artistField->x() + artistField->width() + 10);
    }
}

void QuizResultScreen::setupCurrentAnswerPictures(
    const std::shared_ptr<rt::MovieClip>& currentSong, const std::shared_ptr<Question>& q)
{
    auto timeText = [](std::int32_t ms) { return decimal(ms / 1000.0) + "s"; };
    auto friendsPicture = at<rt::MovieClip>(currentSong, "friendsPicture");
    if (quizPresenter->hasOpponentPlayed()) {
        if (friendsPicture) {
            friendsPicture->setVisible(true);
            if (q->getOpponentAnswerPosition() == q->getAnswerPosition()) {
                friendsPicture->setMember("answerTime", rt::Value(timeText(q->getOpponentAnswerTime())));
                friendsPicture->gotoAndPlay("CorrectAnswer");
            } else
                friendsPicture->gotoAndPlay("WrongAnswer");
            PictureManager::loadOtherUserPicture(opt(quizPresenter->opponentFacebookId()),
                pvpStatus ? opt(pvpStatus->getOpponentBrimId()) : "", UIUtils::loadPicture(70), at(friendsPicture, "picture"),
                false);
        }
        amountOpponentToAdd += q->getOpponentScore();
    } else
        show(friendsPicture, false);
    if (auto userPicture = at<rt::MovieClip>(currentSong, "userPicture")) {
        userPicture->setMember("answerTime", rt::Value(timeText(q->getUserAnswerTime())));
        userPicture->gotoAndPlay(q->getUserAnswerPosition() == q->getAnswerPosition() ? "CorrectAnswer" : "WrongAnswer");
        PictureManager::loadMyUserPicture(UIUtils::loadPicture(70), at(userPicture, "picture"));
    }
    auto song = q->getAnswerSong();
    auto weak = weakSelf();
    PictureManager::loadArtwork(song.get(),
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onArtworkLoaded(data, container);
        },
        at(currentSong, "cover"), false);
    show(at(currentSong, "playMusicButton"), false);
}

void QuizResultScreen::onArtworkLoaded(const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !bitmapData)
        return;
    auto mask = SymbolLibrary::instance().create("AlbumCover");
    clip->addChild(mask);
    mask->setWidth(clip->width());
    mask->setHeight(clip->height());
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", false);
    bitmap->setX((clip->width() - bitmap->width()) * 0.5);
    bitmap->setY((clip->height() - bitmap->height()) * 0.5);
    clip->addChild(bitmap);
    bitmap->setMask(mask);
}

void QuizResultScreen::onSongClicked(rt::Event& event)
{
    if (count < 5 || !likeAnimationManager || !likeAnimationManager->isAnimationFinished())
        return;
    auto* row = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!row)
        return;
    int position = row->getMember("position").toInt32();
    const auto quiz = quizPresenter ? quizPresenter->quizModel() : nullptr;
    auto questions = quiz ? quiz->getQuestions() : Quiz::QuestionList();
    if (position < 0 || position >= static_cast<int>(questions.size()) || !questions[static_cast<std::size_t>(position)])
        return;
    play(SoundBundler::SoundButtonClick);
    auto* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showSongDetailScreen(
            questions[static_cast<std::size_t>(position)]->getAnswerSong(), false, quiz->getPlaylistId(), false);
}

void QuizResultScreen::configureScrollingPanes()
{
    auto panes = rt::Sprite::create();
    panes->setName(std::string(SCROLLING_PANES_PARENT_NAME));
    panes->setScaleX(UIUtils::scaleRatio);
    panes->setScaleY(UIUtils::scaleRatio);
    panes->addChild(gameResult);
    gameResult->setX(gameResult->x() + UIUtils::stageWidth * 0.5 / UIUtils::scaleRatio);
    gameResult->setY(gameResult->y() + UIUtils::stageHeight * 0.5 / UIUtils::scaleRatio);
    for (int i = 0; auto row = songRow(i); ++i) {
        show(at(row, "playMusicButton"), true);
        if (i == 4)
            break;
    }
    MovieClipUtil::stopRecursively(gameResult.get());
    addChild(panes);
}

void QuizResultScreen::pauseSongPlayback() { }

void QuizResultScreen::stopSongPlayback()
{
    Logger::info("[QuizResultScreen]", "Entering songStopPlayback()");
    Logger::info("[QuizResultScreen]", "Exiting songStopPlayback()");
}

// ---- action panel and flow ----

void QuizResultScreen::onActionButtonDisplayed()
{
    if (!stage())
        return;
    listen(at(gameOutro, "nextButton"), "click", guarded([](QuizResultScreen& s, rt::Event&) { s.onActionButtonClicked(); }));
    configureScrollingPanes();
    if (isChatEnabled)
        setupActionButtonForChat();
    else
        setupActionButtonWithoutChat();
    auto camera = at(gameResult, "songList.cameraButton");
    show(camera, quizPresenter && quizPresenter->hasOpponentPlayed());
    safe(camera, "click", guarded([](QuizResultScreen& s) { s.onScreenShotButtonClicked(); }));
}

void QuizResultScreen::setupActionButtonWithoutChat()
{
    auto next = at(gameOutro, "nextButton");
    show(next, true);
    const bool previous = quizPresenter && quizPresenter->isPreviousQuiz();
    const bool played = quizPresenter && quizPresenter->hasOpponentPlayed();
    TranslationManager::setText(field(next, "textfield"), previous || played ? "NEXT_BTN" : "SEND_CHALLENGE_BTN");
}

void QuizResultScreen::setupActionButtonForChat()
{
    auto next = at(gameOutro, "nextButton");
    show(next, false);
    TranslationManager::setText(field(next, "textfield"), "NEXT_BTN");
    auto& library = SymbolLibrary::instance();
    if (isFirstChallenge) {
        _nextButtonNewUser = library.createAs<rt::MovieClip>("NextGreenButtonLarge");
        _nextButtonNewUser->setX(-303.6);
        _nextButtonNewUser->setY(379);
        TranslationManager::setText(field(_nextButtonNewUser, "textfield"), "SEND_CHALLENGE_BTN");
        gameOutro->addChild(_nextButtonNewUser);
        listen(_nextButtonNewUser, "click", guarded([](QuizResultScreen& s, rt::Event&) { s.onActionButtonClicked(); }));
        return;
    }
    _previousChallengeActionButtons = library.createAs<rt::MovieClip>("PreviousChallengeAction");
    _previousChallengeActionButtons->setX(-303.6);
    _previousChallengeActionButtons->setY(379);
    gameOutro->addChild(_previousChallengeActionButtons);
    safe(at(_previousChallengeActionButtons, "chatButton"), "click", guarded([](QuizResultScreen& s) { s.onChatButtonClicked(); }));
    TranslationManager::setText(field(_previousChallengeActionButtons, "nextButton.textfield"), "NEXT_BTN");
    safe(at(_previousChallengeActionButtons, "nextButton"), "click", guarded([](QuizResultScreen& s) { s.onActionButtonClicked(); }));
    setupMessageIndicator();
}

void QuizResultScreen::setupMessageIndicator()
{
    if (!pvpStatus || !_previousChallengeActionButtons)
        return;
    auto chatButton = at(_previousChallengeActionButtons, "chatButton");
    const std::int32_t n = pvpStatus->getUnreadMessageCount();
    std::shared_ptr<rt::MovieClip> indicator;
    if (n >= 1) {
        indicator = SymbolLibrary::instance().createAs<rt::MovieClip>("UnreadMessageIndicator");
        if (auto amount = field(indicator, "messageAmount"))
            amount->setText(n < 100 ? decimal(n) : std::string("99+"));
    } else if (pvpStatus->hasAlreadyChatAgainstOpponent()) {
        indicator = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatMessageIndicator");
    }
    if (!indicator)
        return;
    _previousChallengeActionButtons->addChild(indicator);
    if (chatButton) {
        indicator->setX(chatButton->x());
        indicator->setY(chatButton->y());
    }
    addDropShadowFilter(indicator);
}

void QuizResultScreen::addDropShadowFilter(const std::shared_ptr<rt::DisplayObject>& movieClip)
{
    if (!movieClip)
        return;
    rt::DropShadowFilter shadow;
    shadow.distance = 4;
    shadow.angle = 45;
    shadow.color = 0x000000;
    shadow.alpha = 1;
    shadow.blurX = 2;
    shadow.blurY = 2;
    shadow.strength = 0.5;
    shadow.quality = 1;
    movieClip->setFilters({shadow});
}

void QuizResultScreen::onChatButtonClicked()
{
    play(SoundBundler::SoundButtonClick);
    std::optional<std::string> context;
    if (quizPresenter && !quizPresenter->isPreviousQuiz() && !_hasAlreadyClickOnChatButton && quizPresenter->quizModel())
        context = decimal(quizPresenter->quizModel()->getCreationTime());
    if (auto* chat = ChatController::instance())
        chat->showChat(quizPresenter ? quizPresenter->opponentId().value_or("") : std::string(), context);
    _hasAlreadyClickOnChatButton = true;
    if (auto* game = IGame::instance())
        game->logEvent("Show Chat Screen", rt::Value::object({{"from", "quizResult"}}));
}

void QuizResultScreen::onScreenShotButtonClicked()
{
    show(bubbleSpeech, false);
    show(_previousChallengeActionButtons, false);
    show(at(gameResult, "songList.cameraButton"), false);
    auto weak = weakSelf();
    UIUtils::takeScreenshot(std::static_pointer_cast<rt::Sprite>(sharedDisplayObject()),
        [weak](const std::shared_ptr<rt::BitmapData>& shot) {
            if (auto self = weak.lock())
                self->onScreenshotTaken(shot);
        });
}

void QuizResultScreen::onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& screenshot)
{
    const std::uint32_t opp = quizPresenter ? quizPresenter->opponentQuizScore() : 0;
    const std::uint32_t own = quizPresenter ? quizPresenter->userQuizScore() : 0;
    const bool won = opp < own;
    auto* game = IGame::instance();
    const std::string userName = game ? game->getUserName().value_or("") : std::string();
    const std::string opponentName = quizPresenter ? opt(quizPresenter->opponentName()) : std::string();
    std::string description = TranslationManager::getText("SCREENSHOT_QUIZ_RESULT_WIN_DESCRIPTION");
    description = rt::replaceFirst(description, "{oppName}", opponentName);
    description = rt::replaceFirst(description, "{oppScore}", decimal(opp));
    description = rt::replaceFirst(description, "{playerScore}", decimal(own));
    description = rt::replaceFirst(description, "{playerName}", userName);
    description = rt::replaceFirst(description, "{winnerName}", won ? userName : opponentName);
    description = UIUtils::replaceAll(description, "\\n", "\n");
    std::string twitter = TranslationManager::getText(
        won ? "SCREENSHOT_QUIZ_RESULT_WIN_TWITTER_TEXT" : "SCREENSHOT_QUIZ_RESULT_LOST_TWITTER_TEXT");
    twitter = rt::replaceFirst(twitter, "{playerScore}", decimal(own));
    twitter = rt::replaceFirst(twitter, "{oppScore}", decimal(opp));
    twitter = rt::replaceFirst(twitter, "{oppName}", opponentName);
    // Written as JSON, so an id holding a quote stays one string.
    rt::Value tags = rt::Value::array({rt::Value::object({{"tag_uid", quizPresenter ? opt(quizPresenter->userFbId()) : ""}}),
        rt::Value::object({{"tag_uid", quizPresenter ? opt(quizPresenter->opponentFacebookId()) : ""}})});
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = screenshot;
    data->description = description;
    data->tags = rt::JSON::stringify(tags);
    data->twitterDefaultText = twitter;
    if (auto* screenshots = ScreenshotController::instance())
        screenshots->showScreenshotPublishOptions(data);
    show(bubbleSpeech, true);
    show(_previousChallengeActionButtons, true);
    show(at(gameResult, "songList.cameraButton"), true);
}

void QuizResultScreen::removeChatBox()
{
    if (!chatBox)
        return;
    for (auto p = chatBox->parent(); p; p = p->parent())
        if (p.get() == this) {
            UIUtils::removeFromParent(chatBox);
            chatBox.reset();
            return;
        }
}

void QuizResultScreen::onActionButtonClicked(bool withEvent)
{
    removeBubbleSpeach();
    pauseSongPlayback();
    if (withEvent)
        play(SoundBundler::SoundButtonClick);
    show(_previousChallengeActionButtons, false);
    stopSongPlayback();
    if (auto next = at(gameOutro, "nextButton")) {
        next->setVisible(true);
        unlisten(next, "click");
    }
    show(_nextButtonNewUser, false);
    if (auto* quizController = QuizController::instance())
        quizController->trackPlaybackSamples(_playbackEvents);
    auto* game = IGame::instance();
    if (quizPresenter && quizPresenter->hasOpponentPlayed()) {
        if (auto holder = at<rt::MovieClip>(gameOutro, "gameResult"))
            holder->addChild(gameResult);
        gameResult->setX(UIUtils::stageWidth * 0.5);
        gameResult->setY(0);
        gameOutro->gotoAndPlay(3);
        if (auto amount = field(gameOutro, "coinsAmount.textfield"))
            amount->setText(decimal(CashAmountUIManager::cashAmount() - (userHasWon ? 3 : 1)));
        listen(gameOutro, "INCREMENT_CASH_AMOUNT", guarded([](QuizResultScreen& s, rt::Event&) { s.onIncrementCoinsAmount(); }));
        listen(gameOutro, "ENTER_WIN", guarded([](QuizResultScreen& s, rt::Event&) { s.onEnterWin(); }));
        listen(gameOutro, "ENTER_LOST", guarded([](QuizResultScreen& s, rt::Event&) { s.onEnterLost(); }));
        listen(gameOutro, "YOU_WON_ADDED", guarded([](QuizResultScreen& s, rt::Event&) { s.onYouWonTextfieldAdded(); }));
        listen(gameOutro, "YOU_LOST_ADDED", guarded([](QuizResultScreen& s, rt::Event&) { s.onYouLostTextfieldAdded(); }));
        listen(gameOutro, "LEAVE_LOST", guarded([](QuizResultScreen& s, rt::Event&) { s.onYouLostTextfieldAdded(); }));
        listen(gameOutro, "LEAVE_WON", guarded([](QuizResultScreen& s, rt::Event&) { s.onYouWonTextfieldAdded(); }));
        if (game)
            game->logEndTimedEvent("Opened Quiz Result Screen");
        gameOutro->gotoAndPlay(DeviceUtil::isNewIPad() ? 17 : 3);
        return;
    }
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
    inviteCallbackCalled = false;
    if (auto* share = ShareController::instance())
        share->sendChallengeRequest(quizPresenter ? quizPresenter->opponentFacebookId().value_or("") : std::string(),
            guarded([](QuizResultScreen& s, const rt::Value& params) { s.inviteCallback(params); }));
    if (auto* game = IGame::instance())
        game->showLoadingScreen();
    if (postCallbackTimerOut)
        postCallbackTimerOut->stop();
    postCallbackTimerOut = rt::Timer::create(5000, 1);
    listen(postCallbackTimerOut, rt::TimerEvent::TIMER, guarded([](QuizResultScreen& s, rt::Event&) {
        s.inviteCallback(TIMED_OUT);
    }));
    postCallbackTimerOut->start();
}

void QuizResultScreen::inviteCallback(const rt::Value& params)
{
    if (auto* game = IGame::instance())
        game->removeLoadingScreen();
    if (postCallbackTimerOut)
        postCallbackTimerOut->stop();
    if (inviteCallbackCalled)
        return;
    inviteCallbackCalled = true;
    const bool timedOut = &params == &TIMED_OUT;
    const bool absent = params.isNull() || params.isUndefined();
    if (absent)
        Logger::warn("Facebook invite callback", "null params");
    else {
        std::string name = timedOut ? params.asString() : className(params);
        Logger::warn("Facebook invite callback", "called by " + name);
        if (name == "Object")
            for (const auto& key : params.asObject()->keys())
                Logger::warn("Facebook invite callback - object", "KEY: " + key + " VALUE: " + params.get(key).toString());
    }
    bool cancelled = false;
    if (!absent && !timedOut && params.isObject()) {
        // "cancel" anywhere in the text marks a cancelled request, at its very start too.
        if (params.hasOwn("params"))
            cancelled = rt::utf16IndexOf(params.get("params").toString(), "cancel") >= 0;
        if (!cancelled && params.hasOwn("cancel"))
            cancelled = params.get("cancel").toBoolean();
    }
    if (cancelled) {
        Logger::warn("Facebook invite callback", "Confirm invite popup");
        showConfirmCancelInvite();
    } else {
        Logger::warn("Facebook invite callback", "Go to next screen");
        screenAfterPost();
    }
}

void QuizResultScreen::showConfirmCancelInvite()
{
    auto container = SymbolLibrary::instance().createAs<rt::MovieClip>("PopUpContainer");
    if (!container)
        return;
    auto popup = at<rt::MovieClip>(container, "popup");
    container->setScaleX(UIUtils::scaleRatio);
    container->setScaleY(UIUtils::scaleRatio);
    container->setX(UIUtils::stageWidth * 0.5);
    if (popup)
        popup->gotoAndPlay("twoButton");
    container->setY(UIUtils::stageHeight - ((popup ? popup->height() : 0) + 40) * UIUtils::scaleRatio);
    TranslationManager::setText(field(popup, "title"), "CANCEL_FACEBOOK_REQUEST");
    TranslationManager::setText(field(popup, "text"), "CONFIRM_CANCEL_FACEBOOK_REQUEST");
    // The clip's "yes" button carries the answer that keeps the request, its "no" button the one
    // that confirms the cancellation.
    TranslationManager::setText(field(popup, "yesButton.text"), "NO_BTN");
    TranslationManager::setText(field(popup, "noButton.text"), "YES_BTN");
    auto answer = [this, container](std::function<void(QuizResultScreen&)> then) {
        return guarded([container, then](QuizResultScreen& s, rt::Event&) {
            play(SoundBundler::SoundButtonClick);
            container->gotoAndPlay("exit");
            auto id = std::make_shared<rt::ListenerId>(0);
            std::weak_ptr<QuizResultScreen> weak = s.weakSelf();
            *id = container->addEventListener("ExitAnimationCompleted", [weak, container, then, id] {
                container->removeEventListener("ExitAnimationCompleted", *id);
                UIUtils::removeFromParent(container);
                if (auto self = weak.lock())
                    then(*self);
            });
        });
    };
    if (auto yes = at(popup, "yesButton"))
        yes->addEventListener("click", answer([](QuizResultScreen& s) { s.sendRequest(); }));
    if (auto no = at(popup, "noButton"))
        no->addEventListener("click", answer([](QuizResultScreen& s) { s.confirmCancel(); }));
    addChild(container);
}

void QuizResultScreen::confirmCancel()
{
    if (pvpStatus)
        pvpStatus->rememberDontSendInvite();
    screenAfterPost();
}

void QuizResultScreen::screenAfterPost()
{
    auto keep = sharedDisplayObject();
    if (GameConstants::isTrial) {
        // Clean up as every other exit does, so no listener of the screen outlives it.
        cleanupScreenBeforeDestruction();
        dispatchExit(RETURN_TO_HOME_SCREEN);
        return;
    }
    if (GameConstants::facebookAskPublishPermissionsOnFirstChallenge && isFirstChallenge)
        if (auto* session = SessionController::instance())
            session->askFacebookPublishPermissionsIfNecessary("first_challenge");
    auto* game = IGame::instance();
    if (GameConstants::nextChallengeVersion == 1 && !(game && game->isBeginnerPlayer())) {
        showNextChallengeButtons();
        return;
    }
    cleanupScreenBeforeDestruction();
    dispatchExit(RETURN_TO_HOME_SCREEN);
}

void QuizResultScreen::showNextChallengeButtons()
{
    auto& library = SymbolLibrary::instance();
    nextChallengeButtonsContainer = rt::Sprite::create();
    auto home = library.create("GameOutroBackHome");
    home->setName("homeButton");
    safe(home, "click", guarded([](QuizResultScreen& s) { s.onHomeButtonClicked(); }));
    auto* quizController = QuizController::instance();
    const int n = quizController ? quizController->getPendingChallengeNumber() : 0;
    nextChallengeButtonsContainer->addChild(home);
    gameOutro->addChild(nextChallengeButtonsContainer);
    const double besideHome = home->width() + GAP_BETWEEN_NEXT_CHALLENGE_BUTTONS;
    auto* game = IGame::instance();
    if (n != 0) {
        auto badge = library.createAs<PowerUpCount>("PowerUpCountQuizResult");
        auto button = library.create("GameOutroSmlNextBlueButton");
        TranslationManager::setText(field(button, "textfield"), "NEXT_CHALLENGE_BTN");
        safe(button, "click", guarded([](QuizResultScreen& s) { s.onNextChallengeClicked(); }));
        nextChallengeButtonsContainer->addChild(button);
        if (badge)
            nextChallengeButtonsContainer->addChild(badge);
        button->setX(besideHome);
        if (badge) {
            badge->setFillColor(0x2DB2E0);
            badge->setCount(n);
            double x = button->x() + button->width() - badge->width() * 0.5;
            if (x + badge->width() + 20 > UIUtils::DEFAULT_WIDTH)
                x = UIUtils::DEFAULT_WIDTH - badge->width() - 20;
            badge->setX(x);
            badge->setY(button->y() - 10);
        }
    } else {
        auto* session = SessionController::instance();
        const int m = session ? session->getFlickoryPendingGames() : 0;
        std::shared_ptr<rt::DisplayObject> button;
        if (m >= 1 && GameConstants::isFlickoryOut) {
            button = library.create("NextChallengeFlickoryButton");
            FontManager::setFormatedText(field(button, "count"), decimal(m));
            std::string text = rt::replaceFirst(TranslationManager::getText("NEXT_CHALLENGE_CROSS_PROMO_BUTTON"), "{app}", "Flickory");
            auto caption = field(button, "textfield");
            const int i = rt::utf16IndexOf(text, "Flickory");
            const int length = static_cast<int>(rt::utf16Length(text));
            if (i < 0) {
                // Without the name there is no place to break nor a name to enlarge.
                Logger::warn("QuizResultScreen", "the cross-promotion text does not name the app");
                if (caption)
                    caption->setText(text);
            } else {
                const bool last = i + 8 == length;
                const int breakAt = std::min(last ? i : i + 9, length);
                text = rt::utf16Substring(text, 0, breakAt) + "\n" + rt::utf16Substring(text, breakAt);
                if (caption) {
                    caption->setText(text);
                    rt::TextFormat bigger;
                    bigger.size = 28;
                    const int from = last ? i + 1 : i;
                    caption->setTextFormat(bigger, from, from + 8);
                }
            }
            if (caption) {
                caption->setHeight(caption->textHeight() + 5);
                caption->setWidth(caption->textWidth() + 5);
                UIUtils::verticalCenterTextfield(caption);
            }
            listen(button, "click", guarded([](QuizResultScreen& s, rt::Event&) { s.onCrossPromoClick(); }));
            if (game)
                game->logEvent("Brimble CrossPromo Displayed", rt::Value::object({{"screen", "next"}}));
        } else if (quizController && quizController->canShowCreateGameAfterChallenge()) {
            button = library.create("GameOutroCreateGameButton");
            TranslationManager::setText(field(button, "textfield"), "CREATE_GAME_BTN");
            listen(button, "click", guarded([](QuizResultScreen& s, rt::Event&) { s.onNextChallengeClicked(); }));
            if (game)
                game->logEvent("Create Pvp Display", rt::Value::null());
        } else {
            auto keep = sharedDisplayObject();
            cleanupScreenBeforeDestruction();
            dispatchExit(RETURN_TO_HOME_SCREEN);
            return;
        }
        button->setX(besideHome);
        nextChallengeButtonsContainer->addChild(button);
    }
    auto next = at(gameOutro, "nextButton");
    nextChallengeButtonsContainer->setX(370);
    nextChallengeButtonsContainer->setY(next ? next->y() : 0);
    show(next, false);
    nextChallengeButtonsContainer->setMouseEnabled(false);
    nextChallengeButtonsContainer->setMouseChildren(false);
    currentFrame = FRAMES_ALLOWED;
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    listen(self, rt::Event::ENTER_FRAME, guarded([](QuizResultScreen& s, rt::Event&) { s.onAnimateChatBox(); }));
}

void QuizResultScreen::onAnimateChatBox()
{
    if (currentFrame > 0) {
        --currentFrame;
        return;
    }
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::ENTER_FRAME);
    targetX = -303;
    currentFrame = FRAMES_ALLOWED;
    incrementX = rt::toInt32((targetX - nextChallengeButtonsContainer->x()) * 0.125);
    listen(self, rt::Event::ENTER_FRAME, guarded([](QuizResultScreen& s, rt::Event&) { s.onAnimateNextChallengeButtons(); }));
}

void QuizResultScreen::onAnimateNextChallengeButtons()
{
    if (currentFrame > 0) {
        nextChallengeButtonsContainer->setX(nextChallengeButtonsContainer->x() + incrementX);
        --currentFrame;
        return;
    }
    auto self = std::static_pointer_cast<QuizResultScreen>(sharedDisplayObject());
    unlisten(self, rt::Event::ENTER_FRAME);
    nextChallengeButtonsContainer->setX(targetX);
    nextChallengeButtonsContainer->setMouseEnabled(true);
    nextChallengeButtonsContainer->setMouseChildren(true);
}

void QuizResultScreen::onHomeButtonClicked()
{
    auto keep = sharedDisplayObject();
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    dispatchExit(RETURN_TO_HOME_SCREEN);
    removeChatBox();
}

void QuizResultScreen::onNextChallengeClicked()
{
    auto keep = sharedDisplayObject();
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    dispatchExit(GO_TO_NEXT_CHALLENGE);
    removeChatBox();
}

void QuizResultScreen::onCrossPromoClick()
{
    play(SoundBundler::SoundButtonClick);
    cleanupScreenBeforeDestruction();
    MobileAppsUtil::launchFlickory();
    removeChatBox();
}

// ---- outro ----

void QuizResultScreen::onYouWonTextfieldAdded()
{
    if (auto box = at(gameOutro, "titleBox")) {
        TranslationManager::setText(field(box, "textfield"), "YOU_WON");
        TranslationManager::setText(field(box, "underTextfield"), "YOU_WON");
        box->setCacheAsBitmap(true);
    }
}

void QuizResultScreen::onYouLostTextfieldAdded()
{
    if (auto box = at(gameOutro, "titleBox")) {
        TranslationManager::setText(field(box, "textfield"), "YOU_LOST");
        TranslationManager::setText(field(box, "underTextfield"), "YOU_LOST");
        box->setCacheAsBitmap(true);
    }
}

void QuizResultScreen::onEnterWin()
{
    unlisten(gameOutro, "ENTER_WIN");
    unlisten(gameOutro, "ENTER_LOST");
    drawGradient(WON_INNER, WON_OUTER);
    listen(at(gameOutro, "nextButton"), "click", guarded([](QuizResultScreen& s, rt::Event&) { s.showWeeklyScoreFromWinning(); }));
    if (auto* game = IGame::instance())
        game->logEvent("Challenge Win - Received", rt::Value::null());
}

void QuizResultScreen::onEnterLost()
{
    drawGradient(LOST_INNER, LOST_OUTER);
    listen(at(gameOutro, "nextButton"), "click", guarded([](QuizResultScreen& s, rt::Event&) { s.showWeeklyScoreFromLosing(); }));
}

void QuizResultScreen::onPlayWinSound() { play(SoundBundler::SoundWin); }

} // namespace brimble
