/*
 * Ties a screen's taps to its stay on the stage: arriving runs initialize() and then draw(),
 * leaving runs dispose(). Since initialize() calls setupClickHandlers() on each stay and dispose()
 * releases what tap() registered, a subclass that overrides either has to call the base method.
 */
#include "ui/generic/AbstractScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/reflect/Reflection.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<AbstractScreen> AbstractScreen::create()
{
    return made(new AbstractScreen());
}

const rt::ClassInfo& AbstractScreen::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.generic::AbstractScreen", nullptr, [] { return create(); });
    return info;
}

const rt::ClassInfo& AbstractScreen::classInfo() const
{
    return classRecord();
}

void AbstractScreen::onArrive()
{
    initialize();
    draw();
}

void AbstractScreen::onLeave()
{
    dispose();
}

void AbstractScreen::initialize()
{
    localize();
    setupClickHandlers();
}

void AbstractScreen::dispose()
{
    _taps.release();
}

double AbstractScreen::scaleRatio() const
{
    return UIUtils::scaleRatio;
}

void AbstractScreen::tapImpl(
    const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::MouseEvent&)> handler, Tap kind)
{
    if (!target)
        return;
    // The tap holds the screen weakly, so a target that outlives the screen neither keeps it alive
    // nor reaches its handler.
    std::weak_ptr<AbstractScreen> weak = weakSelf(this);
    _taps.click(target, [weak, handler = std::move(handler), kind](rt::MouseEvent& event) {
        auto self = weak.lock();
        if (!self)
            return;
        const bool debounced = kind == Tap::debounced;
        double now = rt::getTimer();
        // Exactly 1000 ms is still too soon. A refused tap leaves the timestamp alone, so repeated
        // tapping does not prolong the wait.
        if (debounced && !(now - self->_lastClickTimestamp > CLICK_DELAY))
            return;
        self->_lastClickTimestamp = now;
        if (debounced) {
            if (SoundManager* sounds = SoundManager::instance())
                sounds->play(SoundBundler::SoundButtonClick);
        }
        handler(event);
    });
}

} // namespace brimble
