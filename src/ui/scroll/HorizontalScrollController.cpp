/*
 * Scrolls content sideways by moving the x of its scrollRect. Mouse events only queue time-stamped
 * samples; onEnterFrame applies the waiting ones through processTouchInteraction, and when none
 * waits it works out a glide or bounce step from the last two recorded positions. Both ways end in
 * moveContentFromDelta, which records the new position, so one step feeds the speed of the next.
 * The frame listener is added by a touch and removed once the motion ends.
 */
#include "ui/scroll/HorizontalScrollController.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Drops the fraction, so a step of 145.8 becomes 145.
double whole(double v)
{
    return rt::toInt32(v);
}

// Beyond this many points the list is cut back to its last two.
constexpr std::size_t MAX_TRAJECTORY_POINTS = 2400;

} // namespace

std::shared_ptr<HorizontalScrollController> HorizontalScrollController::create()
{
    return std::shared_ptr<HorizontalScrollController>(new HorizontalScrollController());
}

HorizontalScrollController::~HorizontalScrollController()
{
    // The listeners are bound to this object, so they must be gone before it is.
    stopListening();
}

void HorizontalScrollController::stopListening()
{
    if (auto container = _container.lock()) {
        container->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &HorizontalScrollController::onMoveDrag);
        container->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &HorizontalScrollController::onStopDrag);
        container->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &HorizontalScrollController::mouseDownHandler);
        container->removeEventListener(rt::Event::ENTER_FRAME, this, &HorizontalScrollController::onEnterFrame);
    }
}

void HorizontalScrollController::addScrollControll(const std::shared_ptr<rt::DisplayObject>& content,
    const std::shared_ptr<rt::DisplayObjectContainer>& container, const std::optional<rt::Rectangle>& containerViewPort)
{
    // The checks run before any member is written, so a failed call leaves an existing attachment
    // as it was.
    if (_content || !_container.expired())
        throw rt::Error("This Scroll Controller Already manage some content and container, find another one for you!");
    if (!content || !container)
        throw rt::Error("Content or Container are null, I cannot manage that!");
    if (!containerViewPort || containerViewPort->width == 0 || containerViewPort->height == 0) {
        std::string text = containerViewPort ? containerViewPort->toString() : "null";
        throw rt::Error("Incorrect viewport information, what do you really want to see ? viewport = " + text);
    }
    _container = container;
    _content = content;
    _containerViewport = containerViewPort;
    // Both corners pass through global coordinates into the content's own, so the width is in
    // content units even when the content is scaled.
    rt::Point topLeft = content->globalToLocal(container->localToGlobal(containerViewPort->topLeft()));
    rt::Point bottomRight = content->globalToLocal(container->localToGlobal(containerViewPort->bottomRight()));
    // The height is the content-space y of the window's bottom edge, not the corners' difference.
    _contentViewport = rt::Rectangle(0, 0, bottomRight.x - topLeft.x, bottomRight.y);
    // Added before onContentResize(), which takes it away again through pause() when the content
    // fits.
    container->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &HorizontalScrollController::mouseDownHandler);
    onContentResize();
}

void HorizontalScrollController::removeScrollControll()
{
    if (_content)
        _content->setScrollRect(std::nullopt);
    // Has to precede the reset of _container, through which stopListening() reaches the listeners.
    stopListening();
    _content.reset();
    _container.reset();
    _contentViewport.reset();
    _containerViewport.reset();
}

void HorizontalScrollController::pause()
{
    _paused = true;
    stopListening();
}

void HorizontalScrollController::resume()
{
    if (!_contentViewport || !(getContentWidth() > _contentViewport->width))
        return;
    _paused = false;
    if (auto container = _container.lock())
        container->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &HorizontalScrollController::mouseDownHandler);
}

void HorizontalScrollController::autoSlide()
{
    // hasTouchContainer doubles as the off switch of the slide: a touch sets it, and so does
    // reaching the end below.
    if (hasTouchContainer || !_content || !_content->scrollRect())
        return;
    rt::Rectangle rect = *_content->scrollRect();
    rect.x += 1;
    _content->setScrollRect(rect);
    if (rect.x + rect.width >= getContentWidth())
        hasTouchContainer = true;
}

