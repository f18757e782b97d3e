/*
 * Animates properties of one target or a list of targets. Construction files the tween under each
 * target's identity in a shared registry, which is how tweens of the same target find and
 * overwrite each other. The first render that gets past its early exit calls _init, which builds a
 * linked list of entries with a start value and a change; each render turns the time into a ratio
 * and applies it to that list. Kills remove entries by name and disable a tween that has none
 * left. Disabled tweens stay registered until the sweep in _dumpGarbage drops them.
 */
#include "tween/FrameTween.h"

#include "runtime/display/Shape.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "tween/core/PropTween.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/easing/Ease.h"
#include "tween/plugins/TweenPlugin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace brimble {

namespace {

// Means "not set" in render: it equals nothing, itself included, so comparing it with a time
// cannot match by accident.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Names that are settings of the tween and therefore never animated, even if the target has a
// property of that name. They are also left out of the start values copied in _init. The array
// size has to grow with the list.
constexpr std::array<std::string_view, 35> reservedProps {"ease", "delay", "overwrite", "onComplete",
    "onCompleteParams", "onCompleteScope", "useFrames", "runBackwards", "startAt", "onUpdate", "onUpdateParams",
    "onUpdateScope", "onStart", "onStartParams", "onStartScope", "onReverseComplete", "onReverseCompleteParams",
    "onReverseCompleteScope", "onRepeat", "onRepeatParams", "onRepeatScope", "easeParams", "yoyo", "onCompleteListener",
    "onUpdateListener", "onStartListener", "onReverseCompleteListener", "onRepeatListener", "orientToBezier",
    "immediateRender", "repeat", "repeatDelay", "data", "paused", "reversed"};

// Holding the target keeps its address from being reused by another object while that address is
// the key. The list is shared so that a tween's per-target state can watch it weakly and notice
// when it is gone.
struct RegistryEntry {
    rt::Value target;
    std::shared_ptr<FrameTween::SiblingList> list;
};

// The tween registry: target (by identity, held strongly until the sweep) to its tweens.
std::unordered_map<const void*, RegistryEntry>& registry()
{
    static std::unordered_map<const void*, RegistryEntry> map;
    static const rt::testing::ResetOnce resetRegistration {"brimble::FrameTween", &FrameTween::resetForTesting};
    return map;
}

// Maps overwrite names to mode numbers. Being empty also tells _construct that the sweep listener
// has not been added yet.
std::map<std::string, int, std::less<>>& overwriteTable()
{
    static std::map<std::string, int, std::less<>> table;
    static const rt::testing::ResetOnce resetRegistration {"brimble::FrameTween", &FrameTween::resetForTesting};
    return table;
}

// Looks at the first item alone, so a list that begins with a number or a string counts as a
// single target.
bool isListOfObjects(const rt::Value& v)
{
    return v.isArray() && v.at(0).isReferenceType();
}

// A change written as "+=N" or "-=N": the sign character followed by 1, times N.
double relativeChange(const std::string& text)
{
    // For "-=5" the sign text is "-1", which gives -1 * 5 = -5; "+=10" gives 1 * 10 = 10.
    std::string sign = text.substr(0, 1) + "1";
    return rt::parseInt(sign, 10) * rt::stringToNumber(text.substr(2));
}

bool isRelative(const rt::Value& v)
{
    // The length test comes first because the second character is read straight after it.
    return v.isString() && v.asString().size() > 1 && v.asString()[1] == '=';
}

} // namespace

std::map<std::string, TweenPlugin::Class, std::less<>>& pluginRegistry();

// While this is null, _initProps skips the plugins and treats each name as a plain property.
bool (*FrameTween::_onPluginEvent)(std::string_view type, FrameTween& tween) = nullptr;

// Built on first use and shared by the tweens that name no ease of their own.
const std::shared_ptr<Ease>& FrameTween::defaultEase()
{
    static const std::shared_ptr<Ease> e = Ease::create(rt::Value::null(), nullptr, 1, 1);
    return e;
}

const std::map<std::string, int, std::less<>>& FrameTween::_overwriteLookup()
{
    return overwriteTable();
}

bool FrameTween::isReservedProp(std::string_view key)
{
    return std::find(reservedProps.begin(), reservedProps.end(), key) != reservedProps.end();
}

bool FrameTween::hasPlugin(std::string_view name)
{
    return pluginRegistry().count(std::string(name)) != 0;
}

void FrameTween::resetForTesting()
{
    // The registry goes as it goes when the program ends; only the tweens that hold themselves
    // need letting go of first, wherever they are.
    auto old = std::move(registry());
    // A moved-from map need not be empty, so it is cleared explicitly before anything below can
    // look into it.
    registry().clear();
    for (auto& [key, entry] : old) {
        for (auto& tween : *entry.list) {
            if (tween->_holdsSelf)
                tween->releaseSelfReferences();
        }
    }
    old.clear();
    // With the table empty, the next tween constructed fills it again and adds a new sweep
    // listener.
    overwriteTable().clear();
    pluginRegistry().clear();
    _onPluginEvent = nullptr;
    Animation::resetForTesting();
}

