/*
 * Runs the loading animation as a small state machine driven from outside through the registry
 * slots. updateLoadingCount counts steps: the third starts a one-shot timer and the anticipation
 * phase, and passing four marks loading as finished. The ending needs both that mark and the
 * timer's flag, which may come in either order, so whichever side comes second calls finishAnim.
 */
#include "ui/screens/setup/FirstTimeLoadingScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenRegistry.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/RadialBackground.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(FirstTimeLoadingScreen, "ui.screens.home::FirstTimeLoadingScreen")

std::shared_ptr<FirstTimeLoadingScreen> FirstTimeLoadingScreen::create()
{
    return std::shared_ptr<FirstTimeLoadingScreen>(new FirstTimeLoadingScreen());
}

void FirstTimeLoadingScreen::registerScreen(ScreenRegistry& registry)
{
    rt::displayClassInfo(QUALIFIED_NAME.data());
    auto& slot = registry.FirstTimeLoadingScreen;
    slot.factory = []() -> std::shared_ptr<rt::Sprite> { return create(); };
    // The slots receive a plain display object, so the cast picks out this screen; an object of
    // another type is ignored.
    slot.updateLoadingCount = [](rt::DisplayObject& s) {
        if (auto* screen = dynamic_cast<FirstTimeLoadingScreen*>(&s))
            screen->updateLoadingCount();
    };
    slot.startLoadingSongs = [](rt::DisplayObject& s) {
        if (auto* screen = dynamic_cast<FirstTimeLoadingScreen*>(&s))
            screen->startLoadingSongs();
    };
}

FirstTimeLoadingScreen::~FirstTimeLoadingScreen()
{
    // The timer may still be running when the screen goes away before the delay is over.
    if (_almostThereTimer)
        _almostThereTimer->stop();
}

std::shared_ptr<rt::MovieClip> FirstTimeLoadingScreen::dude() const
{
    // The animation is built on the first stay.
    return _loadingAnim ? requirePart<rt::MovieClip>(_loadingAnim, "dude") : nullptr;
}

void FirstTimeLoadingScreen::onArrive()
{
    if (_loadingAnim)
        return; // moved on the stage, not shown anew: the count goes on
    addChild(RadialBackground::create());

    _loadingAnim = SymbolLibrary::instance().createAs<rt::MovieClip>("firstTimeLoadingAnim");
    // Both axes take the width ratio, which keeps the figure's proportions: a stage twice the
    // default width doubles its height too.
    const double widthRatio = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _loadingAnim->setScaleX(widthRatio);
    _loadingAnim->setScaleY(widthRatio);
    _loadingAnim->setX(UIUtils::stageWidth * 0.5);
    _loadingAnim->setY(UIUtils::stageHeight * 0.5);
    addChild(_loadingAnim);
    SetupArt::translate(requirePart<rt::TextField>(_loadingAnim, "dude.textMc.txt"), "LOADING_OPPONENT_MAIN_TEXT");
    _loadingCount = -1;
}

void FirstTimeLoadingScreen::startLoadingSongs()
{
    // Only the initial -1 becomes 0, so a repeated call can't reset a count under way.
    if (_loadingCount == -1)
        _loadingCount = 0;
}

void FirstTimeLoadingScreen::updateLoadingCount()
{
    ++_loadingCount;
    // Counting from 0, the third call gets here and the fifth, with a count of 5, finishes
    // loading. Testing for equality keeps later steps from restarting the delay.
    if (_loadingCount == 3) {
        if (_almostThereTimer)
            _almostThereTimer->stop();
        _almostThereTimer = rt::Timer::create(ALMOST_THERE_DELAY, 1);
        std::weak_ptr<FirstTimeLoadingScreen> weak = weakSelf(this);
        _almostThereTimer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
            if (auto self = weak.lock())
                self->onAlmostThere();
        });
        _almostThereTimer->start();
        // Null until the first stay has built the animation; the timer runs regardless.
        if (auto figure = dude()) {
            figure->gotoAndPlay("anticipation");
            SetupArt::translate(requirePart<rt::TextField>(figure, "txt"), "LOADING_OPPONENT_DELAY_TEXT");
        }
    }
    if (_loadingCount > 4) {
        _loadingFinished = true;
        if (_almostThereFlag)
            finishAnim();
    }
}

void FirstTimeLoadingScreen::onAlmostThere()
{
    _almostThereFlag = true;
    // Loading still under way leaves the ending to updateLoadingCount, which checks the flag just
    // set.
    if (_loadingFinished)
        finishAnim();
}

void FirstTimeLoadingScreen::finishAnim()
{
    if (auto figure = dude())
        figure->gotoAndPlay("excited");
}

} // namespace brimble
