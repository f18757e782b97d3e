/*
 * Runs the quiz intro from the first word about the opponent until the intro may close. Opponent
 * data gathers on the QuizScreen; until the intro clip reports ready, updateLoadingScreenQuizData
 * just stores it and waits for the event, which runs the same method again. From then on
 * shouldShowVipAnimation picks between the plain loading wheel and the VIP animation.
 * onPremiumAnimDone and onQuizReady share one future: whichever path ends the intro completes it,
 * and the playing and complete flags keep the two from repeating each other's work. Event
 * callbacks hold this object weakly, so a late event finds nothing to act on.
 */
#include "ui/quiz/LoadingAnimator.h"

#include "art/FrameScript.h"
#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Value.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"
#include "ui/quiz/QuizParts.h"
#include "ui/quiz/QuizScreen.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// The frame of a progress clip for a progress from 0 (frame 1) to 1 (the last frame).
int progressFrame(const rt::MovieClip& clip, double progress)
{
    // NaN counts as no progress, since clamp would let it through. The last frame comes only at
    // full progress: with 11 frames, 0.55 gives floor(5.5) + 1 = 6, 0.99 gives 10 and 1 gives 11.
    double p = std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 1.0);
    return static_cast<int>(std::floor((clip.totalFrames() - 1) * p) + 1);
}

} // namespace

// No listener is added here, because a weak pointer to this object exists only once a shared_ptr
// owns it. The screen is kept by reference and must outlive this object.
LoadingAnimator::LoadingAnimator(QuizScreen& quizScreen)
    : _completeFuture(TriggerFuture<rt::Value>::create())
    , _quizScreen(quizScreen)
{
}

bool LoadingAnimator::isPlayerVip() const
{
    return IGame::instance() && IGame::instance()->isCurrentUserVip();
}

// Stays true while the animation plays, so callers that would start it also test
// _isPremiumAnimationPlaying. It turns false when onPremiumAnimDone sets the complete flag, which
// sends later updates to the plain wheel.
bool LoadingAnimator::shouldShowVipAnimation() const
{
    return !_isPremiumAnimationComplete && (_quizScreen.isOpponentVip || isPlayerVip())
        && !_quizScreen.firstTimeLoadingScreen;
}

std::shared_ptr<rt::MovieClip> LoadingAnimator::loadingAnimation() const
{
    return Screen::part<rt::MovieClip>(_quizScreen.gameIntro, "loadingWheel", PARTS_MOVE);
}

// May run several times before the intro is ready, adding a listener each time. The flag test in
// the callback lets the first one act and makes the rest do nothing.
void LoadingAnimator::listenForIntroReady()
{
    if (!_quizScreen.gameIntro)
        return;
    auto weak = weakSelf(this);
    _quizScreen.gameIntro->addEventListener("ANIMATION_READY", weak, [weak] {
        if (auto self = weak.lock(); self && !self->_isLoadingAnimationReady)
            self->onLoadingAnimationReady();
    });
}

// Marks the intro ready without applying the stored quiz data or listening for the songs' event. A
// waiting ANIMATION_READY callback is ignored after this, and the next updateLoadingScreenQuizData
// goes straight to the display.
void LoadingAnimator::onLoadingAnimationReadyEntered()
{
    if (auto wheel = Screen::part(_quizScreen.gameIntro, "rotatingWheel", PARTS_MOVE))
        wheel->setVisible(!shouldShowVipAnimation());
    _isLoadingAnimationReady = true;
}

void LoadingAnimator::onLoadingAnimationReady()
{
    // Must be set before updateLoadingScreenQuizData below, which would otherwise take the intro
    // for unready, add another listener and return.
    _isLoadingAnimationReady = true;
    auto weak = weakSelf(this);
    if (_quizScreen.gameIntro)
        _quizScreen.gameIntro->addEventListener("LOADING_SONGS_ADDED", weak, [weak] {
            if (auto self = weak.lock())
                self->onLoadingSongsAdded();
        });
    if (auto wheel = Screen::part(_quizScreen.gameIntro, "rotatingWheel", PARTS_MOVE))
        wheel->setVisible(!shouldShowVipAnimation());
    // Called with its defaults, this changes no stored opponent data: false flags and a missing
    // message leave the known values, which are now put on display.
    updateLoadingScreenQuizData();
}

