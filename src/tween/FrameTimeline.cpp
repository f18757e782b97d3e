/*
 * Places tweens, callbacks, labels and nested timelines on one time axis and renders them as its
 * playhead moves. The building methods wrap their input in an animation and pass it to add(),
 * which resolves the position to a number through _parseTimeOrLabel() and hands the child to
 * SimpleTimeline. render() receives a local time, moves the playhead, then renders the children in
 * the direction of travel before reporting completion. Lengths are cached: while _dirty is set,
 * duration() and totalDuration() work them out again from the children. Callbacks may change the
 * timeline in the middle of a render, so the code takes snapshots and holds shared pointers around
 * them.
 */
#include "tween/FrameTimeline.h"

#include "core/log/Logger.h"
#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Number.h"
#include "tween/FrameTween.h"

#include <cmath>
#include <limits>

namespace brimble {

namespace {

// Lets the position parser tell "2.5", a time, from "+=1" or a label name, which convert to NaN.
bool isNumberText(const std::string& text)
{
    return !std::isnan(rt::stringToNumber(text));
}

rt::Value asValue(const std::shared_ptr<Animation>& a)
{
    return rt::Value(std::static_pointer_cast<rt::ScriptObject>(a));
}

} // namespace

// Construction has two phases because attaching and adding children may need shared_from_this(),
// which does not work until a shared pointer owns the object.
std::shared_ptr<FrameTimeline> FrameTimeline::create(rt::Value vars)
{
    auto tl = std::make_shared<FrameTimeline>(std::move(vars));
    tl->_attach();
    tl->_setUp();
    return tl;
}

FrameTimeline::FrameTimeline(rt::Value vars)
    : SimpleTimeline(std::move(vars))
    , _labels(rt::Object::create())
{
    autoRemoveChildren = this->vars->get("autoRemoveChildren").looseEquals(true);
    smoothChildTiming = this->vars->get("smoothChildTiming").looseEquals(true);
    _sortChildren = true;
    _onUpdate = this->vars->get("onUpdate");
}

void FrameTimeline::_setUp()
{
    swapSelfInValues(*vars, false);
    rt::Value tweens = vars->get("tweens");
    if (tweens.isArray()) {
        rt::Value align = vars->get("align");
        std::string a = align.isNullish() || align.toString().empty() ? "normal" : align.toString();
        // A missing stagger converts to NaN, which would spread into the children's start times,
        // so the call below turns it into 0.
        double s = vars->get("stagger").toNumber();
        add(tweens, 0, a, std::isnan(s) ? 0 : s);
    }
}

const rt::ClassInfo& FrameTimeline::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween::FrameTimeline", false);
    return info;
}

FrameTimeline& FrameTimeline::to(
    const rt::Value& target, double duration, const rt::Value& vars, const rt::Value& position)
{
    // Without a usable length there is nothing to animate, so the values go through set(), which
    // also decides whether they show at once.
    if (duration == 0 || std::isnan(duration))
        return set(target, vars, position);
    return add(asValue(FrameTween::create(target, duration, vars)), position);
}

FrameTimeline& FrameTimeline::from(
    const rt::Value& target, double duration, const rt::Value& vars, const rt::Value& position)
{
    return add(asValue(FrameTween::from(target, duration, vars)), position);
}

FrameTimeline& FrameTimeline::fromTo(const rt::Value& target, double duration, const rt::Value& fromVars,
    const rt::Value& toVars, const rt::Value& position)
{
    // With no length only the end values matter, so fromVars is not used.
    if (duration == 0 || std::isnan(duration))
        return set(target, toVars, position);
    return add(asValue(FrameTween::fromTo(target, duration, fromVars, toVars)), position);
}