double HorizontalScrollController::getContentWidth() const
{
    // Content measured as 1000 counts as 1010, so a 300 window can scroll to x = 710.
    return _content ? ScrollController::measureContent(*_content).x + 10 : 10;
}

double HorizontalScrollController::getLastSpeed()
{
    if (_trajectories.size() < 2)
        return 0;
    // Copies, because the cut below replaces the vector they come from.
    TrajectoryPoint p = _trajectories[_trajectories.size() - 2];
    TrajectoryPoint q = _trajectories.back();
    if (_trajectories.size() > MAX_TRAJECTORY_POINTS)
        _trajectories = {p, q};
    // Two points of the same millisecond tell no speed; dividing would leave NaN or Infinity.
    if (q.time == p.time)
        return 0;
    // Content units per millisecond, positive while x grows: from 100 to 400 in 100 ms is 3.
    return (q.localX - p.localX) / (q.time - p.time);
}

double HorizontalScrollController::getDeltaTime() const
{
    // With no point recorded yet, a 24th of a second is assumed, about 41.7 ms.
    if (_trajectories.empty())
        return 1000.0 / 24;
    return rt::getTimer() - _trajectories.back().time;
}

void HorizontalScrollController::addTouch(const rt::MouseEvent& event)
{
    _touches.push_back({static_cast<double>(rt::getTimer()), event.stageX});
}

void HorizontalScrollController::addTrajectory(double currentX, double time)
{
    // A time of 0 stands for "now"; glide steps rely on this default.
    _trajectories.push_back({time != 0 ? time : static_cast<double>(rt::getTimer()), currentX});
}

void HorizontalScrollController::moveContentFromDelta(double deltaX, double time)
{
    if (!_content || !_content->scrollRect())
        return;
    rt::Rectangle rect = *_content->scrollRect();
    rect.x += deltaX;
    _content->setScrollRect(rect);
    addTrajectory(rect.x, time);
}

double HorizontalScrollController::scrollX() const
{
    return _content && _content->scrollRect() ? _content->scrollRect()->x : 0;
}

bool HorizontalScrollController::inside() const
{
    double x = scrollX();
    // Strict on both sides: resting exactly on an end does not count as inside, so a drag from
    // there is damped. Callers must have checked _contentViewport.
    return x + _contentViewport->width < getContentWidth() && _contentViewport->left() < x;
}

void HorizontalScrollController::processTouchInteraction(std::size_t index)
{
    if (index >= _touches.size() || _lastTouch == index || !_content || !_contentViewport)
        return;
    const Touch& touch = _touches[index];
    double factor = inside() ? 1 : 0.3;
    // The first sample has no predecessor and is compared with itself, which gives a step of 0.
    double last = _lastTouch && *_lastTouch < _touches.size() ? _touches[*_lastTouch].stageX : touch.stageX;
    double d = whole(last - touch.stageX);
    // Subtracting two converted points cancels the content's offset and keeps its scale. Unscaled,
    // a finger going from 100 to 150 at the left end gives d = -50 and, at 0.3, a step of -15.
    double step = whole(whole(_content->globalToLocal({d, 0}).x - _content->globalToLocal({0, 0}).x) * factor);
    _lastTouch = index;
    moveContentFromDelta(step, touch.time);
}

void HorizontalScrollController::onContentResize()
{
    if (!_content || !_contentViewport)
        return;
    if (_contentViewport->width >= getContentWidth())
        pause();
    else if (_paused)
        _content->setScrollRect(_contentViewport);
}

