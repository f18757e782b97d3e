#pragma once

#include "tween/plugins/TweenPlugin.h"

namespace brimble {

// The "visible" key: switches a display object's visible flag at the end of a tween (at the
// start of one that runs backwards) and keeps its first value at every other moment.
class VisiblePlugin final : public TweenPlugin {
public:
    static constexpr double API = 2;
    static Class pluginClass();

    VisiblePlugin();
    const rt::ClassInfo& classInfo() const override;
    bool _onInitTween(const rt::Value& target, const rt::Value& value, FrameTween& tween) override;
    void setRatio(double v) override;

    rt::Value _target;
    // The tween owns this plugin through its list, so the plugin only points back.
    FrameTween* _tween {nullptr};
    bool _visible {false};
    bool _initVal {false};
    int _progress {1};
};

} // namespace brimble
