/*
 * Turns a frame label into a frame number once, when the tween initialises, then maps each ratio
 * to a whole frame between the start and that number. The clip is held weakly, so setRatio does
 * nothing once the clip is gone.
 */
#include "tween/plugins/FrameLabelPlugin.h"

#include "runtime/display/MovieClip.h"
#include "runtime/reflect/Reflection.h"
#include "tween/FrameTween.h"

#include <cmath>

namespace brimble {

TweenPlugin::Class FrameLabelPlugin::pluginClass()
{
    return Class {API, [] { return std::make_shared<FrameLabelPlugin>(); }};
}

FrameLabelPlugin::FrameLabelPlugin()
    : TweenPlugin("frameLabel", 0)
{
}

const rt::ClassInfo& FrameLabelPlugin::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.plugins::FrameLabelPlugin", false);
    return info;
}

bool FrameLabelPlugin::_onInitTween(const rt::Value& target, const rt::Value& value, FrameTween&)
{
    auto clip = target.as<rt::MovieClip>();
    if (!clip)
        return false;
    _clip = clip;
    _start = clip->currentFrame();
    _end = _start;
    std::string label = value.toString();
    for (const auto& l : clip->currentLabels())
        if (l.name == label) {
            _end = l.frame;
            break;
        }
    return true;
}

void FrameLabelPlugin::setRatio(double v)
{
    auto clip = _clip.lock();
    if (!clip)
        return;
    // Rounds to the nearest frame: from 2 to 12, a ratio of 0.44 gives 6.4 and so frame 6.
    int frame = static_cast<int>(std::lround(_start + (_end - _start) * v));
    if (frame != clip->currentFrame())
        clip->gotoAndStop(frame);
}

} // namespace brimble
