/*
 * Keeps the time arithmetic of the tween engine: where an animation starts on its parent, how far
 * it has played, and how pausing, reversing, seeking and scaling change that. The ticker's
 * enter-frame event calls _updateRoot(), which renders the two static roots at their local times.
 * play(), seek(), restart() and the like come down to totalTime(), reversed() and paused(), which
 * under a parent with smoothChildTiming move _startTime so that the parent's clock meets the
 * wanted local time. Substituting "{self}" makes an animation own itself, so disabled ones are
 * queued in a shared list until sweepSelfHolders() breaks the cycle.
 */
#include "tween/core/Animation.h"

#include "runtime/display/Shape.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "tween/core/SimpleTimeline.h"

#include <cmath>
#include <limits>

namespace brimble {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::string_view SELF = "{self}";

// A NaN would spread into each start time computed from it, so it becomes 0; infinities pass
// unchanged.
double zeroIfNaN(double v)
{
    return std::isnan(v) ? 0 : v;
}

// The slot is null until ticker() fills it and again after a reset, so readers other than ticker()
// must check it.
std::shared_ptr<rt::Shape>& tickerSlot()
{
    static std::shared_ptr<rt::Shape> shape;
    return shape;
}

// Animations that hold themselves through "{self}" and are disabled: the sweep lets them go.
std::vector<std::weak_ptr<Animation>>& selfHolders()
{
    static std::vector<std::weak_ptr<Animation>> list;
    return list;
}

const std::vector<rt::Value>& noArguments()
{
    static const std::vector<rt::Value> none;
    return none;
}

} // namespace

std::shared_ptr<SimpleTimeline> Animation::_rootTimeline;
std::shared_ptr<SimpleTimeline> Animation::_rootFramesTimeline;
double Animation::_rootFrame = -1;

const rt::testing::ResetOnce resetRegistration {"brimble::Animation", &Animation::resetForTesting};
std::shared_ptr<rt::Event> Animation::_tickEvent;

void callWithParams(const rt::Value& callback, const rt::Value& params)
{
    auto fn = callback.as<rt::Function>();
    if (!fn)
        return;
    if (params.isArray()) {
        // Held for the call: the callback may replace the list it was given.
        std::shared_ptr<rt::Array> list = params.asArray();
        fn->call(list->toVector());
    } else {
        fn->call(noArguments());
    }
}

// Joining makes this test wider than the replacement: the elements "{se" and "lf}" count as a
// mention, but _swapSelfInParams() replaces whole elements only and copies such a list unchanged.
bool mentionsSelf(const rt::Value& list)
{
    if (!list.isArray())
        return false;
    std::string joined;
    for (const auto& v : list.asArray()->items)
        joined += v.isNullish() ? std::string() : v.toString();
    return joined.find(SELF) != std::string::npos;
}

// Placement on a root waits for _attach(), because shared_from_this() cannot work before a shared
// pointer owns the object. A NaN _pauseTime means "not paused", which timeScale() relies on.
Animation::Animation(double duration, rt::Value givenVars)
    : _duration(NaN)
    , _totalDuration(NaN)
    , _startTime(NaN)
    , _delay(NaN)
    , _pauseTime(NaN)
{
    rt::Value v = givenVars.toBoolean() ? givenVars : rt::Value::newObject();
    // A wrapper marked _isGSVars is opened here, so that the rest of the engine reads plain vars.
    if (v.get("_isGSVars").toBoolean())
        v = v.get("vars");
    vars = v.isObject() ? v.asObject() : rt::Object::create();
    _duration = _totalDuration = zeroIfNaN(duration);
    _delay = zeroIfNaN(vars->get("delay").toNumber());
    data = vars->get("data");
}

Animation::~Animation() = default;

const rt::ClassInfo& Animation::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.core::Animation", false);
    return info;
}

const std::shared_ptr<rt::Shape>& Animation::ticker()
{
    auto& shape = tickerSlot();
    if (!shape) {
        shape = rt::Shape::create();
        _tickEvent = std::make_shared<rt::Event>("tick", false, false);
    }
    return shape;
}

