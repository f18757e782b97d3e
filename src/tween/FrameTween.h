#pragma once

#include "tween/core/Animation.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class Ease;
class PropTween;

// The property tween: moves numeric members of one object (or of each object of a list) from
// their values at its first render to given end values, shaped by an ease, with callbacks and
// rules for other tweens of the same object (overwriting). A tween without properties whose
// target is its callback is a delayed call.
class FrameTween : public Animation {
public:
    static constexpr std::string_view version = "1.0.5";
    static constexpr std::string_view defaultOverwrite = "auto";

    // Property name to entry, for one target.
    using PropLookup = std::map<std::string, PropTween*, std::less<>>;
    // What other tweens took over before this one initialised: some names, or everything.
    struct Overwritten {
        bool all {false};
        std::set<std::string, std::less<>> names;
    };
    using SiblingList = std::vector<std::shared_ptr<FrameTween>>;
    // One target of the tween with its lookup, overwrite record and registry list. The registry
    // owns the list and the list its tweens: a tween that owned its list back would keep itself
    // alive once the registry let go (a tween still registered when the program ends).
    struct TargetState {
        rt::Value target;
        PropLookup propLookup;
        std::optional<Overwritten> overwritten;
        std::weak_ptr<SiblingList> siblings;
    };

    // Throws rt::Error "Cannot tween a null object. ..." for a null target; the refused tween
    // is off its timeline by then.
    static std::shared_ptr<FrameTween> create(const rt::Value& target, double duration, const rt::Value& vars);
    static std::shared_ptr<FrameTween> to(const rt::Value& target, double duration, const rt::Value& vars)
    {
        return create(target, duration, vars);
    }
    static std::shared_ptr<FrameTween> from(const rt::Value& target, double duration, const rt::Value& vars);
    static std::shared_ptr<FrameTween> fromTo(
        const rt::Value& target, double duration, const rt::Value& fromVars, const rt::Value& toVars);
    static std::shared_ptr<FrameTween> set(const rt::Value& target, const rt::Value& vars);
    static std::shared_ptr<FrameTween> delayedCall(
        double delay, const rt::Value& callback, const rt::Value& params = rt::Value::null(), bool useFrames = false);
    static rt::Value _prepVars(rt::Value vars, bool immediateRender = false);

    // `onlyActive` may be the vars (an object), as the original allowed.
    static void killTweensOf(
        const rt::Value& target, const rt::Value& onlyActive = false, const rt::Value& vars = rt::Value::null());
    static void killDelayedCallsTo(const rt::Value& func);
    static std::vector<std::shared_ptr<FrameTween>> getTweensOf(const rt::Value& target, bool onlyActive = false);
    static std::shared_ptr<SiblingList> _register(
        const rt::Value& target, const std::shared_ptr<FrameTween>& tween = nullptr, bool scrub = false);
    static bool _applyOverwrite(const rt::Value& target, FrameTween& tween, const PropLookup* props, int mode,
        const std::shared_ptr<SiblingList>& siblings);
    static double _checkOverlap(Animation& tween, double reference, bool zeroDur);
    static void _dumpGarbage();

    static const std::shared_ptr<Ease>& defaultEase();
    // Overwrite name to mode; empty until the first tween is built.
    static const std::map<std::string, int, std::less<>>& _overwriteLookup();
    // The event function of the plugins; null until TweenPlugin::activate runs.
    static bool (*_onPluginEvent)(std::string_view type, FrameTween& tween);
    static bool isReservedProp(std::string_view key);
    static bool hasPlugin(std::string_view name);
    static void resetForTesting();

    FrameTween(const rt::Value& target, double duration, const rt::Value& vars);
    ~FrameTween() override;
    const rt::ClassInfo& classInfo() const override;

    void render(double time, bool suppressEvents = false, bool force = false) override;
    virtual void _init();
    virtual bool _initProps(TargetState& state);
    bool _kill(const rt::Value& vars = rt::Value::null(), const rt::Value& target = rt::Value::null()) override;
    bool _enabled(bool enabled, bool ignoreTimeline = false) override;
    FrameTween& invalidate() override;

    // What a render reads comes first.
    double ratio {0};
    std::shared_ptr<PropTween> _firstPT;
    int _easeType {0};
    int _easePower {0};
    std::shared_ptr<Ease> _ease;
    std::shared_ptr<FrameTween> _startAt;
    rt::Value target;
    // Per target; one state for a single target.
    std::vector<TargetState> _states;
    bool _multi {false};
    bool _hasOverwrittenProps {false};
    int _overwrite {0};
    bool _notifyPluginsOfEnabled {false};

private:
    struct KillSet {
        std::vector<std::string> keys;
        const void* identity {nullptr};
        bool tempKill {false};
    };
    void _construct(double duration);
    // _kill with the names to take (null: everything) and the target.
    bool killWith(const KillSet* kill, const rt::Value& target);
    void unlink(PropTween* pt);
    void applyProperties();
    static KillSet namesOf(const PropLookup& lookup);
    rt::Value _targets;
};

} // namespace brimble
