#pragma once

#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class FrameTween;
class PropTween;

// Lets a tween drive something other than a plain numeric member: a vars key that names an
// activated plugin is handed to a new plugin instance, which stands in the tween's list as one
// entry whose setRatio gets the tween's ratio.
class TweenPlugin : public rt::ScriptObject {
public:
    static constexpr std::string_view version = "12.0.13";
    static constexpr double API = 2;

    // A plugin class as activation takes it: its API number and a maker of fresh instances.
    struct Class {
        double API {2};
        std::function<std::shared_ptr<TweenPlugin>()> create;
    };
    // Names as a tween's kill and overwrite pass them.
    using Names = std::vector<std::string>;

    explicit TweenPlugin(std::string_view props = "", int priority = 0);
    const rt::ClassInfo& classInfo() const override;

    virtual bool _onInitTween(const rt::Value& target, const rt::Value& value, FrameTween& tween);
    PropTween* _addTween(const rt::Value& target, const std::string& propName, double start, const rt::Value& end,
        const std::string& overwriteProp = "", bool round = false);
    virtual void setRatio(double v);
    void _roundProps(const Names& lookup, bool value = true);
    virtual bool _kill(const Names& lookup);

    // The optional hooks "_onInitAllProps", "_onDisable" and "_onEnable": whether the plugin has
    // one, and calling it (true when it changed something). The base has none.
    virtual bool hasHook(std::string_view) const { return false; }
    virtual bool callHook(std::string_view) { return false; }

    static bool activate(const std::vector<Class>& plugins);
    static bool _onTweenEvent(std::string_view type, FrameTween& tween);

    std::string _propName;
    std::vector<std::string> _overwriteProps;
    int _priority {0};
    std::shared_ptr<PropTween> _firstPT;
};

} // namespace brimble