// Builds a nested timeline with one tween per target and adds it as a single child, so
// onCompleteAll runs as that timeline's onComplete. With a stagger of 0.2, three targets start at
// 0, 0.2 and 0.4 inside it. If targets is not an array, the nested timeline stays empty.
FrameTimeline& FrameTimeline::staggerTo(const rt::Value& targets, double duration, const rt::Value& vars,
    double stagger, const rt::Value& position, const rt::Value& onCompleteAll, const rt::Value& onCompleteAllParams)
{
    auto tl = create(rt::Value::object({{"onComplete", onCompleteAll}, {"onCompleteParams", onCompleteAllParams},
        {"smoothChildTiming", smoothChildTiming}}));
    for (std::size_t i = 0; targets.isArray() && i < targets.asArray()->length(); ++i) {
        // _copy() is shallow, so copying vars alone would leave the tweens sharing one startAt
        // object. Replacing it before each copy gives each tween its own.
        if (!vars.get("startAt").isNullish())
            vars.set("startAt", _copy(vars.get("startAt")));
        tl->to(targets.at(i), duration, _copy(vars), static_cast<double>(i) * stagger);
    }
    return add(asValue(tl), position);
}

FrameTimeline& FrameTimeline::staggerFrom(const rt::Value& targets, double duration, const rt::Value& vars,
    double stagger, const rt::Value& position, const rt::Value& onCompleteAll, const rt::Value& onCompleteAllParams)
{
    rt::Value v = _prepVars(vars);
    // Unless told otherwise, the targets take their starting values now instead of waiting for
    // their staggered turn.
    if (!v.hasOwn("immediateRender"))
        v.set("immediateRender", true);
    v.set("runBackwards", true);
    return staggerTo(targets, duration, v, stagger, position, onCompleteAll, onCompleteAllParams);
}

FrameTimeline& FrameTimeline::staggerFromTo(const rt::Value& targets, double duration, const rt::Value& fromVars,
    const rt::Value& toVars, double stagger, const rt::Value& position, const rt::Value& onCompleteAll,
    const rt::Value& onCompleteAllParams)
{
    rt::Value to = _prepVars(toVars);
    rt::Value fromV = _prepVars(fromVars);
    to.set("startAt", fromV);
    // On by default, since a missing value is not loosely equal to false; an explicit false in
    // either set of values turns it off.
    to.set("immediateRender",
        !(to.get("immediateRender").looseEquals(false) || fromV.get("immediateRender").looseEquals(false)));
    return staggerTo(targets, duration, to, stagger, position, onCompleteAll, onCompleteAllParams);
}

// A callback is an ordinary child: a delayed call with no delay, whose place on the timeline
// decides when it runs.
FrameTimeline& FrameTimeline::call(const rt::Value& callback, const rt::Value& params, const rt::Value& position)
{
    return add(asValue(FrameTween::delayedCall(0, callback, params, false)), position);
}

FrameTimeline& FrameTimeline::set(const rt::Value& target, const rt::Value& givenVars, const rt::Value& position)
{
    // Resolved first because the choice of immediateRender compares it with the playhead. An
    // unknown label is created at the end.
    double at = _parseTimeOrLabel(position, 0, true);
    rt::Value v = FrameTween::_prepVars(givenVars);
    // With the playhead at 0 and the timeline running, a set at 0 applies immediately and one at 2
    // waits. A value given by the caller is kept.
    if (v.get("immediateRender").isNullish())
        v.set("immediateRender", at == _time && !_paused);
    return add(asValue(FrameTween::create(target, 0, v)), at);
}

FrameTimeline& FrameTimeline::addPause(const rt::Value& position, const rt::Value& callback, const rt::Value& params)
{
    // The timeline owns the child that owns this function, so a strong pointer here would form a
    // cycle and neither would be freed.
    std::weak_ptr<FrameTimeline> weak = std::static_pointer_cast<FrameTimeline>(shared_from_this());
    auto pauser = rt::Function::create([weak](const std::vector<rt::Value>& args) {
        if (auto self = weak.lock())
            self->_pauseCallback(args.size() > 0 ? args[0] : rt::Value(), args.size() > 1 ? args[1] : rt::Value(),
                args.size() > 2 ? args[2] : rt::Value());
    });
    // "{self}" stands for the tween making the call; _pauseCallback() reads its start time.
    return call(rt::Value(pauser), rt::Value::array({"{self}", callback, params}), position);
}

void FrameTimeline::_pauseCallback(const rt::Value& tween, const rt::Value& callback, const rt::Value& params)
{
    // A frame usually lands a little past the pause point, so the playhead goes back to it
    // exactly: a pause at 2 reached by a frame at 2.01 stops at 2.
    if (auto t = tween.as<Animation>())
        pause(t->_startTime);
    if (!callback.isNullish())
        callWithParams(callback, params);
}