// Stores values and nothing more. Registration needs shared_from_this, which works only once a
// shared_ptr owns the object, so it is left to create.
FrameTween::FrameTween(const rt::Value& target, double duration, const rt::Value& vars)
    : Animation(duration, vars)
    , _ease(defaultEase())
    , target(target)
{
}

FrameTween::~FrameTween() = default;

const rt::ClassInfo& FrameTween::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween::FrameTween", false);
    return info;
}

// Attaching has to come before _construct, because _construct may overwrite siblings or render at
// once, and both depend on the timeline the tween is on.
std::shared_ptr<FrameTween> FrameTween::create(const rt::Value& target, double duration, const rt::Value& vars)
{
    auto tween = std::make_shared<FrameTween>(target, duration, vars);
    tween->_attach();
    if (target.isNullish()) {
        // Off its timeline before the error leaves: a refused tween is never rendered.
        tween->Animation::_enabled(false, false);
        throw rt::Error("Cannot tween a null object. Duration: " + rt::numberToString(duration)
            + ", data: " + tween->data.toString());
    }
    tween->_construct(duration);
    return tween;
}

// Settles the overwrite mode, registers the tween under each target and, where the settings ask
// for it, renders the first state.
void FrameTween::_construct(double duration)
{
    if (overwriteTable().empty()) {
        overwriteTable() = {{"none", 0}, {"all", 1}, {"auto", 2}, {"concurrent", 3}, {"allOnStart", 4},
            {"preexisting", 5}, {"true", 1}, {"false", 0}};
        ticker()->addEventListener(
            rt::Event::ENTER_FRAME, [] { FrameTween::_dumpGarbage(); }, false, -1);
    }
    ratio = 0;
    _ease = defaultEase();
    // A number is used as the mode itself. Anything else is looked up by its text, so the boolean
    // true becomes "true" and gives 1, and an unknown name gives 0.
    if (const rt::Value* ow = vars->find("overwrite")) {
        if (ow->isNumber()) {
            _overwrite = rt::toInt32(ow->asNumber());
        } else {
            auto it = overwriteTable().find(ow->toString());
            _overwrite = it == overwriteTable().end() ? 0 : it->second;
        }
    } else {
        // The default name has to be in the table, since at() throws for a missing key.
        _overwrite = overwriteTable().at(std::string(defaultOverwrite));
    }
    auto self = std::static_pointer_cast<FrameTween>(shared_from_this());
    if (isListOfObjects(target)) {
        _multi = true;
        // The tween keeps an array of its own, so changes the caller makes to the list later
        // cannot put it out of step with _states.
        _targets = rt::Value(rt::Array::create(target.asArray()->items));
        const auto& items = _targets.asArray()->items;
        _states.resize(items.size());
        for (std::size_t i = items.size(); i-- > 0;) {
            _states[i].target = items[i];
            auto siblings = _register(items[i], self, false);
            _states[i].siblings = siblings;
            // Mode 1 does not depend on which properties are animated and acts here; modes above 1
            // wait for _initProps. The list already holds this tween, so more than one entry means
            // there are others.
            if (_overwrite == 1 && siblings->size() > 1)
                _applyOverwrite(items[i], *this, nullptr, 1, siblings);
        }
    } else {
        _states.resize(1);
        _states[0].target = target;
        auto siblings = _register(target, self, false);
        _states[0].siblings = siblings;
        if (_overwrite == 1 && siblings->size() > 1)
            _applyOverwrite(target, *this, nullptr, 1, siblings);
    }
    // A zero-length tween without delay renders at once unless immediateRender is explicitly
    // false; an absent setting does not equal false. Rendering at -_delay leaves the time at 0, so
    // force is needed to get past the early exit in render.
    const rt::Value immediate = vars->get("immediateRender");
    if (immediate.toBoolean() || (duration == 0 && _delay == 0 && !immediate.looseEquals(false)))
        render(-_delay, false, true);
}

// Unwraps a settings builder and supplies a default for immediateRender, leaving an explicit
// choice alone. A Value refers to a shared object, so these writes land on the object that was
// passed in.
rt::Value FrameTween::_prepVars(rt::Value vars, bool immediateRender)
{
    if (vars.get("_isGSVars").toBoolean())
        vars = vars.get("vars");
    if (immediateRender && !vars.hasOwn("immediateRender"))
        vars.set("immediateRender", true);
    return vars;
}