// The wheel is looked up again here, and its visibility decided again, because the opponent's VIP
// state may have changed since the intro became ready.
void LoadingAnimator::onLoadingSongsAdded()
{
    if (auto wheel = loadingAnimation()) {
        wheel->setVisible(!shouldShowVipAnimation());
        TranslationManager::setText(Screen::part<rt::TextField>(wheel, "textfield", PARTS_MOVE), "LOADING_SONGS");
    }
}

void LoadingAnimator::updateLoadingScreenQuizData(
    const std::optional<std::string>& messageReceived, bool isCurrentOpponentPremium, bool isCurrentOpponentOnline)
{
    // A true flag is never turned back; an empty message keeps the one known.
    _quizScreen.isOpponentVip = _quizScreen.isOpponentVip || isCurrentOpponentPremium;
    _quizScreen.isOpponentOnline = _quizScreen.isOpponentOnline || isCurrentOpponentOnline;
    if (messageReceived && !messageReceived->empty())
        _quizScreen.message = messageReceived;
    // The data above is stored first, so nothing is lost by returning here;
    // onLoadingAnimationReady comes back to show it.
    if (!_isLoadingAnimationReady) {
        listenForIntroReady();
        return;
    }
    // Without a VIP animation the wheel is shown directly or, when the part cannot be found,
    // requested through a property on the intro clip. With one, the playing flag keeps a second
    // update from starting it again.
    if (!shouldShowVipAnimation()) {
        if (auto wheel = loadingAnimation())
            wheel->setVisible(true);
        else if (_quizScreen.gameIntro)
            FrameScript::setProperty(*_quizScreen.gameIntro, "showLoadingWheel", true);
    } else if (!_isPremiumAnimationPlaying) {
        playPremiumPowerAnimation(_quizScreen.isOpponentVip, true);
    }
    _quizScreen.showBubbleSpeech();
    if (auto status = Screen::part<rt::MovieClip>(_quizScreen.gameIntro, "friendsPanel.status", PARTS_MOVE)) {
        status->setVisible(true);
        status->gotoAndStop(_quizScreen.isOpponentOnline ? "online" : "offline");
    }
}

void LoadingAnimator::updateLoadingProgress(std::int32_t count, double progress)
{
    for (const char* path : {"friendsPanel.stars", "userPanel.stars"})
        if (auto stars = Screen::part(_quizScreen.gameIntro, path, PARTS_MOVE))
            stars->setVisible(true);
    // The first-time screen replaces the wheel, so its own hook is told instead, if one is
    // registered. The hook receives just the screen, not the count or the progress.
    if (_quizScreen.firstTimeLoadingScreen) {
        auto& slot = ScreenRegistry::instance().FirstTimeLoadingScreen;
        if (slot.updateLoadingCount)
            slot.updateLoadingCount(*_quizScreen.firstTimeLoadingScreen);
    } else if (auto wheel = loadingAnimation()) {
        wheel->gotoAndStop(progressFrame(*wheel, progress));
    }
    updateSmallIntroLoadingCount(count, progress);
}

void LoadingAnimator::updateSmallIntroLoadingCount(std::int32_t count, double progress)
{
    // Written as a negated comparison so that NaN is turned away along with 1 and above. At full
    // progress the display keeps its last count and frame.
    if (!_smallIntroLoading || !(progress < 1))
        return;
    auto circle = Screen::part<rt::MovieClip>(_smallIntroLoading, "loadingCircle", PARTS_MOVE);
    auto text = Screen::part<rt::TextField>(_smallIntroLoading, "textfield", PARTS_MOVE);
    auto wheel = Screen::part(_smallIntroLoading, "wheel", PARTS_MOVE);
    if (circle)
        circle->gotoAndStop(progressFrame(*circle, progress));
    // The text names the song being loaded, not those finished: a count of 0 shows 1.
    if (text)
        FontManager::setFormatedText(
            text, TranslationManager::getText("LOADING_SONG_DESC", rt::Value::object({{"nb", count + 1}})));
    // Centres the row of circle and text on x = 0, as long as the animation plays; afterwards the
    // fold owns these positions. The text is widened first because the circle's place depends on
    // it, and it never shrinks here. With a circle 100 wide and a text 200 wide, the circle goes
    // to -150, the wheel to -120 and the text to -50, ending at 150.
    if (_isPremiumAnimationPlaying && circle && text && wheel) {
        text->setWidth(std::max(text->width(), text->textWidth() + 10));
        circle->setX(-(circle->width() + text->width()) / 2);
        wheel->setX(circle->x() + 30);
        text->setX(circle->x() + circle->width());
    }
}