// The type of the value picks the action: an animation is detached, an array is handled item by
// item, a string is taken as a label, and anything else is a target whose tweens are killed.
FrameTimeline& FrameTimeline::remove(const rt::Value& value)
{
    if (auto a = value.as<Animation>())
        return _remove(a.get(), false);
    if (value.isArray()) {
        // A copy is walked, so changes to the array during the removals do not disturb the loop.
        const auto items = value.asArray()->items;
        for (std::size_t i = items.size(); i-- > 0;)
            remove(items[i]);
        return *this;
    }
    if (value.isString())
        return removeLabel(value.asString());
    kill(rt::Value::null(), value);
    return *this;
}

// With no position the value goes to 0, whereas add() would put it at the end.
FrameTimeline& FrameTimeline::insert(const rt::Value& value, const rt::Value& timeOrLabel)
{
    return add(value, timeOrLabel.toBoolean() ? timeOrLabel : rt::Value(0), "normal", 0);
}

// The null time means "measure from the end": on a timeline of length 3, an offset of -0.5 gives
// 2.5. The value itself is passed along so that, if it is already a child, its own length is not
// counted.
FrameTimeline& FrameTimeline::append(const rt::Value& value, const rt::Value& offsetOrLabel)
{
    return add(value, _parseTimeOrLabel(rt::Value::null(), offsetOrLabel, true, value), "normal", 0);
}

FrameTimeline& FrameTimeline::insertMultiple(
    const rt::Value& tweens, const rt::Value& timeOrLabel, std::string_view align, double stagger)
{
    return add(tweens, timeOrLabel.toBoolean() ? timeOrLabel : rt::Value(0), align, stagger);
}

FrameTimeline& FrameTimeline::appendMultiple(
    const rt::Value& tweens, const rt::Value& offsetOrLabel, std::string_view align, double stagger)
{
    return add(tweens, _parseTimeOrLabel(rt::Value::null(), offsetOrLabel, true, tweens), align, stagger);
}

// A position that names an unknown label resolves to 0 here and creates no second label. Adding an
// existing label moves it.
FrameTimeline& FrameTimeline::addLabel(const std::string& label, const rt::Value& position)
{
    _labels->set(label, _parseTimeOrLabel(position, 0, false));
    return *this;
}

// Only the name goes. Children placed by it hold a plain number and stay where they are.
FrameTimeline& FrameTimeline::removeLabel(const std::string& label)
{
    _labels->remove(label);
    return *this;
}

// An unknown label gives -1, because 0 is an ordinary label time.
double FrameTimeline::getLabelTime(const std::string& label) const
{
    const rt::Value* t = _labels->find(label);
    return t ? t->toNumber() : -1;
}

// Turns a position into an absolute time on this timeline. With length 4 and a label "intro" at 2,
// null gives 4, 2.5 gives 2.5, "+=1" gives 5 and "intro-=0.5" gives 1.5. The call can change the
// timeline: it detaches `ignore` if that is a child and, with appendIfAbsent, records unknown
// labels.
double FrameTimeline::_parseTimeOrLabel(
    const rt::Value& timeOrLabel, const rt::Value& offsetOrLabel, bool appendIfAbsent, const rt::Value& ignore)
{
    // Taken out before any duration() call below, or an animation being moved to the end would be
    // placed after its own old end.
    if (auto a = ignore.as<Animation>(); a && a->timeline == this) {
        remove(ignore);
    } else if (ignore.isArray()) {
        const auto items = ignore.asArray()->items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (auto e = items[i].as<Animation>(); e && e->timeline == this)
                remove(items[i]);
        }
    }
    if (offsetOrLabel.isString()) {
        double x = 0;
        // The recursive call creates a new label at duration() plus x, so x is chosen to make that
        // sum the requested time: for length 4 and time 1, x is -3 and the label lands at 1.
        if (appendIfAbsent && timeOrLabel.isNumber() && !_labels->has(offsetOrLabel.asString()))
            x = timeOrLabel.asNumber() - duration();
        return _parseTimeOrLabel(offsetOrLabel, x, appendIfAbsent);
    }
    double offset = offsetOrLabel.toBoolean() ? offsetOrLabel.toNumber() : 0;
    // Text that reads as a number is a time, unless a label has exactly that name.
    if (timeOrLabel.isString() && (!isNumberText(timeOrLabel.asString()) || _labels->has(timeOrLabel.asString()))) {
        const std::string& text = timeOrLabel.asString();
        std::size_t i = text.find('=');
        if (i == std::string::npos) {
            if (const rt::Value* t = _labels->find(text))
                return t->toNumber() + offset;
            // While building, an unknown label is created at the end. While seeking, nothing is
            // created and the offset alone is returned, so a seek to an unknown label goes to 0.
            if (appendIfAbsent) {
                double at = duration() + offset;
                _labels->set(text, at);
                return at;
            }
            return offset;
        }
        // The character before '=' is joined to "1" to give the sign. In "intro-=0.5" the '=' is
        // at index 6, so the sign is -1 and the offset becomes -0.5.
        double sign = rt::parseInt(text.substr(i - (i > 0 ? 1 : 0), i > 0 ? 1 : 0) + "1", 10);
        offset = sign * rt::stringToNumber(text.substr(i + 1));
        // With at most one character before '=' there is no label, so the offset counts from the
        // end; otherwise the text before the sign is resolved first.
        double base = i <= 1 ? duration() : _parseTimeOrLabel(rt::Value(text.substr(0, i - 1)), 0, appendIfAbsent);
        return base + offset;
    }
    if (timeOrLabel.isNullish())
        return duration() + offset;
    return timeOrLabel.toNumber() + offset;
}

