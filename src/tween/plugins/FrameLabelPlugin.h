#pragma once

#include "tween/plugins/TweenPlugin.h"

namespace rt {
class MovieClip;
}

namespace brimble {

// The "frameLabel" key: moves a movie clip's playhead from the frame it stands on to the frame of
// the named label over the tween, one whole frame at a time (the clip stays stopped). An unknown
// label, or a target that is no movie clip, leaves the playhead where it is.
class FrameLabelPlugin final : public TweenPlugin {
public:
    static constexpr double API = 2;
    static Class pluginClass();

    FrameLabelPlugin();
    const rt::ClassInfo& classInfo() const override;
    bool _onInitTween(const rt::Value& target, const rt::Value& value, FrameTween& tween) override;
    void setRatio(double v) override;

    std::weak_ptr<rt::MovieClip> _clip;
    int _start {1};
    int _end {1};
};

} // namespace brimble
