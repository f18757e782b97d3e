/*
 * Switches a target's visible flag from the tween's ratio: _onInitTween stores the current and the
 * wanted value, and setRatio writes one of them.
 */
#include "tween/plugins/VisiblePlugin.h"

#include "runtime/reflect/Reflection.h"
#include "tween/FrameTween.h"
#include "tween/core/PropTween.h"

namespace brimble {

TweenPlugin::Class VisiblePlugin::pluginClass()
{
    return Class {API, [] { return std::make_shared<VisiblePlugin>(); }};
}

VisiblePlugin::VisiblePlugin()
    : TweenPlugin("visible", 0)
{
}

const rt::ClassInfo& VisiblePlugin::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.plugins::VisiblePlugin", false);
    return info;
}

bool VisiblePlugin::_onInitTween(const rt::Value& target, const rt::Value& value, FrameTween& tween)
{
    _target = target;
    _tween = &tween;
    _progress = tween.vars->get("runBackwards").toBoolean() ? 0 : 1;
    _initVal = PropTween::read(target, "visible").toBoolean();
    _visible = value.toBoolean();
    return true;
}

void VisiblePlugin::setRatio(double v)
{
    // A ratio of 1 counts only where time over duration equals _progress, 1 forwards and 0
    // backwards. A zero duration needs its own test, since 0 / 0 is NaN and equals nothing.
    bool show = v == 1 && (_tween->_time / _tween->_duration == _progress || _tween->_duration == 0);
    PropTween::write(_target, "visible", show ? _visible : _initVal);
}

} // namespace brimble