void Animation::_buildRoots()
{
    _rootFrame = 0;
    _rootFramesTimeline = std::make_shared<SimpleTimeline>();
    _rootTimeline = std::make_shared<SimpleTimeline>();
    // Timer milliseconds become seconds: roots built at 1000 ms start at 1, and a frame at 1100 ms
    // renders them at 0.1.
    _rootTimeline->_startTime = rt::getTimer() / 1000.0;
    _rootFramesTimeline->_startTime = 0;
    _rootTimeline->_active = _rootFramesTimeline->_active = true;
    ticker()->addEventListener(
        rt::Event::ENTER_FRAME, [] { Animation::_updateRoot(); }, false, 0);
}

// Walks the direct children of both roots, not those of nested timelines. The shared pointers
// returned keep the animations alive while the caller works through them.
std::vector<std::shared_ptr<Animation>> Animation::underWay()
{
    std::vector<std::shared_ptr<Animation>> out;
    for (auto* root : {_rootTimeline.get(), _rootFramesTimeline.get()}) {
        for (auto child = root ? root->_first : nullptr; child; child = child->_next) {
            if (!child->_paused && !child->_gc)
                out.push_back(child);
        }
    }
    return out;
}

void Animation::_attach()
{
    if (!_rootTimeline)
        _buildRoots();
    auto parent = vars->get("useFrames").toBoolean() ? _rootFramesTimeline : _rootTimeline;
    // The position is the parent's last rendered time, not the clock's present: with a frame at
    // 0.1 and the clock at 0.15, the animation is placed at 0.1.
    parent->add(std::static_pointer_cast<Animation>(shared_from_this()), parent->_time);
    // Set directly, since reversed(true) would go through totalTime() and move the start time. The
    // pause comes after add() because paused() cannot record one without a parent.
    _reversed = vars->get("reversed").looseEquals(true);
    if (vars->get("paused").toBoolean())
        paused(true);
}

// Raw pointers are enough here: the sibling links still own each child when its self reference
// goes.
void Animation::releaseAllSelfReferences(SimpleTimeline& tl)
{
    for (Animation* child = tl._first.get(); child; child = child->_next.get()) {
        if (child->_holdsSelf)
            child->releaseSelfReferences();
        if (auto* inner = dynamic_cast<SimpleTimeline*>(child))
            releaseAllSelfReferences(*inner);
    }
}

void Animation::resetForTesting()
{
    // Running animations that hold themselves would outlive the roots.
    for (auto* root : {_rootTimeline.get(), _rootFramesTimeline.get()}) {
        if (root)
            releaseAllSelfReferences(*root);
    }
    // Disabled animations may no longer be reachable from a root, so the queue has to be swept
    // before it is cleared.
    sweepSelfHolders();
    _rootTimeline.reset();
    _rootFramesTimeline.reset();
    _rootFrame = -1;
    tickerSlot().reset();
    _tickEvent.reset();
    selfHolders().clear();
}

void Animation::_updateRoot()
{
    _rootFrame += 1;
    // Held for the frame: a callback may reset the engine.
    auto time = _rootTimeline;
    auto frames = _rootFramesTimeline;
    double t = rt::getTimer();
    // Local time is the time since the root's start, scaled: at 1100 ms with start 1 and scale 2
    // it is 0.2.
    if (time)
        time->render((t / 1000 - time->_startTime) * time->_timeScale, false, false);
    if (frames)
        frames->render((_rootFrame - frames->_startTime) * frames->_timeScale, false, false);
    // The slot is read again after the renders, so no "tick" goes out if a callback has reset the
    // engine meanwhile.
    if (auto shape = tickerSlot(); shape && _tickEvent)
        shape->dispatchEvent(_tickEvent);
}

Animation& Animation::play(const rt::Value& from, bool suppressEvents)
{
    if (!from.isNullish())
        seek(from, suppressEvents);
    reversed(false);
    return paused(false);
}

Animation& Animation::pause(const rt::Value& atTime, bool suppressEvents)
{
    if (!atTime.isNullish())
        seek(atTime, suppressEvents);
    return paused(true);
}

Animation& Animation::resume(const rt::Value& from, bool suppressEvents)
{
    if (!from.isNullish())
        seek(from, suppressEvents);
    return paused(false);
}

Animation& Animation::seek(const rt::Value& time, bool suppressEvents)
{
    return totalTime(time.toNumber(), suppressEvents);
}

Animation& Animation::restart(bool includeDelay, bool suppressEvents)
{
    // Direction and pause are settled first because totalTime() computes the start time from both.
    reversed(false);
    paused(false);
    // Uncapped, so that a negative time is not wrapped to the end: with delay 0.5 and the parent
    // at 0.8, the start becomes 0.8 + 0.5 = 1.3.
    return totalTime(includeDelay ? -_delay : 0, suppressEvents, true);
}