// The given values are the start. _init reads the target's present values as the end and swaps the
// two.
std::shared_ptr<FrameTween> FrameTween::from(const rt::Value& target, double duration, const rt::Value& vars)
{
    rt::Value v = _prepVars(vars, true);
    v.set("runBackwards", true);
    return create(target, duration, v);
}

std::shared_ptr<FrameTween> FrameTween::fromTo(
    const rt::Value& target, double duration, const rt::Value& fromVars, const rt::Value& toVars)
{
    rt::Value to = _prepVars(toVars, true);
    rt::Value fromV = _prepVars(fromVars, false);
    to.set("startAt", fromV);
    // Rendering at once is the default here, and an explicit false in either settings object turns
    // it off.
    to.set("immediateRender",
        !(to.get("immediateRender").looseEquals(false) || fromV.get("immediateRender").looseEquals(false)));
    return create(target, duration, to);
}

std::shared_ptr<FrameTween> FrameTween::set(const rt::Value& target, const rt::Value& vars)
{
    return create(target, 0, vars);
}

// The callback is also the target, so killDelayedCallsTo can find the call by the function's
// identity. It is set for both directions to fire whichever way the playhead passes. Overwrite
// mode 0 leaves other pending calls of the same function alone, and immediateRender is off so that
// nothing fires on creation.
std::shared_ptr<FrameTween> FrameTween::delayedCall(
    double delay, const rt::Value& callback, const rt::Value& params, bool useFrames)
{
    return create(callback, 0,
        rt::Value::object({{"delay", delay}, {"onComplete", callback}, {"onCompleteParams", params},
            {"onReverseComplete", callback}, {"onReverseCompleteParams", params}, {"immediateRender", false},
            {"useFrames", useFrames}, {"overwrite", 0}}));
}