// The first call takes the picture built into the intro; later ones replace the picture stored by
// the call before. A picture without a parent is left alone, as there is no place to put the new
// one.
void LoadingAnimator::replaceOpponentPicture(const std::string& frame)
{
    auto old = _quizScreen.opponentPicture
        ? _quizScreen.opponentPicture
        : Screen::part(_quizScreen.gameIntro, "friendsPanel.friendsPicture", PARTS_MOVE);
    if (old && old->parent())
        _quizScreen.opponentPicture
            = ProfilePicture::replace(old, _quizScreen.opponentBrimId, _quizScreen.opponentFacebookId, frame);
}

void LoadingAnimator::replacePlayerPicture(const std::string& frame)
{
    auto old = _quizScreen.playerPicture ? _quizScreen.playerPicture
                                         : Screen::part(_quizScreen.gameIntro, "userPanel.userPicture", PARTS_MOVE);
    if (old && old->parent())
        _quizScreen.playerPicture = ProfilePicture::replaceMyPicture(old, frame);
}

// Callers check shouldShowVipAnimation first, so a non-VIP opponent here means the player is the
// VIP. That is why the last name needs no test: both VIP gives Together, the opponent alone
// Received, the player alone Send.
void LoadingAnimator::playPremiumPowerAnimation(bool isOpponentVip, bool showLoader)
{
    // Set before the loader is built, because updateSmallIntroLoadingCount at the end lays out its
    // row only while this is true.
    _isPremiumAnimationPlaying = true;
    bool playerVip = isPlayerVip();
    const char* name = isOpponentVip ? (playerVip ? "ui.assets.PlayQuiz.PremiumPowerTogetherAnimation"
                                                  : "ui.assets.PlayQuiz.PremiumPowerReceivedAnimation")
                                     : "ui.assets.PlayQuiz.PremiumPowerSendAnimation";
    if (isOpponentVip)
        replaceOpponentPicture("vip");
    if (playerVip)
        replacePlayerPicture("vip");
    _premiumAnimation = SymbolLibrary::instance().createAs<rt::MovieClip>(name);
    _premiumAnimation->setMouseEnabled(false);
    _premiumAnimation->setMouseChildren(false);
    if (_quizScreen.gameIntro)
        _quizScreen.gameIntro->addChild(_premiumAnimation);
    if (auto wheel = Screen::part(_quizScreen.gameIntro, "rotatingWheel", PARTS_MOVE))
        wheel->setVisible(false);
    auto weak = weakSelf(this);
    _premiumAnimation->addEventListener("PREMIUM_TEXT_READY", weak, [weak] {
        if (auto self = weak.lock())
            self->onPremiumTextReady();
    });
    _premiumAnimation->addEventListener("PREMIUM_ANIM_DONE", weak, [weak] {
        if (auto self = weak.lock())
            self->onPremiumAnimDone();
    });
    // A tap anywhere skips: on the stage when the screen is on one.
    std::shared_ptr<rt::DisplayObject> skipTarget = _quizScreen.stage();
    if (!skipTarget)
        skipTarget = _quizScreen.sharedDisplayObject();
    // Held until onPremiumAnimDone releases it, so taps stop counting as a skip once the animation
    // is over.
    _skipTap.listenWeakly(skipTarget, rt::MouseEvent::CLICK, [weak] {
        if (auto self = weak.lock())
            self->onPremiumAnimationSkipped();
    });
    // The loader is wanted while songs still load; onQuizReady passes false. Its first layout is
    // made at once for a count of 0, which reads as song 1.
    if (showLoader) {
        _smallIntroLoading = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.SmallIntroLoading");
        _smallIntroLoading->setY(150);
        _smallIntroLoading->gotoAndStop(1);
        if (_quizScreen.gameIntro)
            _quizScreen.gameIntro->addChild(_smallIntroLoading);
        updateSmallIntroLoadingCount(0, 0);
    }
}

