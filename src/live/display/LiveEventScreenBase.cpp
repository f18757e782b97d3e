/*
 * Turns stage arrivals and departures into signals and overridable hooks, with one-time drawing on
 * the first arrival. Nothing is forwarded until attachLifecycle has run.
 */
#include "live/display/LiveEventScreenBase.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "ui/generic/AbstractScreen.h"

namespace brimble {

LiveEventScreenBase::~LiveEventScreenBase() = default;

const rt::ClassInfo& LiveEventScreenBase::registerLiveClass(
    std::string_view qualifiedName, std::function<std::shared_ptr<rt::DisplayObject>()> factory)
{
    return declareScreenClass(qualifiedName, nullptr, std::move(factory));
}

void LiveEventScreenBase::attachLifecycle()
{
    build();
    // Set after build, so an arrival or departure during it calls no hooks.
    _attached = true;
}

void LiveEventScreenBase::onArrive()
{
    if (_attached)
        added();
}

void LiveEventScreenBase::onLeave()
{
    if (_attached)
        removed();
}

bool LiveEventScreenBase::isActive() const
{
    return stage() != nullptr;
}

void LiveEventScreenBase::added()
{
    if (!_initialized) {
        // Set before the hooks run, so a nested arrival can't draw and initialise twice.
        _initialized = true;
        drawBG();
        init();
    }
    _onAdded.dispatch();
    setup();
}

void LiveEventScreenBase::removed()
{
    _onRemoved.dispatch();
    teardown();
}

void LiveEventScreenBase::destroy()
{
    // The manager disposes the screen's controller on this signal; a second destroy tells nobody.
    if (!_destroyed) {
        // Set before the dispatch, so a listener that calls destroy again doesn't trigger a second
        // signal.
        _destroyed = true;
        _onDestroy.dispatch(std::dynamic_pointer_cast<ILiveEventScreen>(sharedDisplayObject()));
    }
    _onAdded.removeAll();
    _onRemoved.removeAll();
}

} // namespace brimble