// Without a tween this is a lookup, which still creates an empty list for an unknown target; the
// sweep removes such lists.
std::shared_ptr<FrameTween::SiblingList> FrameTween::_register(
    const rt::Value& target, const std::shared_ptr<FrameTween>& tween, bool scrub)
{
    auto& entry = registry()[target.identity()];
    if (!entry.list) {
        entry.target = target;
        entry.list = std::make_shared<SiblingList>();
    }
    auto list = entry.list;
    if (tween) {
        list->push_back(tween);
        if (scrub) {
            // A tween that was disabled and enabled again may still be listed. The walk starts
            // just before the new last entry, so that one survives and older copies go.
            for (std::size_t i = list->size() - 1; i-- > 0;) {
                if ((*list)[i] == tween)
                    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return list;
}

std::vector<std::shared_ptr<FrameTween>> FrameTween::getTweensOf(const rt::Value& target, bool onlyActive)
{
    std::vector<std::shared_ptr<FrameTween>> result;
    if (target.isArray() && !target.at(0).isString() && !target.at(0).isNumber()) {
        const auto items = target.asArray()->items;
        for (std::size_t i = items.size(); i-- > 0;) {
            for (auto& t : getTweensOf(items[i], onlyActive)) {
                // A tween with several targets is listed under each of them, so it would turn up
                // more than once.
                if (std::find(result.begin(), result.end(), t) == result.end())
                    result.push_back(t);
            }
        }
        return result;
    }
    for (auto& t : *_register(target)) {
        // Disabled tweens stay listed until the next sweep and have to be filtered out here.
        if (!t->_gc && (!onlyActive || t->isActive()))
            result.push_back(t);
    }
    return result;
}

void FrameTween::killTweensOf(const rt::Value& target, const rt::Value& onlyActive, const rt::Value& vars)
{
    rt::Value v = vars;
    bool active = onlyActive.toBoolean();
    // The second argument may also be the settings object that names the properties to kill; the
    // active filter is then off.
    if (onlyActive.typeOf() == "object") {
        v = onlyActive;
        active = false;
    }
    // This list is separate from the registry's, so kills cannot disturb the walk.
    auto tweens = getTweensOf(target, active);
    for (std::size_t i = tweens.size(); i-- > 0;)
        tweens[i]->_kill(v, target);
}

void FrameTween::killDelayedCallsTo(const rt::Value& func)
{
    killTweensOf(func, false, rt::Value::null());
}

// Disables or trims the other tweens of one target according to mode. The result does not say that
// something was disabled: it is true when a plugin reported a change, which tells the caller that
// the target's values may have moved.
bool FrameTween::_applyOverwrite(const rt::Value& target, FrameTween& tween, const PropLookup* props, int mode,
    const std::shared_ptr<SiblingList>& siblings)
{
    bool changed = false;
    // Works on a copy, because disabling runs plugin hooks that may change the registry's list.
    const SiblingList list = *siblings;
    // These modes disable siblings whatever their timing. Mode 5 stops at this tween and so
    // reaches only those registered before it.
    if (mode == 1 || mode >= 4) {
        for (const auto& cur : list) {
            if (cur.get() == &tween) {
                if (mode == 5)
                    break;
                continue;
            }
            if (!cur->_gc && cur->_enabled(false, false))
                changed = true;
        }
        return changed;
    }
    // The small margin absorbs rounding when start times are compared.
    double limit = tween._startTime + 0.0000000001;
    bool zeroDur = tween._duration == 0;
    double globalStart = 0;
    bool haveGlobal = false;
    std::vector<std::shared_ptr<FrameTween>> overlaps;
    for (std::size_t i = list.size(); i-- > 0;) {
        const auto& cur = list[i];
        if (cur.get() == &tween || cur->_gc || cur->_paused)
            continue;
        if (cur->timeline != tween.timeline) {
            // The start in root time is needed only for siblings on another timeline, so it is
            // worked out when the first one turns up.
            if (!haveGlobal || globalStart == 0) {
                globalStart = _checkOverlap(tween, 0, zeroDur);
                haveGlobal = true;
            }
            // On the same timeline local times can be compared directly. A sibling from 0.5 to 1.5
            // overlaps a tween starting at 1. One that starts at the same moment is left out if
            // this tween has no length or the sibling is not initialised yet.
            if (_checkOverlap(*cur, globalStart, zeroDur) == 0)
                overlaps.push_back(cur);
        } else if (cur->_startTime <= limit && cur->_startTime + cur->totalDuration() / cur->_timeScale > limit
            && !((zeroDur || !cur->_initted) && limit - cur->_startTime <= 0.0000000002)) {
            overlaps.push_back(cur);
        }
    }
    // The overlaps were gathered from the back, so walking backwards again handles them in
    // registration order.
    for (std::size_t i = overlaps.size(); i-- > 0;) {
        auto& cur = overlaps[i];
        // Mode 2 takes away just the properties both tweens animate. The sibling is disabled only
        // if it was initialised and has nothing left; one not yet initialised keeps the names on
        // record and drops them in its own _initProps.
        if (mode == 2 && props) {
            KillSet set = namesOf(*props);
            if (cur->killWith(&set, target))
                changed = true;
        }
        if (mode != 2 || (!cur->_firstPT && cur->_initted)) {
            if (cur->_enabled(false, false))
                changed = true;
        }
    }
    return changed;
}

FrameTween::KillSet FrameTween::namesOf(const PropLookup& lookup)
{
    KillSet set;
    // The address of the lookup marks where the names came from, so killWith can tell a tween's
    // own rebuild from an outside kill.
    set.identity = &lookup;
    for (const auto& [name, pt] : lookup)
        set.keys.push_back(name);
    return set;
}

// Compares a tween with a moment in root time: positive if it starts later, 0 if it is running
// then, negative if it is over, and -100 if it has no timeline or sits under a paused one. With
// reference 3, a root tween from 2.5 to 3.5 gives 0. With reference 0, a start above 0 comes back
// unchanged, which is how the caller gets its own start.
double FrameTween::_checkOverlap(Animation& tween, double reference, bool zeroDur)
{
    SimpleTimeline* tl = tween.timeline;
    if (!tl)
        return -100;
    double scale = tl->_timeScale;
    double start = tween._startTime;
    while (tl->timeline) {
        if (tl->_paused)
            return -100;
        start += tl->_startTime;
        scale *= tl->_timeScale;
        tl = tl->timeline;
    }
    start /= scale;
    if (start > reference)
        return start - reference;
    // Starting at the very same moment does not count as an overlap here, so a tiny positive value
    // is returned instead of 0.
    if ((zeroDur && start == reference) || (!tween._initted && start - reference < 0.0000000002))
        return 0.0000000001;
    start += tween.totalDuration() / tween._timeScale / scale;
    return start > reference + 0.0000000001 ? 0 : start - reference - 0.0000000001;
}

void FrameTween::_dumpGarbage()
{
    double frame = _rootFrame;
    // Runs on frames divisible by 60: 120 / 60 is whole and goes on, 121 / 60 is not and returns.
    if (frame / 60 != std::floor(frame / 60))
        return;
    auto& map = registry();
    std::vector<std::shared_ptr<FrameTween>> dropped;
    for (auto it = map.begin(); it != map.end();) {
        auto& list = *it->second.list;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i]->_gc) {
                // Moved aside rather than destroyed here, since a destructor could reach the
                // registry in the middle of the walk.
                dropped.push_back(std::move(list[i]));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (list.empty())
            it = map.erase(it);
        else
            ++it;
    }
    // Let go of them once the registry is consistent again: their destruction may free targets.
    Animation::sweepSelfHolders();
    dropped.clear();
}

// Prepares the start values, picks the ease, builds the entries for each target and swaps the ends
// for a backwards tween. It may return early with _initted still false; the next render that gets
// that far then calls it again.
void FrameTween::_init()
{
    bool immediate = vars->get("immediateRender").toBoolean();
    rt::Value startAt = vars->get("startAt");
    if (!startAt.isNullish()) {
        // A helper left by an earlier pass is still showing its values. Rendering it before its
        // start puts the target's own values back before anything is read.
        if (_startAt)
            _startAt->render(-1, true);
        // The helper shares this tween's target, so with overwriting on it could kill the tween it
        // serves.
        startAt.set("overwrite", 0);
        startAt.set("immediateRender", true);
        _startAt = create(target, 0, startAt);
        if (immediate) {
            // Past time 0 the helper is no longer needed. At time 0 the start values are showing,
            // and reading the properties waits for the first render that moves.
            if (_time > 0)
                _startAt = nullptr;
            else if (_duration != 0)
                return;
        }
    } else if (vars->get("runBackwards").toBoolean() && _duration != 0) {
        // Second pass of a backwards tween: undoing the helper brings back the target's own
        // values, which are read below as the end.
        if (_startAt) {
            _startAt->render(-1, true);
            _startAt = nullptr;
        } else {
            auto copy = rt::Object::create();
            for (const auto& [key, value] : vars->entries()) {
                if (!isReservedProp(key))
                    copy->set(key, value);
            }
            copy->set("overwrite", 0);
            copy->set("data", "isFromStart");
            // Has zero length and no delay, so it applies the start values on creation. Without
            // immediateRender they are undone at once, but the helper stays so that rewinding
            // before the start can restore the target.
            _startAt = to(target, 0, rt::Value(copy));
            if (!immediate)
                _startAt->render(-1, true);
            else if (_time == 0)
                return;
        }
    }
    rt::Value ease = vars->get("ease");
    rt::Value easeParams = vars->get("easeParams");
    if (auto e = ease.as<Ease>()) {
        _ease = e;
        if (easeParams.isArray()) {
            // config may return nothing, in which case the ease is used as given.
            if (auto configured = e->config(easeParams.asArray()->toVector()))
                _ease = configured;
        }
    } else if (rt::isFunction(ease)) {
        _ease = Ease::create(ease, easeParams.isArray() ? easeParams.asArray() : nullptr);
    } else {
        _ease = defaultEase();
    }
    // Copied here so that render can compute the common curves itself without calling the ease.
    _easeType = _ease->_type;
    _easePower = _ease->_power;
    _firstPT = nullptr;
    bool initPlugins = false;
    for (std::size_t i = _states.size(); i-- > 0;) {
        if (_multi)
            _states[i].propLookup.clear();
        if (_initProps(_states[i]))
            initPlugins = true;
    }
    if (initPlugins && _onPluginEvent)
        _onPluginEvent("_onInitAllProps", *this);
    // All properties were taken by others, so there is nothing to animate. A function as target is
    // exempt: a delayed call has no properties and still has to fire.
    if (_hasOverwrittenProps && !_firstPT && !rt::isFunction(target))
        _enabled(false, false);
    if (vars->get("runBackwards").toBoolean()) {
        for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
            // Swaps the ends. With the target at 10 and a given value of 100, s = 10 and c = 90
            // become s = 100 and c = -90, so it plays from 100 to 10. A plugin entry goes from 0
            // and 1 to 1 and -1, which runs its ratio backwards.
            pt->s += pt->c;
            pt->c = -pt->c;
        }
    }
    _onUpdate = vars->get("onUpdate");
    _initted = true;
}

// Builds the entries for one target and returns whether a plugin wants the call after all targets
// are done. It starts over when a kill or an overwrite reports that the target's values may have
// changed.
bool FrameTween::_initProps(TargetState& state)
{
    const rt::Value& tgt = state.target;
    if (tgt.isNullish())
        return false;
    bool initPlugins = false;
    // A copy, because the loop may write to vars while walking its entries.
    const rt::Object::Entries entries = vars->entries();
    for (const auto& [name, val] : entries) {
        const std::string p = name.str();
        if (isReservedProp(p)) {
            if (mentionsSelf(val))
                vars->set(p, _swapSelfInParams(val.asArray()));
            continue;
        }
        // A plugin gets the first try at a name. If it declines the target, the name is handled as
        // a plain property below.
        if (auto plugin = pluginRegistry().find(p); plugin != pluginRegistry().end() && _onPluginEvent) {
            auto instance = plugin->second.create();
            if (instance && instance->_onInitTween(tgt, val, *this)) {
                // With start 0 and change 1 the plugin receives the ratio itself. The new entry
                // becomes the head of the list.
                _firstPT = std::make_shared<PropTween>(
                    rt::Value(instance), "setRatio", 0, 1, p, true, _firstPT, instance->_priority);
                // Each name the plugin covers leads to the same entry, so a kill by any of them
                // finds it.
                for (std::size_t i = instance->_overwriteProps.size(); i-- > 0;)
                    state.propLookup[instance->_overwriteProps[i]] = _firstPT.get();
                if (instance->_priority != 0 || instance->hasHook("_onInitAllProps"))
                    initPlugins = true;
                if (instance->hasHook("_onDisable") || instance->hasHook("_onEnable"))
                    _notifyPluginsOfEnabled = true;
                continue;
            }
        }
        auto pt = std::make_shared<PropTween>(tgt, p, 0, 1, p, false, _firstPT);
        _firstPT = pt;
        state.propLookup[p] = pt.get();
        if (!pt->f) {
            pt->s = PropTween::read(tgt, p).toNumber();
        } else {
            rt::Value getter;
            // For a setter the start value comes from the matching getter, such as "getVolume" for
            // "setVolume". Without one, the method itself is called with no arguments.
            if (p.rfind("set", 0) == 0) {
                std::string getName = "get" + p.substr(3);
                rt::Value g = PropTween::read(tgt, getName);
                if (rt::isFunction(g))
                    getter = g;
            }
            if (getter.isUndefined())
                getter = PropTween::read(tgt, p);
            pt->s = getter.as<rt::Function>()->call().toNumber();
        }
        if (val.isNumber()) {
            // A number is an end value: from 20 to 100 is a change of 80.
            pt->c = val.asNumber() - pt->s;
        } else if (isRelative(val)) {
            pt->c = relativeChange(val.asString());
        } else {
            // Other text is taken as a change, not as an end: "30" on a start of 20 ends at 50.
            // Text that is not a number changes nothing.
            double n = val.toNumber();
            pt->c = std::isnan(n) ? 0 : n;
        }
    }
    // Kills that arrived before initialisation could only be recorded; they are carried out now
    // that the entries exist.
    if (state.overwritten) {
        bool changed;
        if (state.overwritten->all) {
            changed = killWith(nullptr, tgt);
        } else {
            KillSet set;
            // Naming the record itself as the source keeps killWith from writing these names back
            // into it.
            set.identity = &*state.overwritten;
            set.keys.assign(state.overwritten->names.begin(), state.overwritten->names.end());
            changed = killWith(&set, tgt);
        }
        if (changed)
            return _initProps(state);
    } else if (_overwrite > 1 && _firstPT) {
        // Gone once the sweep emptied it: a list without tweens overwrites nothing.
        auto siblings = state.siblings.lock();
        // An overwritten plugin may have changed the target on its way out, so the start values
        // just read are stale. This target's entries are dropped, without being recorded as
        // killed, and read again. The tween is not yet initialised, so the empty list does not
        // disable it.
        if (siblings && siblings->size() > 1 && _applyOverwrite(tgt, *this, &state.propLookup, _overwrite, siblings)) {
            KillSet set = namesOf(state.propLookup);
            killWith(&set, tgt);
            return _initProps(state);
        }
    }
    return initPlugins;
}

bool FrameTween::_kill(const rt::Value& vars, const rt::Value& target)
{
    // Holds the tween for the whole call, since disabling it may release the last other reference.
    auto self = shared_from_this();
    if (vars.isNullish() || (vars.isString() && vars.asString() == "all"))
        return killWith(nullptr, target);
    KillSet set;
    set.identity = vars.identity();
    set.keys = rt::enumerableKeys(vars);
    set.tempKill = vars.get("_tempKill").looseEquals(true);
    return killWith(&set, target);
}

// Kills the named properties, or all of them when kill is null, for one target, a list of targets
// or the whole tween. Removing plain properties does not make the result true; only a plugin's
// answer does.
bool FrameTween::killWith(const KillSet* kill, const rt::Value& givenTarget)
{
    if (!kill && (givenTarget.isNullish() || givenTarget.identity() == target.identity()))
        return _enabled(false, false);
    rt::Value tgt = givenTarget.toBoolean() ? givenTarget : _targets.toBoolean() ? _targets : target;
    if (isListOfObjects(tgt)) {
        bool changed = false;
        const auto items = tgt.asArray()->items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (killWith(kill, items[i]))
                changed = true;
        }
        return changed;
    }
    TargetState* state = nullptr;
    if (_multi) {
        for (std::size_t i = _states.size(); i-- > 0;) {
            // Identity is a sound match for reference types only, so a number or a string never
            // matches here.
            if (_states[i].target.identity() == tgt.identity() && tgt.isReferenceType()) {
                state = &_states[i];
                break;
            }
        }
    } else if (!_states.empty() && (tgt.identity() == target.identity())
        && (tgt.isReferenceType() || tgt.strictEquals(target))) {
        state = &_states[0];
    }
    if (!state)
        return false;
    // Lets _init tell a tween emptied by kills from one that had nothing to animate.
    _hasOverwrittenProps = true;
    if (kill) {
        if (!state->overwritten)
            state->overwritten.emplace();
    } else {
        state->overwritten = Overwritten {true, {}};
    }
    Overwritten& record = *state->overwritten;
    PropLookup& lookup = state->propLookup;
    std::vector<std::string> keys;
    if (kill) {
        keys = kill->keys;
    } else {
        for (const auto& [name, pt] : lookup)
            keys.push_back(name);
    }
    // Names are recorded so that a later _initProps does not bring them back. That is skipped when
    // they come from the record itself or from this tween's own lookup, when everything is killed
    // anyway, or when the kill is temporary.
    bool doRecord = kill && kill->identity != &record && !record.all && kill->identity != &lookup && !kill->tempKill;
    bool changed = false;
    for (const auto& p : keys) {
        auto it = lookup.find(p);
        if (it != lookup.end()) {
            PropTween* pt = it->second;
            if (pt->pg && pt->plugin()->_kill(keys))
                changed = true;
            // A plain entry leaves the list at once; a plugin entry stays while the plugin still
            // has names left to animate.
            if (!pt->pg || pt->plugin()->_overwriteProps.empty())
                unlink(pt);
            lookup.erase(it);
        }
        if (doRecord)
            record.names.insert(p);
    }
    // Before initialisation an empty list is normal, so it disables the tween only afterwards.
    if (!_firstPT && _initted)
        _enabled(false, false);
    return changed;
}