void LoadingAnimator::onPremiumTextReady()
{
    auto texts = Screen::part(_premiumAnimation, "premiumTexts", PARTS_MOVE);
    if (!texts)
        return;
    // When both players are VIP the player's own label wins. An unknown opponent name becomes an
    // empty string.
    std::string name = isPlayerVip() ? TranslationManager::getText("ME") : _quizScreen.opponentName.value_or("");
    TranslationManager::setText(Screen::part<rt::TextField>(texts, "championPowerTextfield", PARTS_MOVE),
        "VIP_POWER_SHARED_INFO", rt::Value::object({{"name", name}}));
    TranslationManager::setText(
        Screen::part<rt::TextField>(texts, "longerTextfield", PARTS_MOVE), "VIP_FEATURE_LONGER_MUSIC_CLIPS");
    TranslationManager::setText(
        Screen::part<rt::TextField>(texts, "higherTextfield", PARTS_MOVE), "VIP_FEATURE_SOUND_QUALITY");
}

void LoadingAnimator::onPremiumAnimationSkipped()
{
    // Halts the clip so that it does not play on behind the ending, then takes the same path as a
    // natural end.
    if (_premiumAnimation)
        _premiumAnimation->stop();
    onPremiumAnimDone();
}

void LoadingAnimator::onPremiumAnimDone()
{
    // A skip and the clip's own end can both arrive; the first clears the flag and the second
    // stops here, so the future is not completed again by this pair.
    if (!_isPremiumAnimationPlaying)
        return;
    _skipTap.release();
    if (_premiumAnimation)
        _premiumAnimation->setVisible(false);
    // Both pictures take the vip frame at the end, whichever player is the VIP. The start of the
    // animation changed just the VIP's own.
    replacePlayerPicture("vip");
    replaceOpponentPicture("vip");
    // Cleared before the fold starts: a progress update during the fold may still change the count
    // and the circle's frame, but no longer moves the parts back into a row.
    _isPremiumAnimationPlaying = false;
    _isPremiumAnimationComplete = true;
    if (_smallIntroLoading)
        prepareSmallIntroLoadingClose();
    UIUtils::removeFromParent(_clickToStartButton);
    _clickToStartButton.reset();
    hideLoadingDisplay();
    _completeFuture->complete(rt::Value::null());
}

// The small display folds into its resting form over MAX_FRAME frames: the circle, the wheel and the
// text each reach their place and size on the last one.
void LoadingAnimator::prepareSmallIntroLoadingClose()
{
    auto circle = Screen::part(_smallIntroLoading, "loadingCircle", PARTS_MOVE);
    auto wheel = Screen::part(_smallIntroLoading, "wheel", PARTS_MOVE);
    auto text = Screen::part(_smallIntroLoading, "textfield", PARTS_MOVE);
    if (!circle || !wheel || !text)
        return;
    constexpr double frames = MAX_FRAME;
    // Each step is the remaining distance divided by MAX_FRAME. A circle at x = -150 has 87.7 to
    // go to -62.3, so it moves 17.54 on each of the 5 frames. The text keeps its width and ends
    // centred, at minus half of it.
    _circlePositionStep = {(-62.3 - circle->x()) / frames, (-62.3 - circle->y()) / frames};
    _wheelPositionStep = {(6 - wheel->x()) / frames, (3 - wheel->y()) / frames};
    _textPositionStep = {(-text->width() / 2 - text->x()) / frames, (90 - text->y()) / frames};
    _circleSizeStep = {(162.3 - circle->width()) / frames, (125.5 - circle->height()) / frames};
    _wheelSizeStep = {(40 - wheel->width()) / frames, (46 - wheel->height()) / frames};
    auto weak = weakSelf(this);
    _folding.release();
    _folding.listenWeakly(_quizScreen.sharedDisplayObject(), rt::Event::ENTER_FRAME, [weak] {
        if (auto self = weak.lock())
            self->animateSmallIntroLoading();
    });
    _currentFrame = MAX_FRAME;
}