Animation& Animation::reverse(const rt::Value& from, bool suppressEvents)
{
    // Null reverses from the present playhead, but another falsy value such as 0 stands for the
    // end: on a 1 second tween it seeks to 1.
    if (!from.isNullish())
        seek(from.toBoolean() ? from : rt::Value(totalDuration()), suppressEvents);
    reversed(true);
    return paused(false);
}

void Animation::render(double, bool, bool)
{
}

Animation& Animation::invalidate()
{
    return *this;
}

// Asks the parent's raw time, and the parent in turn, until an animation without a parent answers
// true. The window excludes its end: start 1, total duration 2 and scale 2 give 1 <= raw < 2.
bool Animation::isActive()
{
    auto tl = parentTimeline();
    if (!tl)
        return true;
    double raw = tl->rawTime();
    return !_gc && !_paused && tl->isActive() && raw >= _startTime && raw < _startTime + totalDuration() / _timeScale;
}

bool Animation::_enabled(bool enabled, bool ignoreTimeline)
{
    // Removal from the parent may drop the last owner, so this pointer keeps the object alive
    // until the method returns.
    auto self = shared_from_this();
    _gc = !enabled;
    _active = enabled && !_paused && _totalTime > 0 && _totalTime < _totalDuration;
    // Being queued twice does no harm, as the sweep checks _holdsSelf again and the first release
    // clears it.
    if (!enabled && _holdsSelf)
        selfHolders().push_back(std::static_pointer_cast<Animation>(self));
    if (enabled)
        restoreSelfReferences();
    if (!ignoreTimeline) {
        auto tl = parentTimeline();
        // The raw `timeline` tells whether the animation is in a parent now; the weak `_timeline`
        // supplies the parent to go back to.
        if (enabled && !timeline) {
            if (tl)
                tl->add(std::static_pointer_cast<Animation>(self), _startTime - _delay);
        } else if (!enabled && timeline) {
            if (tl)
                tl->_remove(this, true);
        }
    }
    return false;
}

bool Animation::_kill(const rt::Value&, const rt::Value&)
{
    return _enabled(false, false);
}

Animation& Animation::kill(const rt::Value& vars, const rt::Value& target)
{
    auto self = shared_from_this();
    _kill(vars, target);
    return *this;
}

// Marks the chain up to the root. Without includeSelf it starts at the parent, for changes such as
// a new start time that leave this animation's own length alone.
Animation& Animation::_uncache(bool includeSelf)
{
    Animation* tween = includeSelf ? this : timeline;
    while (tween) {
        tween->_dirty = true;
        tween = tween->timeline;
    }
    return *this;
}

std::shared_ptr<rt::Array> Animation::_swapSelfInParams(const std::shared_ptr<rt::Array>& params)
{
    // The substitution works on a copy, so the caller's list keeps its "{self}" text.
    auto copy = rt::Array::create(params->items);
    rt::Value self(std::static_pointer_cast<ScriptObject>(shared_from_this()));
    for (std::size_t i = copy->items.size(); i-- > 0;) {
        const auto& v = copy->items[i];
        if (v.isString() && v.asString() == SELF)
            copy->items[i] = self;
    }
    // The animation now owns itself through vars and the list. This flag is what makes
    // _enabled(false) queue it for the sweep.
    _holdsSelf = true;
    return copy;
}

void Animation::swapSelfInValues(rt::Object& object, bool)
{
    for (const auto& key : object.keys()) {
        rt::Value v = object.get(key);
        if (mentionsSelf(v))
            object.set(key, _swapSelfInParams(v.asArray()));
    }
}

// The caller must hold a shared pointer, since overwriting the last list entry could otherwise
// destroy the object in the middle of the loop. Lists are edited in place: one holding this
// animation and 3 becomes "{self}" and 3 again.
void Animation::releaseSelfReferences()
{
    // Each list that holds this animation gets "{self}" back in its place.
    const void* me = static_cast<const ScriptObject*>(this);
    for (const auto& [key, v] : vars->entries()) {
        if (!v.isArray())
            continue;
        for (auto& item : v.asArray()->items) {
            if (item.identity() == me)
                item = rt::Value(SELF);
        }
    }
    _holdsSelf = false;
    _releasedSelf = true;
}

