/*
 * Creates the three number clips hidden at scale 0, then takes them one by one through a chain of
 * callbacks: growCurrent() tweens a clip in, countDownPause() waits, and showNextCountDownNumber()
 * removes it and either grows the next or tells the screen. The index _currentCountDownNumber
 * carries the position along that chain. The callbacks hold weak references, so the chain stops if
 * the animator is dropped.
 */
#include "ui/quiz/CountdownAnimator.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/Loop.h"
#include "tween/easing/Back.h"
#include "tween/easing/BackOut.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Subscriptions.h"
#include "ui/quiz/QuizScreen.h"
#include "ui/quiz/QuizTween.h"

namespace brimble {

// Only a reference is kept, so the screen must outlive the animator.
CountdownAnimator::CountdownAnimator(QuizScreen& quizScreen)
    : _quizScreen(quizScreen)
{
}

// Call it once per animator: the clips are appended to a list that is not emptied. The animator
// must be owned by a shared_ptr, since the callbacks lock weak references to it.
void CountdownAnimator::beginCountDown()
{
    rt::Loop::current().setFrameRate(60);
    if (_quizScreen.gameIntro)
        _quizScreen.gameIntro->gotoAndStop("countdown");
    _quizScreen.setPlaylistNameText();
    for (const char* name :
        {"ui.assets.PlayQuiz.Countdown3", "ui.assets.PlayQuiz.Countdown2", "ui.assets.PlayQuiz.Countdown1"}) {
        auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>(name);
        clip->setVisible(false);
        clip->setX(UIUtils::stageWidth * 0.5);
        // Three quarters of the way down the stage: a height of 960 gives 720.
        clip->setY(UIUtils::stageHeight * 0.5 * 1.5);
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        clip->setScaleX(0);
        clip->setScaleY(0);
        _quizScreen.addChild(clip);
        _countDownNumbers.push_back(clip);
    }
    _currentCountDownNumber = 0;
    growCurrent();
}

void CountdownAnimator::growCurrent()
{
    auto clip = _countDownNumbers[static_cast<std::size_t>(_currentCountDownNumber)];
    clip->setVisible(true);
    if (auto* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundCountDown);
    // The number grows to the intro's own scale so that the two match; without an intro the
    // general ratio is used. The easing overshoots this scale a little before settling on it.
    double scale = _quizScreen.gameIntro ? _quizScreen.gameIntro->scaleX() : UIUtils::scaleRatio;
    auto weak = weakSelf(this);
    QuizTween::to(
        clip, 0.5, {{"scaleX", scale}, {"scaleY", scale}}, QuizTween::Options().easing(Back::easeOut()).then([weak] {
            if (auto self = weak.lock())
                self->countDownPause();
        }));
}

void CountdownAnimator::countDownPause()
{
    auto weak = weakSelf(this);
    QuizTween::delayedCall(0.5, [weak] {
        if (auto self = weak.lock())
            self->showNextCountDownNumber();
    });
}

void CountdownAnimator::showNextCountDownNumber()
{
    // Only the display loses the clip; the list keeps its entry, so the indexes stay valid. After
    // the third number the index is 3, equal to the size, and the countdown ends.
    UIUtils::removeFromParent(_countDownNumbers[static_cast<std::size_t>(_currentCountDownNumber)]);
    ++_currentCountDownNumber;
    if (_currentCountDownNumber >= static_cast<int>(_countDownNumbers.size())) {
        // The screen drops this animator here; stay alive to the end of the call.
        auto keep = shared_from_this();
        _quizScreen.countdownComplete();
        return;
    }
    growCurrent();
}

} // namespace brimble