void LoadingAnimator::animateSmallIntroLoading()
{
    // Five calls move the parts, and the sixth finds the counter at 0 and drops the frame
    // listener. The counter also runs down when a part is missing, so the listener still ends.
    if (_currentFrame < 1) {
        _folding.release();
        return;
    }
    auto circle = Screen::part(_smallIntroLoading, "loadingCircle", PARTS_MOVE);
    auto wheel = Screen::part(_smallIntroLoading, "wheel", PARTS_MOVE);
    auto text = Screen::part(_smallIntroLoading, "textfield", PARTS_MOVE);
    if (circle && wheel && text) {
        auto move = [](rt::DisplayObject& object, const Step& step) {
            object.setX(object.x() + step.x);
            object.setY(object.y() + step.y);
        };
        auto grow = [](rt::DisplayObject& object, const Step& step) {
            object.setWidth(object.width() + step.x);
            object.setHeight(object.height() + step.y);
        };
        move(*circle, _circlePositionStep);
        move(*wheel, _wheelPositionStep);
        move(*text, _textPositionStep);
        grow(*circle, _circleSizeStep);
        grow(*wheel, _wheelSizeStep);
    }
    --_currentFrame;
}

// In the VIP case the returned future waits for onPremiumAnimDone, by the clip's end or a tap. If
// the animation has already finished, the other branch runs and hands back the future it
// completed.
FuturePtr<> LoadingAnimator::onQuizReady()
{
    if (shouldShowVipAnimation()) {
        // Dropping the loader now also makes onPremiumAnimDone skip the fold, since the pointer is
        // empty.
        removeSmallIntroLoading();
        addTapToStart();
        if (!_isPremiumAnimationPlaying)
            playPremiumPowerAnimation(_quizScreen.isOpponentVip, false);
    } else {
        hideLoadingDisplay();
        removeSmallIntroLoading();
        if (!_completeFuture->isComplete())
            _completeFuture->complete(rt::Value::null());
    }
    return _completeFuture;
}

// Adds just the hint; the button has no listener of its own, and the tap is heard through
// _skipTap. onPremiumAnimDone takes it away.
void LoadingAnimator::addTapToStart()
{
    _clickToStartButton = SymbolLibrary::instance().createAs<rt::MovieClip>("ui.assets.PlayQuiz.ClickToStartButton");
    _clickToStartButton->setY(425);
    if (_quizScreen.gameIntro)
        _quizScreen.gameIntro->addChild(_clickToStartButton);
    auto text = Screen::part<rt::TextField>(_clickToStartButton, "textfield", PARTS_MOVE);
    auto arrow = Screen::part(_clickToStartButton, "arrow", PARTS_MOVE);
    TranslationManager::setText(text, "TAP_ANYWHERE_BTN", rt::Value::null(), false, false);
    if (text && arrow) {
        // Fits the field to its caption, then centres text, a gap of 20 and arrow as one row. A
        // caption 140 wide gives a field of 150; with an arrow of 30 the total is 200, so the text
        // starts at -100 and the arrow at 70.
        text->setWidth(text->textWidth() + 10);
        double total = std::trunc(text->width() + 20 + arrow->width());
        text->setX(-total / 2);
        arrow->setX(text->x() + text->width() + 20);
    }
}

void LoadingAnimator::hideLoadingDisplay()
{
    UIUtils::removeFromParent(_quizScreen.firstTimeLoadingScreen);
    UIUtils::removeFromParent(loadingAnimation());
}

void LoadingAnimator::removeSmallIntroLoading()
{
    if (!_smallIntroLoading)
        return;
    // The pointer is cleared as well, which turns later calls of updateSmallIntroLoadingCount into
    // no-ops.
    _smallIntroLoading->setVisible(false);
    UIUtils::removeFromParent(_smallIntroLoading);
    _smallIntroLoading.reset();
}

} // namespace brimble
