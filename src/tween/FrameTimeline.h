/*
 * Declares a timeline whose children are placed by a position value and which is itself an
 * animation, so one timeline can sit inside another. The building methods work out a time from
 * that position and return the timeline, so calls can be chained. Names used in positions are
 * resolved against _labels, which clear can keep or drop along with the children. The overrides of
 * render, duration, _enabled and _kill let a parent drive it like any other child.
 */
#pragma once

#include "tween/core/SimpleTimeline.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brimble {

class FrameTween;

// The sequencing timeline: holds tweens, timelines, callbacks and labels at positions of its own
// time line ("+=1", "-=0.5", a label, "label+=2", a number), lays lists out together, in
// sequence or staggered, and plays, pauses, reverses and seeks as one animation.
class FrameTimeline : public SimpleTimeline {
public:
    static constexpr std::string_view version = "1.0.5";

    // The timeline starts out on the root timeline, which keeps it alive and playing after the
    // caller drops the returned pointer.
    static std::shared_ptr<FrameTimeline> create(rt::Value vars = rt::Value::null());
    explicit FrameTimeline(rt::Value vars = rt::Value::null());
    const rt::ClassInfo& classInfo() const override;

    using SimpleTimeline::add;
    // The using line keeps the base overloads of add visible, which this override would otherwise
    // hide. "+=0" stands for the current end: after a 2 second child, "-=0.5" starts the next one
    // at 1.5 and "+=1" at 3.
    FrameTimeline& add(const rt::Value& value, const rt::Value& position = "+=0", std::string_view align = "normal",
        double stagger = 0) override;
    // The default here is time 0, the start of the timeline, where add defaults to its end.
    FrameTimeline& insert(const rt::Value& value, const rt::Value& timeOrLabel = 0) override;
    FrameTimeline& to(
        const rt::Value& target, double duration, const rt::Value& vars, const rt::Value& position = "+=0");
    FrameTimeline& from(
        const rt::Value& target, double duration, const rt::Value& vars, const rt::Value& position = "+=0");
    FrameTimeline& fromTo(const rt::Value& target, double duration, const rt::Value& fromVars, const rt::Value& toVars,
        const rt::Value& position = "+=0");
    FrameTimeline& staggerTo(const rt::Value& targets, double duration, const rt::Value& vars, double stagger,
        const rt::Value& position = "+=0", const rt::Value& onCompleteAll = rt::Value::null(),
        const rt::Value& onCompleteAllParams = rt::Value::null());
    FrameTimeline& staggerFrom(const rt::Value& targets, double duration, const rt::Value& vars, double stagger = 0,
        const rt::Value& position = "+=0", const rt::Value& onCompleteAll = rt::Value::null(),
        const rt::Value& onCompleteAllParams = rt::Value::null());
    FrameTimeline& staggerFromTo(const rt::Value& targets, double duration, const rt::Value& fromVars,
        const rt::Value& toVars, double stagger = 0, const rt::Value& position = "+=0",
        const rt::Value& onCompleteAll = rt::Value::null(), const rt::Value& onCompleteAllParams = rt::Value::null());
    FrameTimeline& call(
        const rt::Value& callback, const rt::Value& params = rt::Value::null(), const rt::Value& position = "+=0");
    FrameTimeline& set(const rt::Value& target, const rt::Value& vars, const rt::Value& position = "+=0");
    FrameTimeline& addPause(const rt::Value& position = "+=0", const rt::Value& callback = rt::Value::null(),
        const rt::Value& params = rt::Value::null());
    FrameTimeline& remove(const rt::Value& value);
    FrameTimeline& append(const rt::Value& value, const rt::Value& offsetOrLabel = 0);
    FrameTimeline& insertMultiple(const rt::Value& tweens, const rt::Value& timeOrLabel = 0,
        std::string_view align = "normal", double stagger = 0);
    FrameTimeline& appendMultiple(const rt::Value& tweens, const rt::Value& offsetOrLabel = 0,
        std::string_view align = "normal", double stagger = 0);
    FrameTimeline& addLabel(const std::string& label, const rt::Value& position = "+=0");
    FrameTimeline& removeLabel(const std::string& label);
    // Gives -1 for an unknown label, so check the sign before using the result as a time.
    double getLabelTime(const std::string& label) const;
    FrameTimeline& stop();
    FrameTimeline& gotoAndPlay(const rt::Value& position, bool suppressEvents = true);
    FrameTimeline& gotoAndStop(const rt::Value& position, bool suppressEvents = true);
    bool _hasPausedChild();
    // With nested set, a child timeline comes before its own children: the list [[a, b], c] gives
    // four entries with a second, and two entries without nested.
    std::vector<std::shared_ptr<Animation>> getChildren(
        bool nested = true, bool tweens = true, bool timelines = true, double ignoreBeforeTime = -9999999999);
    std::vector<std::shared_ptr<FrameTween>> getTweensOf(const rt::Value& target, bool nested = true);
    // Labels keep their times unless adjustLabels is set.
    FrameTimeline& shiftChildren(double amount, bool adjustLabels = false, double ignoreBeforeTime = 0);
    FrameTimeline& clear(bool labels = true);
    bool usesFrames() const;

    // Events are suppressed by default here, the opposite of render.
    Animation& seek(const rt::Value& position, bool suppressEvents = true) override;
    void render(double time, bool suppressEvents = false, bool force = false) override;
    FrameTimeline& invalidate() override;
    bool _enabled(bool enabled, bool ignoreTimeline = false) override;
    bool _kill(const rt::Value& vars = rt::Value::null(), const rt::Value& target = rt::Value::null()) override;
    double duration() override;
    // Changes the time scale and leaves the children alone: writing 4 over 2 seconds of content
    // gives a scale of 0.5.
    Animation& duration(double value) override;
    double totalDuration() override;
    Animation& totalDuration(double value) override;
    FrameTimeline& _remove(Animation* tween, bool skipDisable = false) override;
    double rawTime() override;

    static std::shared_ptr<FrameTimeline> exportRoot(rt::Value vars = rt::Value::null(), bool omitDelayedCalls = true);
    static rt::Value _prepVars(rt::Value vars);
    static rt::Value _copy(const rt::Value& vars);

    // Label name to time on this timeline.
    std::shared_ptr<rt::Object> _labels;

protected:
    // A label with exactly the given text wins over reading that text as a number, so "3" means 3
    // seconds until a label "3" exists.
    double _parseTimeOrLabel(const rt::Value& timeOrLabel, const rt::Value& offsetOrLabel = 0,
        bool appendIfAbsent = false, const rt::Value& ignore = rt::Value::null());
    void _pauseCallback(const rt::Value& tween, const rt::Value& callback, const rt::Value& params);

private:
    bool _contains(const Animation& tween) const;
    void _setUp();
};

} // namespace brimble