// Enabling an animation again after a sweep must bring its self references back, or its callbacks
// would receive the text "{self}".
void Animation::restoreSelfReferences()
{
    if (!_releasedSelf)
        return;
    _releasedSelf = false;
    swapSelfInValues(*vars, false);
}

void Animation::fire(std::string_view key)
{
    const rt::Value* callback = vars->find(key);
    if (!callback || callback->isNullish())
        return;
    // Copied because the callback may remove itself through eventCallback(), which would leave the
    // pointer into vars dangling. Its list is looked up by suffix: "onComplete" goes with
    // "onCompleteParams".
    rt::Value fn = *callback;
    std::string paramsKey(key);
    paramsKey += "Params";
    callWithParams(fn, vars->get(paramsKey));
}

void Animation::finish(bool isComplete, std::string_view callback, bool suppressEvents)
{
    // The state is settled before the callback fires; done the other way round, a callback that
    // restarts the animation would see it disabled again afterwards.
    if (isComplete) {
        if (auto tl = parentTimeline(); tl && tl->autoRemoveChildren)
            _enabled(false, false);
        _active = false;
    }
    if (!suppressEvents)
        fire(callback);
}

rt::Value Animation::eventCallback(const rt::Value& type)
{
    if (type.isNullish())
        return rt::Value::null();
    std::string t = type.toString();
    // A name without the prefix "on" is no callback name, and the answer is then the animation
    // itself.
    if (t.rfind("on", 0) != 0)
        return rt::Value(std::static_pointer_cast<ScriptObject>(shared_from_this()));
    return vars->get(t);
}

Animation& Animation::eventCallback(const rt::Value& type, const rt::Value& callback, const rt::Value& params)
{
    if (type.isNullish())
        return *this;
    std::string t = type.toString();
    if (t.rfind("on", 0) != 0)
        return *this;
    if (callback.isNullish()) {
        vars->remove(t);
    } else {
        vars->set(t, callback);
        // Setting a callback without params overwrites an earlier list with null, so the new
        // callback is called without arguments.
        vars->set(t + "Params", mentionsSelf(params) ? rt::Value(_swapSelfInParams(params.asArray())) : params);
    }
    // _onUpdate is a second copy of the callback and has to change together with vars.
    if (t == "onUpdate")
        _onUpdate = callback.isNullish() ? rt::Value::null() : callback;
    return *this;
}

Animation& Animation::delay(double value)
{
    auto tl = parentTimeline();
    // Runs before _delay changes, since the shift needs the old value: start 1 and a delay going
    // from 0.5 to 0.8 give start 1.3.
    if (tl && tl->smoothChildTiming)
        startTime(_startTime + value - _delay);
    _delay = value;
    return *this;
}

double Animation::duration()
{
    _dirty = false;
    return _duration;
}

Animation& Animation::duration(double value)
{
    _duration = _totalDuration = value;
    _uncache(true);
    auto tl = parentTimeline();
    // A playhead inside the new length keeps its local time. Reversed at 0.5 with the parent at 3,
    // going from 1 to 2 seconds moves the start from 2.5 to 1.5.
    if (tl && tl->smoothChildTiming && _time > 0 && _time < _duration && value != 0)
        totalTime(_totalTime, true);
    return *this;
}

double Animation::totalDuration()
{
    _dirty = false;
    return _totalDuration;
}

Animation& Animation::totalDuration(double value)
{
    _dirty = false;
    return duration(value);
}

Animation& Animation::time(double value, bool suppressEvents)
{
    if (_dirty)
        totalDuration();
    if (value > _duration)
        value = _duration;
    return totalTime(value, suppressEvents);
}