// The central way in for children. Arrays are spread out, strings become labels, functions become
// delayed calls, and other values that are not animations are logged and ignored.
FrameTimeline& FrameTimeline::add(
    const rt::Value& givenValue, const rt::Value& givenPosition, std::string_view align, double stagger)
{
    rt::Value value = givenValue;
    double position
        = givenPosition.isNumber() ? givenPosition.asNumber() : _parseTimeOrLabel(givenPosition, 0, true, value);
    if (!value.as<Animation>()) {
        if (value.isArray()) {
            double running = position;
            const auto items = value.asArray()->items;
            for (auto element : items) {
                // An inner array becomes a timeline of its own, in which the elements are all
                // placed at 0.
                if (element.isArray())
                    element = asValue(create(rt::Value::object({{"tweens", element}})));
                add(element, running);
                if (!element.isString() && !rt::isFunction(element)) {
                    if (auto child = element.as<Animation>()) {
                        // "sequence" moves the next position to this child's end, scaled by its
                        // speed: children of length 1 and 2 with a stagger of 0.1 are placed at 0
                        // and 1.1. "start" cancels the child's delay, so that the start times line
                        // up rather than the delays.
                        if (align == "sequence")
                            running = child->_startTime + child->totalDuration() / child->_timeScale;
                        else if (align == "start")
                            child->_startTime -= child->delay();
                    }
                }
                running += stagger;
            }
            // "start" changes start times after the children were added, so the cached lengths
            // have to be dropped once more.
            _uncache(true);
            return *this;
        }
        if (value.isString())
            return addLabel(value.asString(), position);
        if (rt::isFunction(value)) {
            value = asValue(FrameTween::delayedCall(0, value));
        } else {
            Logger::debug("Cannot add " + value.toString()
                + " into the FrameTimeline: it is not a tween, timeline, function, or string.");
            return *this;
        }
    }
    auto child = value.as<Animation>();
    // Read from the cached field before the child goes in, so that the comparison below can tell
    // whether the timeline grew.
    double oldDuration = _duration;
    addChild(child, position);
    if ((_gc || _time == _duration) && !_paused && oldDuration < duration()) {
        // rawTime() is not limited to the length: a timeline of length 1 that ended 3 units ago
        // reports 4, already past a child added at 1. In that case, under a parent with
        // smoothChildTiming, the time is set again to the one the playhead shows; otherwise a
        // disabled timeline is simply enabled.
        bool b = rawTime() > child->_startTime;
        // Woken up with its ancestors: the new child makes a finished timeline longer.
        Animation* tl = this;
        while (tl && !tl->_timeline.expired()) {
            auto up = tl->_timeline.lock();
            if (b && up->smoothChildTiming)
                tl->totalTime(tl->_totalTime, true);
            else if (tl->_gc)
                tl->_enabled(true, false);
            tl = tl->timeline;
        }
    }
    return *this;
}