void FrameTween::unlink(PropTween* pt)
{
    if (!pt->_prev && _firstPT.get() != pt && !pt->_next)
        return; // already out of the list
    // The list may hold the last reference to the entry, and relinking its neighbours would free
    // it while its links are still being read.
    auto keep = pt->shared_from_this();
    if (pt->_prev)
        pt->_prev->_next = pt->_next;
    else if (_firstPT.get() == pt)
        _firstPT = pt->_next;
    if (pt->_next)
        pt->_next->_prev = pt->_prev;
    pt->_next = nullptr;
    pt->_prev = nullptr;
}

bool FrameTween::_enabled(bool enabled, bool ignoreTimeline)
{
    auto self = std::static_pointer_cast<FrameTween>(shared_from_this());
    // While disabled, the tween may have been swept out of the registry, or may still be listed,
    // so it is registered again with older copies removed.
    if (enabled && _gc) {
        if (_multi) {
            for (std::size_t i = _states.size(); i-- > 0;)
                _states[i].siblings = _register(_states[i].target, self, true);
        } else if (!_states.empty()) {
            _states[0].siblings = _register(target, self, true);
        }
    }
    Animation::_enabled(enabled, ignoreTimeline);
    if (_notifyPluginsOfEnabled && _firstPT && _onPluginEvent)
        return _onPluginEvent(enabled ? "_onEnable" : "_onDisable", *this);
    return false;
}