void HorizontalScrollController::onEnterFrame()
{
    if (!_content || !_content->scrollRect() || !_contentViewport)
        return;
    // The first sample moves nothing; it records where the content stood, as the start for
    // measuring speed. Returning when it is the only one also leaves _touchesCleanup for the next
    // frame.
    if (!_lastTouch && !_touches.empty()) {
        _lastTouch = 0;
        addTrajectory(scrollX(), _touches[0].time);
        if (_touches.size() == 1)
            return;
    }
    if (!_touches.empty() && _lastTouch != _touches.size() - 1) {
        std::size_t from = _lastTouch && *_lastTouch < _touches.size() ? *_lastTouch + 1 : 0;
        for (std::size_t i = from; i < _touches.size(); ++i)
            processTouchInteraction(i);
    } else {
        double speed = getLastSpeed();
        double dt = getDeltaTime();
        double x = scrollX();
        const rt::Rectangle& vp = *_contentViewport;
        double width = getContentWidth();
        double step = 0;
        bool ended = false;
        if (inside()) {
            if (speed != 0) {
                double sign = speed > 0 ? 1 : -1;
                // A speed of 3 is capped to 2, so 100 ms give 2 x 0.9 x 100 = 180; the next frame
                // then measures 1.8 and gives 162.
                step = whole(
                    sign * std::min(MAX_SPEED_ALLOWED_WHEN_RUNNING_FREE, std::abs(speed)) * FRICTION_COEFFICIENT * dt);
                ended = std::abs(step) < 2;
            } else {
                ended = true;
            }
        } else if (vp.left() >= x) {
            // Adding 0.3 per step slows the outward motion, turns it and speeds up the return; the
            // cap holds only outward. A speed of -1.5 becomes -1.2, is held to -0.5 and moves -20
            // in 40 ms.
            step = whole(std::max(-MAX_SPEED_ALLOWED_WHEN_BOUNCING, speed + SPEED_REDUCTION_WHEN_BOUNCING) * dt);
            // A return step that would pass the end is cut to land on it. Exactly on the end the
            // distance is 0, so the motion ends without a move.
            if (step > vp.left() - x) {
                step = whole(vp.left() - x);
                ended = true;
            }
        } else {
            step = whole(std::min(MAX_SPEED_ALLOWED_WHEN_BOUNCING, speed - SPEED_REDUCTION_WHEN_BOUNCING) * dt);
            // The same with signs turned. At x = 750, with width 1010 and a 300 window, the
            // distance is -40, so a step of -42 is cut to -40.
            if (step < width - (x + vp.width)) {
                step = whole(width - (x + vp.width));
                ended = true;
            }
        }
        // A zero step records no point, so dt keeps growing from the last one.
        if (step != 0)
            moveContentFromDelta(step);
        if (ended) {
            if (auto container = _container.lock())
                container->removeEventListener(rt::Event::ENTER_FRAME, this, &HorizontalScrollController::onEnterFrame);
            // A single point measures no speed, so the finished glide does not carry over into the
            // next touch.
            if (!_trajectories.empty())
                _trajectories = {_trajectories.back()};
        }
    }
    // Done only after the samples queued before the release have been applied.
    if (_touchesCleanup) {
        _touchesCleanup = false;
        _touches.clear();
        _lastTouch.reset();
    }
}

void HorizontalScrollController::mouseDownHandler(rt::MouseEvent& event)
{
    hasTouchContainer = true;
    addTouch(event);
    if (auto container = _container.lock()) {
        container->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &HorizontalScrollController::onMoveDrag);
        container->addEventListener(rt::MouseEvent::MOUSE_UP, this, &HorizontalScrollController::onStopDrag);
        container->addEventListener(rt::Event::ENTER_FRAME, this, &HorizontalScrollController::onEnterFrame);
    }
}

void HorizontalScrollController::onMoveDrag(rt::MouseEvent& event)
{
    addTouch(event);
    // While the finger rests, onEnterFrame can end the motion and drop its own listener, so a move
    // has to add it again.
    if (auto container = _container.lock())
        container->addEventListener(rt::Event::ENTER_FRAME, this, &HorizontalScrollController::onEnterFrame);
}

void HorizontalScrollController::onStopDrag(rt::MouseEvent&)
{
    if (auto container = _container.lock()) {
        container->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &HorizontalScrollController::onMoveDrag);
        container->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &HorizontalScrollController::onStopDrag);
    }
    // The frame listener stays on, so the last samples are still applied and the content can
    // glide.
    _touchesCleanup = true;
}

} // namespace brimble