FrameTimeline& FrameTimeline::_remove(Animation* tween, bool skipDisable)
{
    SimpleTimeline::_remove(tween, skipDisable);
    if (!_last) {
        // An emptied timeline has no length, so the playhead returns to 0 with it.
        _time = _totalTime = _duration = _totalDuration = 0;
    } else if (_time > _last->_startTime + _last->_totalDuration / _last->_timeScale) {
        // The playhead may not stay beyond the last child's end. duration() has to come first,
        // because it refreshes _totalDuration when that is stale.
        _time = duration();
        _totalTime = _totalDuration;
    }
    return *this;
}

Animation& FrameTimeline::seek(const rt::Value& position, bool suppressEvents)
{
    // Seeking never creates labels.
    return totalTime(position.isNumber() ? position.asNumber() : _parseTimeOrLabel(position, 0, false), suppressEvents);
}

FrameTimeline& FrameTimeline::stop()
{
    paused(true);
    return *this;
}

FrameTimeline& FrameTimeline::gotoAndPlay(const rt::Value& position, bool suppressEvents)
{
    play(position, suppressEvents);
    return *this;
}

FrameTimeline& FrameTimeline::gotoAndStop(const rt::Value& position, bool suppressEvents)
{
    pause(position, suppressEvents);
    return *this;
}

// Moves the playhead to `time`, given in this timeline's own time, and renders the children to
// match. Work is skipped if the playhead did not move, except where a boundary was crossed without
// changing _time, which internalForce marks.
void FrameTimeline::render(double time, bool suppressEvents, bool force)
{
    // A callback may drop the last outside reference, so the timeline keeps itself alive until the
    // method returns.
    auto self = shared_from_this();
    if (_gc)
        _enabled(true, false);
    double totalDur = _dirty ? totalDuration() : _totalDuration;
    // Snapshots for the checks further down, since children and callbacks can change these fields
    // during the walk.
    double prevTime = _time;
    double prevStart = _startTime;
    double prevTimeScale = _timeScale;
    bool prevPaused = _paused;
    std::string_view callback;
    bool isComplete = false;
    bool internalForce = false;
    double t;
    if (time >= totalDur) {
        _time = _totalTime = totalDur;
        // A paused child, at any depth, keeps the timeline from completing even with the playhead
        // at the end.
        if (!_reversed && !_hasPausedChild()) {
            isComplete = true;
            callback = "onComplete";
            // On a timeline of zero length _time is 0 before and after, so _rawPrevTime shows
            // whether the moment was crossed.
            if (_duration == 0 && (time == 0 || _rawPrevTime < 0 || _rawPrevTime == _tinyNum) && _rawPrevTime != time
                && _first) {
                internalForce = true;
                if (_rawPrevTime > _tinyNum)
                    callback = "onReverseComplete";
            }
        }
        // _tinyNum records that time 0 was reached with events suppressed. The next render at 0
        // then still sees a difference and can fire the callback.
        _rawPrevTime = (_duration == 0 && suppressEvents && time == 0 && _rawPrevTime != time) ? _tinyNum : time;
        // Children are rendered slightly past the end (2.0001 for a length of 2), so rounding
        // cannot leave the last ones just short of finishing.
        t = totalDur + 0.0001;
    } else if (time < 0.0000001) {
        _time = _totalTime = 0;
        if (prevTime != 0
            || (_duration == 0 && _rawPrevTime != _tinyNum && (_rawPrevTime > 0 || (time < 0 && _rawPrevTime >= 0)))) {
            callback = "onReverseComplete";
            // Reaching the start ends playback only when running in reverse; a jump back to 0
            // during forward play does not count as completion.
            isComplete = _reversed;
        }
        // The playhead stops at 0, but the children receive the negative time, so that those
        // starting at 0 can tell "before the start" from "at the start".
        if (time < 0) {
            _active = false;
            if (_rawPrevTime >= 0 && _first)
                internalForce = true;
            _rawPrevTime = time;
            t = time;
        } else {
            _rawPrevTime = (_duration == 0 && suppressEvents && time == 0 && _rawPrevTime != time) ? _tinyNum : time;
            t = 0;
            // A first render at 0 leaves _time unchanged, yet children that start at 0 still need
            // it.
            if (!_initted)
                internalForce = true;
        }
    } else {
        _rawPrevTime = _time = _totalTime = time;
        t = time;
    }
    // An empty timeline also stops here, without callbacks, unless the render is forced.
    if ((_time == prevTime || !_first) && !force && !internalForce)
        return;
    _initted = true;
    if (!_active && !_paused && _time != prevTime && t > 0)
        _active = true;
    if (prevTime == 0 && _time != 0 && !suppressEvents)
        fire("onStart");
    {
        // Children removed by callbacks stay allocated until the walk ends, and are not rendered.
        Walk walk(*this);
        if (_time >= prevTime) {
            Animation* tween = _first.get();
            while (tween) {
                Animation* next = tween->_next.get();
                // Stops when a callback paused the timeline during this walk. If it was paused
                // beforehand, the walk continues, so a seek on a paused timeline still updates the
                // children.
                if (_paused && !prevPaused)
                    break;
                // The next child was picked before this one ran, and a callback may have moved it
                // elsewhere in the meantime, so its parent is checked again.
                if (tween->timeline == this
                    && (tween->_active || (tween->_startTime <= _time && !tween->_paused && !tween->_gc)))
                    tween->render(childTime(*tween, t), suppressEvents, force);
                tween = next;
            }
        } else {
            Animation* tween = _last;
            while (tween) {
                Animation* prev = tween->_prev;
                if (_paused && !prevPaused)
                    break;
                // Compares with the old playhead, because children that had begun by then must be
                // rewound: going from 5 to 1, a child that starts at 3 still has to return to its
                // beginning.
                if (tween->timeline == this
                    && (tween->_active || (tween->_startTime <= prevTime && !tween->_paused && !tween->_gc)))
                    tween->render(childTime(*tween, t), suppressEvents, force);
                tween = prev;
            }
        }
    }
    if (!_onUpdate.isNullish() && !suppressEvents)
        callWithParams(_onUpdate, vars->get("onUpdateParams"));
    // Completion is reported only if it still holds after the callbacks. If a timeline of length 2
    // gained a child ending at 3 during the walk, totalDuration() is now 3 and nothing fires.
    if (!callback.empty() && !_gc && (prevStart == _startTime || prevTimeScale != _timeScale)
        && (_time == 0 || totalDur >= totalDuration()))
        finish(isComplete, callback, suppressEvents);
}