// Without a parent there is no clock to measure against, and the call changes nothing.
Animation& Animation::totalTime(double time, bool suppressEvents, bool uncapped)
{
    auto tl = parentTimeline();
    if (!tl)
        return *this;
    auto self = shared_from_this();
    // Wraps once only: on 3 seconds, -1 becomes 2, but -4 becomes -1.
    if (time < 0 && !uncapped)
        time += totalDuration();
    if (tl->smoothChildTiming) {
        if (_dirty)
            totalDuration();
        if (time > _totalDuration && !uncapped)
            time = _totalDuration;
        // While paused, the parent's time counts as frozen at the moment of the pause.
        double parentTime = _paused ? _pauseTime : tl->_time;
        // With the parent at 10, total duration 3, scale 2 and a seek to 1, the start is 9.5
        // forward and 10 - (3 - 1) / 2 = 9 reversed.
        _startTime = parentTime - (_reversed ? _totalDuration - time : time) / _timeScale;
        if (!tl->_dirty)
            _uncache(false);
        // Ancestors whose playhead no longer matches their parent's time are re-seated.
        std::shared_ptr<SimpleTimeline> ancestor = tl;
        while (ancestor) {
            auto up = ancestor->parentTimeline();
            if (!up)
                break;
            double expected = (up->_time - ancestor->_startTime) * ancestor->_timeScale;
            if (expected != ancestor->_totalTime)
                ancestor->totalTime(ancestor->_totalTime, true);
            ancestor = up;
        }
    }
    // Seeking revives a disabled animation, after its start time is set so that it rejoins the
    // parent at the new place.
    if (_gc)
        _enabled(true, false);
    // A zero duration renders even at an unchanged time, because its time alone cannot show that
    // there is work to do.
    if (_totalTime != time || _duration == 0)
        render(time, suppressEvents, false);
    return *this;
}

double Animation::progress()
{
    return _time / duration();
}
Animation& Animation::progress(double value, bool suppressEvents)
{
    return totalTime(duration() * value, suppressEvents);
}
double Animation::totalProgress()
{
    return _time / duration();
}
Animation& Animation::totalProgress(double value, bool suppressEvents)
{
    return totalTime(duration() * value, suppressEvents);
}

Animation& Animation::startTime(double value)
{
    if (value != _startTime) {
        _startTime = value;
        // Adding the child again lets a sorting parent put it in its new place.
        if (timeline && timeline->_sortChildren) {
            auto self = std::static_pointer_cast<Animation>(shared_from_this());
            timeline->add(self, value - _delay);
        }
    }
    return *this;
}

Animation& Animation::timeScale(double value)
{
    // The scale is used as a divisor, so zero and NaN become a tiny positive number.
    if (value == 0 || std::isnan(value))
        value = 0.000001;
    auto tl = parentTimeline();
    if (tl && tl->smoothChildTiming) {
        double t = !std::isnan(_pauseTime) ? _pauseTime : tl->_totalTime;
        // Keeps the local time across the change: at 0.2 with start 0, going from scale 1 to 2
        // gives start 0.1, and (0.2 - 0.1) * 2 is still 0.2.
        _startTime = t - (t - _startTime) * _timeScale / value;
    }
    _timeScale = value;
    return _uncache(false);
}

Animation& Animation::reversed(bool value)
{
    if (value != _reversed) {
        // Must precede totalTime(), which reads the direction. Under smoothChildTiming the
        // playhead stays put and the start moves; otherwise the time is mirrored, 0.3 of 1 second
        // becoming 0.7.
        _reversed = value;
        auto tl = parentTimeline();
        totalTime(tl && !tl->smoothChildTiming ? totalDuration() - _totalTime : _totalTime, true);
    }
    return *this;
}

Animation& Animation::paused(bool value)
{
    auto self = shared_from_this();
    auto tl = parentTimeline();
    if (value != _paused && tl) {
        double raw = tl->rawTime();
        // Taken before _pauseTime is overwritten. It has a meaning only when resuming; when
        // pausing it is normally NaN and goes unused.
        double elapsed = raw - _pauseTime;
        if (!value && tl->smoothChildTiming) {
            // The start moves on by the length of the pause: paused at 0.3 and resumed at 0.8,
            // start 0 becomes 0.5 and the local time is still 0.3.
            _startTime += elapsed;
            _uncache(false);
        }
        _pauseTime = value ? raw : NaN;
        _paused = value;
        _active = !value && _totalTime > 0 && _totalTime < _totalDuration;
        if (!value && elapsed != 0 && _initted && duration() != 0)
            render(tl->smoothChildTiming ? _totalTime : (raw - _startTime) / _timeScale, true, true);
    }
    // Lifting the pause also revives a disabled animation; pausing one leaves it disabled.
    if (_gc && !value)
        _enabled(true, false);
    return *this;
}

void Animation::sweepSelfHolders()
{
    auto& list = selfHolders();
    // Moved out first, so that animations disabled during the releases join a fresh list instead
    // of disturbing this loop.
    auto held = std::move(list);
    list.clear();
    for (auto& weak : held) {
        auto a = weak.lock();
        // An animation enabled again since it was queued keeps its self references.
        if (a && a->_gc && a->_holdsSelf)
            a->releaseSelfReferences();
    }
}

} // namespace brimble
