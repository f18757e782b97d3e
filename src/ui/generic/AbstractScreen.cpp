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
    disposeClickHandlers();
}

double AbstractScreen::scaleRatio() const
{
    return UIUtils::scaleRatio;
}

void AbstractScreen::addClickHandlerImpl(
    const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::MouseEvent&)> handler, bool wrap)
{
    if (!target)
        return;
    std::weak_ptr<AbstractScreen> weak = weakSelf(this);
    rt::ListenerId id = target->addEventListener(
        rt::MouseEvent::CLICK, weak, [weak, handler = std::move(handler), wrap](rt::MouseEvent& event) {
            auto self = weak.lock();
            if (!self)
                return;
            double now = rt::getTimer();
            if (wrap && !(now - self->_lastClickTimestamp > CLICK_DELAY))
                return;
            self->_lastClickTimestamp = now;
            if (wrap) {
                if (SoundManager* sounds = SoundManager::instance())
                    sounds->play(SoundBundler::SoundButtonClick);
            }
            handler(event);
        });
    _clickTargets.push_back(target);
    _clickHandlers.push_back(id);
}

void AbstractScreen::disposeClickHandlers()
{
    for (std::size_t i = 0; i < _clickTargets.size(); ++i) {
        if (auto target = _clickTargets[i].lock())
            target->removeEventListener(rt::MouseEvent::CLICK, _clickHandlers[i]);
    }
    _clickTargets.clear();
    _clickHandlers.clear();
}

} // namespace brimble