bool FrameTimeline::_hasPausedChild()
{
    for (Animation* tween = _first.get(); tween; tween = tween->_next.get()) {
        if (tween->_paused)
            return true;
        if (auto tl = dynamic_cast<FrameTimeline*>(tween); tl && tl->_hasPausedChild())
            return true;
    }
    return false;
}

// Returns the children in list order, with the contents of a nested timeline right after it.
// ignoreBeforeTime applies to direct children; one that is passed over takes its contents with it.
std::vector<std::shared_ptr<Animation>> FrameTimeline::getChildren(
    bool nested, bool tweens, bool timelines, double ignoreBeforeTime)
{
    std::vector<std::shared_ptr<Animation>> result;
    for (Animation* tween = _first.get(); tween; tween = tween->_next.get()) {
        if (tween->_startTime < ignoreBeforeTime)
            continue;
        auto shared = std::static_pointer_cast<Animation>(tween->shared_from_this());
        if (dynamic_cast<FrameTween*>(tween)) {
            if (tweens)
                result.push_back(shared);
            continue;
        }
        if (timelines)
            result.push_back(shared);
        if (nested) {
            if (auto tl = dynamic_cast<FrameTimeline*>(tween)) {
                auto inner = tl->getChildren(true, tweens, timelines);
                result.insert(result.end(), inner.begin(), inner.end());
            }
        }
    }
    return result;
}

