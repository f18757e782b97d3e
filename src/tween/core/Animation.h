#pragma once

#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class Shape;
} // namespace rt

namespace brimble {

class SimpleTimeline;

// Base of every tween and timeline of the frame-driven engine. Each animation sits on one parent
// timeline at a start time; the parent renders it at its local time. Time-based animations live
// under the root time timeline (the loop's clock in seconds), frame-based ones (`useFrames`) under
// the root frame timeline (ticks of the ticker's enter-frame event).
//
// Animations live in shared pointers: build them with the classes' `create` functions (or
// FrameTween::to), which place them on their root. A parent owns its children through `_next`;
// `_prev`, `timeline` and `_timeline` do not own.
//
// The combined readers and writers (delay, duration, time, ...) read without an argument and set
// with one, whatever its value; writers return the animation.
class Animation : public rt::ScriptObject {
public:
    static constexpr std::string_view version = "1.0.1";
    static constexpr double _tinyNum = 0.0000000001;

    Animation(double duration, rt::Value vars);
    ~Animation() override;
    const rt::ClassInfo& classInfo() const override;

    virtual Animation& play(const rt::Value& from = rt::Value::null(), bool suppressEvents = true);
    virtual Animation& pause(const rt::Value& atTime = rt::Value::null(), bool suppressEvents = true);
    virtual Animation& resume(const rt::Value& from = rt::Value::null(), bool suppressEvents = true);
    virtual Animation& seek(const rt::Value& time, bool suppressEvents = true);
    virtual Animation& restart(bool includeDelay = false, bool suppressEvents = true);
    virtual Animation& reverse(const rt::Value& from = rt::Value::null(), bool suppressEvents = true);
    virtual void render(double time, bool suppressEvents = false, bool force = false);
    virtual Animation& invalidate();
    virtual bool isActive();
    virtual bool _enabled(bool enabled, bool ignoreTimeline = false);
    virtual bool _kill(const rt::Value& vars = rt::Value::null(), const rt::Value& target = rt::Value::null());
    Animation& kill(const rt::Value& vars = rt::Value::null(), const rt::Value& target = rt::Value::null());

    // The stored callback of `type` (undefined when none); null for a null type.
    rt::Value eventCallback(const rt::Value& type);
    // Sets (or, with a null callback, removes) a callback; its parameter list is kept on removal.
    Animation& eventCallback(
        const rt::Value& type, const rt::Value& callback, const rt::Value& params = rt::Value::null());

    double delay() const { return _delay; }
    virtual Animation& delay(double value);
    virtual double duration();
    virtual Animation& duration(double value);
    virtual double totalDuration();
    virtual Animation& totalDuration(double value);
    double time() const { return _time; }
    Animation& time(double value, bool suppressEvents = false);
    double totalTime() const { return _totalTime; }
    Animation& totalTime(double time, bool suppressEvents = false, bool uncapped = false);
    double progress();
    Animation& progress(double value, bool suppressEvents = false);
    double totalProgress();
    Animation& totalProgress(double value, bool suppressEvents = false);
    double startTime() const { return _startTime; }
    Animation& startTime(double value);
    double timeScale() const { return _timeScale; }
    Animation& timeScale(double value);
    bool reversed() const { return _reversed; }
    Animation& reversed(bool value);
    bool paused() const { return _paused; }
    Animation& paused(bool value);

    // The ticker's enter-frame handler: advances both roots, then dispatches "tick".
    static void _updateRoot();
    // The one Shape whose enter-frame event drives the engine; never on the display list.
    static const std::shared_ptr<rt::Shape>& ticker();
    static std::shared_ptr<SimpleTimeline> _rootTimeline;
    static std::shared_ptr<SimpleTimeline> _rootFramesTimeline;
    // Everything the engine keeps between tests: roots, frame counter, ticker, tween registry,
    // plugins and the overwrite table.
    static void resetForTesting();
    // Lets go of the self references of animations disabled since the last call (the sweep).
    static void sweepSelfHolders();
    // The animations on both roots that are still to play through, paused ones left out: the
    // roots let go of what completes, and no animation of the engine repeats.
    static std::vector<std::shared_ptr<Animation>> underWay();

    // Fields; those beginning with an underscore are for the engine's own classes. What a render
    // reads comes first, so that it touches few cache lines.
    double _time {0};
    double _totalTime {0};
    double _duration;
    double _totalDuration;
    double _startTime;
    double _timeScale {1};
    double _rawPrevTime {-1};
    double _delay;
    bool _active {false};
    bool _gc {false};
    bool _initted {false};
    bool _reversed {false};
    bool _dirty {false};
    bool _paused {false};
    std::shared_ptr<Animation> _next;
    Animation* _prev {nullptr};
    SimpleTimeline* timeline {nullptr};

protected:
    rt::Value _onUpdate;

public:
    double _pauseTime;
    std::weak_ptr<SimpleTimeline> _timeline;
    std::shared_ptr<rt::Object> vars;
    rt::Value data;

    static int rootFrame() { return static_cast<int>(_rootFrame); }

protected:
    // The placement steps of construction, which need the animation in its shared pointer: builds
    // the roots on first use and adds the animation to its root.
    void _attach();
    Animation& _uncache(bool includeSelf);
    std::shared_ptr<rt::Array> _swapSelfInParams(const std::shared_ptr<rt::Array>& params);
    // The parent timeline, while it exists.
    std::shared_ptr<SimpleTimeline> parentTimeline() const { return _timeline.lock(); }
    // Replaces every list value of `object` that names "{self}" by a copy holding this animation,
    // and remembers to undo it when the animation is disposed of (see releaseSelfReferences).
    void swapSelfInValues(rt::Object& object, bool reservedOnly);
    // Calls the callback stored under `key` with its parameter list.
    void fire(std::string_view key);
    // The end of a render that reached an end: a completed animation leaves a parent that removes
    // its completed children and stops being under way; then the callback fires.
    void finish(bool isComplete, std::string_view callback, bool suppressEvents);

    static double _rootFrame;
    static std::shared_ptr<rt::Event> _tickEvent;

private:
    friend class FrameTween;
    // A "{self}" substitution makes the animation hold itself; the sweep puts the text back once
    // the animation is disabled, so that nothing but its users keeps it alive.
    bool _holdsSelf {false};
    bool _releasedSelf {false};
    void releaseSelfReferences();
    void restoreSelfReferences();
    static void _buildRoots();
    static void releaseAllSelfReferences(SimpleTimeline& tl);
};

// Calls a callback value (a function) with the elements of a parameter list; none when the list
// is absent. Values that are no function are ignored.
void callWithParams(const rt::Value& callback, const rt::Value& params);
// Whether a list's elements, as text and joined without separator, contain "{self}".
bool mentionsSelf(const rt::Value& list);

} // namespace brimble
