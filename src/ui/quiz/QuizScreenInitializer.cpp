/*
 * Assembles a quiz screen's display parts, with the background at the back, then the intro, then
 * the hidden game zone with its answer buttons and combo clips. The steps of init() run in a fixed
 * order on one remembered screen, and later steps lean on earlier ones: the combo clips go into
 * the game zone that initializeGame() makes. Listeners on the intro and the buttons lead back to
 * the screen, its loading animator or this object when the art reaches a point or a button is
 * clicked. playIntro() does nothing while the intro is off the stage.
 */
#include "ui/quiz/QuizScreenInitializer.h"

#include "art/FrameScript.h"
#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/quiz/AnswerButtonsHelper.h"
#include "ui/quiz/LoadingAnimator.h"
#include "ui/quiz/QuizBackground.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/QuizScoreBoard.h"
#include "ui/quiz/QuizScreen.h"

namespace brimble {

void QuizScreenInitializer::init(QuizScreen& quizScreen)
{
    // The pointer owns nothing. The screen holds this object, so an owning pointer back would keep
    // both alive for good.
    _quizScreen = &quizScreen;
    // Index 0 puts the background behind whatever the screen already holds.
    quizScreen.addChildAt(QuizBackground::create(), 0);
    setSmallProfilePhotos();
    initGameIntro();
    initializeGame();
    initComboAnimations();
}

void QuizScreenInitializer::setSmallProfilePhotos()
{
    QuizScreen& screen = *_quizScreen;
    auto& library = SymbolLibrary::instance();
    // A photo clip that is already there is kept, so its picture is not asked for a second time.
    if (!screen.opponentProfilePhoto) {
        screen.opponentProfilePhoto
            = library.createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.SmallProfilePhoto");
        PictureManager::loadOtherUserPicture(screen.opponentFacebookId, screen.opponentBrimId, UIUtils::loadPicture(50),
            screen.opponentProfilePhoto, false);
        screen.opponentProfilePhoto->setCacheAsBitmap(true);
    }
    if (!screen.playerProfilePhoto) {
        screen.playerProfilePhoto
            = library.createAs<rt::MovieClip>("TemporaryItems_PlayQuiz_fla_fla.SmallProfilePhoto");
        PictureManager::loadMyUserPicture(UIUtils::loadPicture(50), screen.playerProfilePhoto);
        screen.playerProfilePhoto->setCacheAsBitmap(true);
    }
}

void QuizScreenInitializer::initGameIntro()
{
    QuizScreen& screen = *_quizScreen;
    auto intro = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.GameIntro");
    screen.gameIntro = intro;
    // Neither the intro nor its children take the mouse, so it cannot catch clicks meant for what
    // lies under it.
    intro->setMouseEnabled(false);
    intro->setMouseChildren(false);
    FrameScript::setProperty(*intro, "showLoadingWheel", true);
    intro->setScaleX(UIUtils::scaleRatio);
    intro->setScaleY(UIUtils::scaleRatio);
    std::weak_ptr<rt::MovieClip> weakIntro = intro;
    QuizScreenInitializer* self = this;
    // The listener calls the initializer, which lives as long as its screen: it goes with the
    // screen, which the intro may outlive.
    auto genreListener = std::make_shared<rt::ListenerId>();
    // The listener takes itself off on its first call. Its id is known only after
    // addEventListener() has returned, when the lambda is already made, so the id travels in a
    // shared holder that is filled afterwards.
    auto onGenreShown = [self, weakIntro, genreListener] {
        if (auto i = weakIntro.lock())
            i->removeEventListener("GENRE_NAME_DISPLAYED", *genreListener);
        self->onPlaylistNameDisplayed();
    };
    *genreListener = intro->addEventListener("GENRE_NAME_DISPLAYED", weakSelf(&screen), onGenreShown);
    screen.addChild(intro);
    intro->setX(UIUtils::stageWidth / 2.0);
    intro->setY(UIUtils::stageHeight / 2.0);

    screen.scoreBoard->attach(intro);
    screen.setupPvpInfo();
    for (const char* path : {"userPanel.stars", "friendsPanel.stars", "friendsPanel.status"})
        if (auto child = Screen::part(intro, path, PARTS_MOVE))
            child->setVisible(false);
    // With no game instance the player's status reads as offline.
    if (auto status = Screen::part<rt::MovieClip>(intro, "userPanel.status", PARTS_MOVE))
        status->gotoAndStop(IGame::instance() && IGame::instance()->isCurrentUserOnline() ? "online" : "offline");

    std::weak_ptr<LoadingAnimator> loading = screen.loadingAnimator;
    bool ready = screen.isQuizDataReady;
    // An animator that has gone, or that has already had its ready moment, makes this a no-op, so
    // a repeated event does not run the step twice.
    intro->addEventListener("ANIMATION_READY", loading, [loading, ready] {
        auto animator = loading.lock();
        if (!animator || animator->_isLoadingAnimationReady)
            return;
        if (ready)
            animator->onLoadingAnimationReady();
        else
            animator->onLoadingAnimationReadyEntered();
    });
    playIntro();
}

// Frame 1 waits for the stage. Played from there by code, the intro leaves frame 1's script
// (which would take back the wheel flag set in initGameIntro) pending no more.
void QuizScreenInitializer::playIntro()
{
    auto intro = _quizScreen ? _quizScreen->gameIntro : nullptr;
    if (!intro || !intro->stage())
        return;
    if (intro->currentFrame() == 1)
        intro->gotoAndPlay(2);
    else
        intro->play();
}

void QuizScreenInitializer::initializeGame()
{
    QuizScreen& screen = *_quizScreen;
    auto core = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.CoreGame");
    screen.coreGame = core;
    core->setScaleX(UIUtils::scaleRatio);
    core->setScaleY(UIUtils::scaleRatio);
    // The zone is built hidden, so the intro is what the player sees first.
    core->setVisible(false);
    core->setX(UIUtils::stageWidth / 2.0);
    core->setY(UIUtils::stageHeight / 2.0);
    screen.addChild(core);
    screen.answerButtons = Screen::part<rt::MovieClip>(core, "questions", PARTS_MOVE);
    // Read while the buttons still stand where the art puts them, before anything slides them; 0
    // if the art has no such part.
    screen.answerButtonsDefaultX = screen.answerButtons ? screen.answerButtons->x() : 0;
    screen.answerButtonsHelper = std::make_shared<AnswerButtonsHelper>(screen.answerButtons);
    std::weak_ptr<QuizScreen> weak = weakSelf(&screen);
    // The listeners hold the screen weakly: the screen owns these buttons, and a strong pointer in
    // their listeners would close a cycle. Empty entries in the list are passed over.
    for (const auto& button : screen.answerButtonsHelper->answerButtons)
        if (button)
            button->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::MouseEvent& e) {
                if (auto s = weak.lock())
                    s->onCurrentQuestionAnswered(e);
            });
}

void QuizScreenInitializer::initComboAnimations()
{
    QuizScreen& screen = *_quizScreen;
    // The order is relied on, because the clips are picked by index: Combo1 to Combo5 land at 0 to
    // 4 and the boost clip at 5, so a run of three shows index 2. The clips are children of the
    // game zone, which must exist by now.
    for (const char* name : {"TemporaryItems_PlayQuiz_fla_fla.Combo1", "TemporaryItems_PlayQuiz_fla_fla.Combo2",
             "TemporaryItems_PlayQuiz_fla_fla.Combo3", "TemporaryItems_PlayQuiz_fla_fla.Combo4",
             "TemporaryItems_PlayQuiz_fla_fla.Combo5", "TemporaryItems_PlayQuiz_fla_fla.Combo5Boost"}) {
        auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>(name);
        clip->setVisible(false);
        screen.coreGame->addChild(clip);
        clip->setCacheAsBitmap(true);
        screen.comboAnimations.push_back(clip);
    }
}

void QuizScreenInitializer::onPlaylistNameDisplayed()
{
    if (_quizScreen)
        _quizScreen->setPlaylistNameText();
}

} // namespace brimble