// Forgets what was read from the target, including recorded kills, so the next initialisation
// starts from current values. The plugin hook runs first, while the entries are still linked.
FrameTween& FrameTween::invalidate()
{
    if (_notifyPluginsOfEnabled && _onPluginEvent)
        _onPluginEvent("_onDisable", *this);
    _firstPT = nullptr;
    for (auto& state : _states) {
        state.overwritten.reset();
        state.propLookup.clear();
    }
    _hasOverwrittenProps = false;
    _onUpdate = rt::Value::null();
    _startAt = nullptr;
    _notifyPluginsOfEnabled = _active = _initted = false;
    return *this;
}

void FrameTween::applyProperties()
{
    PropTween* pt = _firstPT.get();
    while (pt) {
        double value = pt->s + pt->c * ratio;
        if (!pt->runsCode()) {
            pt->set(value);
            pt = pt->_next.get();
            continue;
        }
        // Code run by the entry may kill properties or the tween: the entry is held, and the walk
        // follows its link as it stands afterwards.
        auto hold = pt->shared_from_this();
        pt->set(value);
        pt = hold->_next.get();
    }
}

// Moves the tween to a time: clamps it, works out the ratio, initialises if needed, writes the
// properties and then fires the callbacks. Negative times mean the playhead is before the start.
void FrameTween::render(double time, bool suppressEvents, bool force)
{
    double prevTime = _time;
    std::string_view callback;
    bool isComplete = false;
    double rawPrevTime = NaN;
    if (time >= _duration) {
        _totalTime = _time = _duration;
        ratio = _ease->_calcEnd ? _ease->getRatio(1) : 1;
        // A reversed tween at this end is at its beginning, so it has not completed.
        if (!_reversed) {
            isComplete = true;
            callback = "onComplete";
        }
        // With no length, _time stays 0 on both sides, so the raw time of the last render shows
        // which way the playhead crossed. From -1 to 0.2 forces a render and completes; from 0.2
        // back to 0 reports onReverseComplete.
        if (_duration == 0) {
            rawPrevTime = _rawPrevTime;
            if (auto tl = parentTimeline(); tl && _startTime == tl->_duration)
                time = 0;
            if ((time == 0 || rawPrevTime < 0 || rawPrevTime == _tinyNum) && rawPrevTime != time) {
                force = true;
                if (rawPrevTime > _tinyNum)
                    callback = "onReverseComplete";
            }
            // Landing exactly on 0 with events suppressed stores _tinyNum as a reminder, so a
            // later render is forced and can still fire the callback.
            _rawPrevTime = rawPrevTime = (suppressEvents && time == 0 && _rawPrevTime != 0) ? _tinyNum : time;
        }
    } else if (time < 0.0000001) {
        _totalTime = _time = 0;
        ratio = _ease->_calcEnd ? _ease->getRatio(0) : 0;
        if (prevTime != 0 || (_duration == 0 && _rawPrevTime > 0 && _rawPrevTime != _tinyNum)) {
            callback = "onReverseComplete";
            isComplete = _reversed;
        }
        if (time < 0) {
            _active = false;
            if (_duration == 0) {
                // Forces one render on the way from the start to before it; further negative times
                // find _rawPrevTime below 0 and do not force again.
                if (_rawPrevTime >= 0)
                    force = true;
                _rawPrevTime = rawPrevTime = time;
            }
        } else if (!_initted) {
            // The time has not moved from 0, yet the first render still has to initialise.
            force = true;
        }
    } else {
        _totalTime = _time = time;
        // For a power p from 1 to 4 the curve is w to the power p + 1; other powers stay linear.
        // Type 1 at q = 0.25 with power 1: w = 0.75, squared 0.5625, ratio 0.4375. Type 3 at q =
        // 0.75: w = 0.25 doubled to 0.5, squared 0.25, ratio 1 - 0.125 = 0.875.
        if (_easeType) {
            double q = time / _duration;
            double w = q;
            if (_easeType == 1 || (_easeType == 3 && q >= 0.5))
                w = 1 - w;
            if (_easeType == 3)
                w *= 2;
            switch (_easePower) {
            case 1:
                w *= w;
                break;
            case 2:
                w *= w * w;
                break;
            case 3:
                w *= w * w * w;
                break;
            case 4:
                w *= w * w * w * w;
                break;
            default:
                break;
            }
            ratio = _easeType == 1 ? 1 - w : _easeType == 2 ? w : (q < 0.5 ? w / 2 : 1 - w / 2);
        } else {
            ratio = _ease->getRatio(time / _duration);
        }
    }
    if (_time == prevTime && !force)
        return;
    if (!_initted) {
        _init();
        // _init stops short when it has only applied start values, and it can also end with the
        // tween disabled.
        if (!_initted || _gc)
            return;
        // The ratio above was computed before _init chose the ease, so it is worked out again.
        if (_time != 0 && !isComplete)
            ratio = _ease->getRatio(_time / _duration);
        else if (isComplete && _ease->_calcEnd)
            ratio = _ease->getRatio(_time == 0 ? 0 : 1);
    }
    if (!_active && !_paused && _time != prevTime && time >= 0)
        _active = true;
    // Leaving the start. The helper moves along with the tween; before the start, a placeholder
    // callback name is set just to get into the last block, which puts the target back.
    if (prevTime == 0) {
        if (_startAt) {
            if (time >= 0)
                _startAt->render(time, suppressEvents, force);
            else if (callback.empty())
                callback = "_dummyGS";
        }
        if ((_time != 0 || _duration == 0) && !suppressEvents)
            fire("onStart");
    }
    applyProperties();
    if (!_onUpdate.isNullish()) {
        // The helper is undone before onUpdate so that the callback sees the restored values.
        // Without an onUpdate the same step is done in the last block, so it happens in one place
        // or the other.
        if (time < 0 && _startAt && _startTime != 0)
            _startAt->render(time, suppressEvents, force);
        if (!suppressEvents && (_time != prevTime || isComplete))
            callWithParams(_onUpdate, vars->get("onUpdateParams"));
    }
    // A callback above may have disabled the tween, and then nothing more is reported.
    if (!callback.empty() && !_gc) {
        if (time < 0 && _startAt && _onUpdate.isNullish() && _startTime != 0)
            _startAt->render(time, suppressEvents, force);
        finish(isComplete, callback, suppressEvents);
        // This render gave both variables the same value, so a difference means a callback
        // rendered the tween again and left the reminder behind; it is cleared.
        if (_duration == 0 && _rawPrevTime == _tinyNum && rawPrevTime != _tinyNum)
            _rawPrevTime = 0;
    }
}

} // namespace brimble