bool FrameTimeline::_contains(const Animation& tween) const
{
    // Climbs from the tween through its parents, so the cost depends on nesting depth and not on
    // the number of children.
    for (const SimpleTimeline* tl = tween.timeline; tl; tl = tl->timeline) {
        if (tl == this)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<FrameTween>> FrameTimeline::getTweensOf(const rt::Value& target, bool nested)
{
    bool disabled = _gc;
    // A disabled timeline is enabled just for the lookup and disabled again below.
    if (disabled)
        _enabled(true, true);
    auto tweens = FrameTween::getTweensOf(target, false);
    std::vector<std::shared_ptr<FrameTween>> result;
    for (std::size_t i = tweens.size(); i-- > 0;) {
        if (tweens[i]->timeline == this || (nested && _contains(*tweens[i])))
            result.push_back(tweens[i]);
    }
    if (disabled)
        _enabled(false, true);
    return result;
}

// Moves children that start at or after ignoreBeforeTime: shifting by 1 from 2 turns starts of 0,
// 2 and 3 into 0, 3 and 4. The list is not sorted here; totalDuration() deals with children that
// are out of order.
FrameTimeline& FrameTimeline::shiftChildren(double amount, bool adjustLabels, double ignoreBeforeTime)
{
    for (Animation* tween = _first.get(); tween; tween = tween->_next.get()) {
        if (tween->_startTime >= ignoreBeforeTime)
            tween->_startTime += amount;
    }
    if (adjustLabels) {
        for (const auto& key : _labels->keys()) {
            double at = _labels->get(key).toNumber();
            if (at >= ignoreBeforeTime)
                _labels->set(key, at + amount);
        }
    }
    _uncache(true);
    return *this;
}

FrameTimeline& FrameTimeline::clear(bool labels)
{
    // A separate list, because disabling children can change the linked one.
    auto children = getChildren(false, true, true);
    _time = _totalTime = 0;
    for (std::size_t i = children.size(); i-- > 0;)
        children[i]->_enabled(false, false);
    if (labels)
        _labels = rt::Object::create();
    _uncache(true);
    return *this;
}

// Climbs to the topmost timeline and compares it with the frame-based root. Without a parent the
// answer is false.
bool FrameTimeline::usesFrames() const
{
    std::shared_ptr<SimpleTimeline> tl = _timeline.lock();
    while (tl) {
        auto up = tl->_timeline.lock();
        if (!up)
            break;
        tl = up;
    }
    return tl && tl == _rootFramesTimeline;
}

FrameTimeline& FrameTimeline::invalidate()
{
    for (Animation* tween = _first.get(); tween; tween = tween->_next.get())
        tween->invalidate();
    return *this;
}

bool FrameTimeline::_enabled(bool enabled, bool ignoreTimeline)
{
    auto self = shared_from_this();
    // _gc is true while disabled, so equality means the state really changes; otherwise the
    // children are left alone.
    if (enabled == _gc) {
        std::shared_ptr<Animation> tween = _first;
        while (tween) {
            // The next child is held by a shared pointer, since this call may unlink or release
            // the current one.
            std::shared_ptr<Animation> next = tween->_next;
            tween->_enabled(enabled, true);
            tween = std::move(next);
        }
    }
    return SimpleTimeline::_enabled(enabled, ignoreTimeline);
}

// With neither argument the whole timeline is disabled. With vars alone the kill reaches all
// nested tweens, and with a target only that target's tweens. True means that at least one of them
// changed.
bool FrameTimeline::_kill(const rt::Value& vars, const rt::Value& target)
{
    if (vars.isNullish() && target.isNullish())
        return _enabled(false, false);
    std::vector<std::shared_ptr<Animation>> tweens;
    if (target.isNullish()) {
        tweens = getChildren(true, true, false);
    } else {
        for (auto& t : getTweensOf(target))
            tweens.push_back(t);
    }
    bool changed = false;
    for (std::size_t i = tweens.size(); i-- > 0;) {
        if (tweens[i]->_kill(vars, target))
            changed = true;
    }
    return changed;
}

double FrameTimeline::duration()
{
    if (_dirty)
        totalDuration();
    return _duration;
}

// Changes the speed, not the children: asking a timeline of length 4 to last 2 sets timeScale to
// 2. A zero on either side is ignored, as it gives no usable ratio.
Animation& FrameTimeline::duration(double value)
{
    if (duration() != 0 && value != 0)
        timeScale(_duration / value);
    return *this;
}

// Recomputes stale lengths by walking back from the last child, and on the way repairs the start
// order and negative start times.
double FrameTimeline::totalDuration()
{
    if (_dirty) {
        double max = 0;
        double prevStart = std::numeric_limits<double>::infinity();
        Animation* tween = _last;
        while (tween) {
            Animation* prev = tween->_prev;
            auto hold = tween->shared_from_this();
            if (tween->_dirty)
                tween->totalDuration();
            // Walking backwards, a start later than the one just seen is out of order, so the
            // child is added again to sort it. The delay is subtracted because adding puts it
            // back.
            if (tween->_startTime > prevStart && _sortChildren && !tween->_paused) {
                add(std::static_pointer_cast<Animation>(hold), tween->_startTime - tween->_delay);
            } else {
                prevStart = tween->_startTime;
            }
            if (tween->_startTime < 0 && !tween->_paused) {
                // A child starting before 0 pushes everything right. With one at -1 of length 3
                // and another at 2 of length 1, max goes from 3 to 4 and the starts become 0 and
                // 3. Under a smooth parent this timeline starts earlier by the same amount, so the
                // children keep their place in the parent's time.
                max -= tween->_startTime;
                if (auto tl = parentTimeline(); tl && tl->smoothChildTiming)
                    _startTime += tween->_startTime / _timeScale;
                shiftChildren(-tween->_startTime, false, -9999999999);
                prevStart = 0;
            }
            double end = tween->_startTime + tween->_totalDuration / tween->_timeScale;
            if (end > max)
                max = end;
            tween = prev;
        }
        _duration = _totalDuration = max;
        // Cleared last, because adding and shifting children above can mark the lengths stale
        // again.
        _dirty = false;
    }
    return _totalDuration;
}

Animation& FrameTimeline::totalDuration(double value)
{
    if (totalDuration() != 0 && value != 0)
        timeScale(_totalDuration / value);
    return *this;
}

// The playhead as the parents' clocks put it, not limited to the length: with the parent at 10, a
// start of 4 and a timeScale of 2 it is 12, even if the length is 5.
double FrameTimeline::rawTime()
{
    if (_paused)
        return _totalTime;
    auto tl = parentTimeline();
    return tl ? (tl->rawTime() - _startTime) * _timeScale : _totalTime;
}

// Moves the root's children into one new timeline, so that everything running can be paused,
// slowed or moved together.
std::shared_ptr<FrameTimeline> FrameTimeline::exportRoot(rt::Value givenVars, bool omitDelayedCalls)
{
    rt::Value v = givenVars.isObject() ? givenVars : rt::Value::newObject();
    if (!v.hasOwn("smoothChildTiming"))
        v.set("smoothChildTiming", true);
    auto tl = create(v);
    auto root = tl->parentTimeline();
    // create() attached the new timeline to the root, so it must leave before the loop, or it
    // would be added to itself.
    root->_remove(tl.get(), true);
    // With a start of 0 and the root's current time, the moved children keep their start times and
    // carry on from where they were.
    tl->_startTime = 0;
    tl->_rawPrevTime = tl->_time = tl->_totalTime = root->_time;
    std::shared_ptr<Animation> tween = root->_first;
    while (tween) {
        // Fetched before add() moves the tween off the root's list.
        std::shared_ptr<Animation> next = tween->_next;
        auto ft = std::dynamic_pointer_cast<FrameTween>(tween);
        // A delayed call is recognised by its target being the same object as its onComplete
        // function.
        bool delayedCall
            = ft && ft->target.identity() && ft->target.identity() == ft->vars->get("onComplete").identity();
        if (!(omitDelayedCalls && delayedCall))
            tl->add(tween, tween->_startTime - tween->_delay);
        tween = std::move(next);
    }
    root->add(std::static_pointer_cast<Animation>(tl), 0);
    return tl;
}

// Unwraps a builder object marked with _isGSVars; plain values come back as they are, so later
// changes reach the caller's own object.
rt::Value FrameTimeline::_prepVars(rt::Value vars)
{
    if (vars.get("_isGSVars").toBoolean())
        return vars.get("vars");
    return vars;
}

rt::Value FrameTimeline::_copy(const rt::Value& vars)
{
    auto copy = rt::Object::create();
    for (const auto& key : rt::enumerableKeys(vars))
        copy->set(key, vars.get(key));
    return rt::Value(copy);
}

} // namespace brimble
