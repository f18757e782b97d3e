/*
 * Keeps child animations in a linked list and passes each render on to them in their own local
 * time. The `add` overloads and `insert` end in `addChild`, which takes the child from its old
 * parent before linking it, so it sits in one list at a time. Ownership runs forward through
 * `_first` and `_next`, while `_prev` and `_last` are plain pointers that must be updated along
 * with them. Removal during a render parks the child until the outermost `Walk` ends.
 */
#include "tween/core/SimpleTimeline.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<SimpleTimeline> SimpleTimeline::create(rt::Value vars)
{
    auto tl = std::make_shared<SimpleTimeline>(std::move(vars));
    tl->_attach();
    return tl;
}

SimpleTimeline::SimpleTimeline(rt::Value vars)
    : Animation(0, std::move(vars))
{
}

SimpleTimeline::~SimpleTimeline()
{
    // Unlinks the children one by one, so that a long list does not free itself recursively, and
    // leaves each survivor without a dangling parent.
    _last = nullptr;
    auto child = std::move(_first);
    while (child) {
        child->timeline = nullptr;
        child->_prev = nullptr;
        // The link is emptied before `child` is reassigned, so freeing one child cannot free the
        // rest of the chain.
        auto next = std::move(child->_next);
        child = std::move(next);
    }
}

const rt::ClassInfo& SimpleTimeline::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.core::SimpleTimeline", false);
    return info;
}

SimpleTimeline& SimpleTimeline::insert(const rt::Value& child, const rt::Value& position)
{
    return add(child, position.toBoolean() ? position : rt::Value(0), "normal", 0);
}

// A child that is not an animation is ignored, and so are the alignment and stagger here.
SimpleTimeline& SimpleTimeline::add(const rt::Value& child, const rt::Value& position, std::string_view, double)
{
    if (auto a = child.as<Animation>())
        addChild(a, position.toBoolean() ? position.toNumber() : 0);
    return *this;
}

SimpleTimeline& SimpleTimeline::add(const std::shared_ptr<Animation>& child, double position)
{
    return add(rt::Value(std::static_pointer_cast<rt::ScriptObject>(child)), rt::Value(position));
}

void SimpleTimeline::addChild(const std::shared_ptr<Animation>& child, double position)
{
    child->_startTime = position + child->_delay;
    auto me = std::static_pointer_cast<SimpleTimeline>(shared_from_this());
    // This must precede the change of `_timeline`, which it compares. With start 2, raw time 6 and
    // time scale 2, the pause time becomes 2 + 4 / 2 = 4.
    if (child->_paused && child->_timeline.lock() != me)
        child->_pauseTime = child->_startTime + (rawTime() - child->_startTime) / child->_timeScale;
    // Unlinking without disabling also covers a child already in this list, so adding it again
    // moves it.
    if (child->timeline)
        child->timeline->_remove(child.get(), true);
    child->_timeline = me;
    child->timeline = this;
    if (child->_gc)
        child->_enabled(true, true);
    Animation* prev = _last;
    if (_sortChildren) {
        double st = child->_startTime;
        // Stops at the last child starting no later, so equal starts keep the order of insertion:
        // a new 2 among 0, 2, 5 goes after the old 2.
        while (prev && prev->_startTime > st)
            prev = prev->_prev;
    }
    if (prev) {
        child->_next = std::move(prev->_next);
        prev->_next = child;
    } else {
        child->_next = std::move(_first);
        _first = child;
    }
    if (child->_next)
        child->_next->_prev = child.get();
    else
        _last = child.get();
    child->_prev = prev;
    if (!_timeline.expired())
        _uncache(true);
}

SimpleTimeline& SimpleTimeline::_remove(Animation* tween, bool skipDisable)
{
    if (!tween || tween->timeline != this)
        return *this;
    // The list may hold the last reference; the tween lives until it is unlinked.
    auto keep = tween->shared_from_this();
    if (!skipDisable)
        tween->_enabled(false, true);
    // Checked again in case disabling has already unlinked the tween.
    if (tween->timeline != this)
        return *this;
    std::shared_ptr<Animation> next = std::move(tween->_next);
    Animation* prev = tween->_prev;
    if (next)
        next->_prev = prev;
    else if (_last == tween)
        _last = prev;
    std::shared_ptr<Animation>& owner = prev ? prev->_next : _first;
    // The reference is copied before the links below drop it.
    if (_walking && owner.get() == tween)
        _removedDuringWalk.push_back(owner);
    if (prev)
        prev->_next = std::move(next);
    else if (_first.get() == tween)
        _first = std::move(next);
    tween->timeline = nullptr;
    tween->_prev = nullptr;
    tween->_next = nullptr;
    if (!_timeline.expired())
        _uncache(true);
    return *this;
}

double SimpleTimeline::rawTime()
{
    return _totalTime;
}

double SimpleTimeline::childTime(Animation& child, double time)
{
    if (!child._reversed)
        return (time - child._startTime) * child._timeScale;
    // With time 5, start 2 and scale 2, a forward child gets 6; a reversed one lasting 10 gets 10
    // - 6 = 4.
    double d = child._dirty ? child.totalDuration() : child._totalDuration;
    return d - (time - child._startTime) * child._timeScale;
}

void SimpleTimeline::render(double time, bool suppressEvents, bool force)
{
    _rawPrevTime = _time = _totalTime = time;
    Walk walk(*this);
    Animation* tween = _first.get();
    while (tween) {
        // The next sibling is read before the child acts; a callback may remove either, and
        // removed children stay allocated until the walk ends. A child a callback took out of
        // the list (killed, or moved to another timeline) is not rendered, so a kill is final.
        Animation* next = tween->_next.get();
        // An active child is rendered even before its start time, so it can follow a step
        // backwards.
        if (tween->timeline == this && (tween->_active || (time >= tween->_startTime && !tween->_paused)))
            tween->render(childTime(*tween, time), suppressEvents, force);
        tween = next;
    }
}

SimpleTimeline::Walk::~Walk()
{
    if (--_timeline._walking == 0 && !_timeline._removedDuringWalk.empty()) {
        // Moved to a local first, so destructors that run here do not touch the vector being
        // emptied.
        auto removed = std::move(_timeline._removedDuringWalk);
        _timeline._removedDuringWalk.clear();
    }
}

} // namespace brimble
