/*
 * Scrolls a display object inside a container by moving the content's scrollRect, with finger
 * dragging, inertia, edge bounce, paging and fading scroll bars. addScrollControll binds the two
 * objects and has to come first. Mouse handlers mostly just record finger positions and flags;
 * onEnterFrame then picks one mode per frame: forced animation, finger or free scrolling. The
 * finger and free modes work out a displacement and hand it to moveContentFromDeltaXY, which moves
 * the window, updates speed and history, and notifies listeners. _cachedScrollRect and
 * _cachedScrollPosition describe the same window in content units and must change together, while
 * finger positions are in stage units.
 */
#include "ui/scroll/ScrollController.h"

#include "core/log/Logger.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

double whole(double v)
{
    return rt::toInt32(v);
}

// Each field is cut on its own, so the right and bottom edges can move by more than a fraction: x
// 1.6 with width 2.6 ends at 4.2, but becomes 1 and 2, ending at 3.
rt::Rectangle truncated(const rt::Rectangle& r)
{
    return {whole(r.x), whole(r.y), whole(r.width), whole(r.height)};
}

// The space stage coordinates are measured in: the stage, or the top of a tree that is not on it.
const rt::DisplayObject* stageSpace(const rt::DisplayObject& object)
{
    // The result is a bare pointer that owns nothing, meant to be used at once, as onMouseOut
    // does.
    if (auto stage = object.stage())
        return stage.get();
    return object.root().get();
}

// Free scrolling's coefficients per axis, reset on every step.
struct Coefficients {
    // Friction works against speed and spring pulls towards anchor, a scroll position. With
    // friction and spring both zero, the step in manageFreeScrolling reduces to 2 * x1 - x2,
    // motion at constant speed.
    double friction {0};
    double spring {0};
    double anchor {0};
};

} // namespace

// Shared ownership is what lets other controllers list this one in partnerScrollers, whose entries
// are weak and get locked before use.
std::shared_ptr<ScrollController> ScrollController::create()
{
    return std::shared_ptr<ScrollController>(new ScrollController());
}

// The global ratio is copied at construction, so later changes to it do not reach this controller;
// a positive scaleRatio given to addScrollControll replaces the copy.
ScrollController::ScrollController()
    : _scaleRatio(UIUtils::scaleRatio)
{
}

ScrollController::~ScrollController()
{
    stopListening();
}

// Covers the press listener, the three that exist just during a gesture, and the frame listener.
// The scroll bars' own fade listeners are not among them.
void ScrollController::stopListening()
{
    auto c = container();
    if (!c)
        return;
    c->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollController::onMouseDown);
    c->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollController::onMouseMove);
    c->removeEventListener(rt::MouseEvent::MOUSE_OUT, this, &ScrollController::onMouseOut);
    c->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollController::onMouseUpEvent);
    c->removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::onEnterFrame);
}

void ScrollController::addScrollControll(const std::shared_ptr<rt::DisplayObject>& content,
    const std::shared_ptr<rt::DisplayObjectContainer>& container, const std::optional<rt::Rectangle>& containerViewport,
    const std::optional<rt::Rectangle>& contentRect, double scaleRatio)
{
    if (scaleRatio > 0)
        _scaleRatio = scaleRatio;
    // Either reference is enough to count as in use. As _content is held strongly, a controller
    // whose container has been destroyed still refuses new content until removeScrollControll is
    // called.
    if (_content || !_containerRef.expired()) {
        Logger::error("ScrollController - This controller is already in use.");
        return;
    }
    if (!content || !container) {
        Logger::error("ScrollController - content and container can't be null.");
        return;
    }
    // Both references are stored before the setters run, since contentRect() and
    // containerViewport() give nothing without them. The content rectangle goes before the
    // viewport because setContainerViewport places the first scroll window at its origin, and the
    // bars go last because their size and place come from that window.
    _containerRef = container;
    _content = content;
    _cachedContentBounds.reset();
    setContentRect(contentRect, false);
    setContainerViewport(containerViewport);
    initScrollBars();
    container->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollController::onMouseDown);
}

// Undoes the binding so that addScrollControll accepts new objects. The references are dropped
// last, since clearing the scrollRect, removing listeners and detaching the bars all go through
// them.
void ScrollController::removeScrollControll()
{
    if (_content) {
        _content->setScrollRect(std::nullopt);
        _cachedScrollRect.reset();
        _cachedScrollPosition = {0, 0};
    }
    if (container()) {
        stopListening();
        // onEnterFrame turns the children's mouse input off while content moves; removal in
        // mid-scroll would otherwise leave it off.
        container()->setMouseChildren(true);
    }
    scrollBarFadeOutTimer()->removeEventListener(
        rt::TimerEvent::TIMER_COMPLETE, this, &ScrollController::onScrollBarFadeOutTimerComplete);
    for (const auto& bar : {_verticalScrollBar, _horizontalScrollBar}) {
        if (bar && container() && container()->contains(bar))
            UIUtils::removeFromParent(bar);
    }
    _content.reset();
    _containerRef.reset();
    _verticalScrollBar.reset();
    _horizontalScrollBar.reset();
    _containerViewport.reset();
    _contentRect.reset();
    _forcedAnimatedScrolling = false;
    _scrollingLockedForPaging = false;
}

void ScrollController::scrollToOrigin(bool animated)
{
    auto cr = contentRect();
    if (cr)
        scrollToXY(cr->x, cr->y, animated);
}

void ScrollController::scrollToTop(bool animated)
{
    auto cr = contentRect();
    if (cr)
        scrollToXY(_cachedScrollPosition.x, cr->top(), animated);
}

void ScrollController::scrollToBottom(bool animated)
{
    // Measured bounds are cached, so content that has grown since would give an old bottom.
    // Dropping them forces a new measurement, unless an explicit _contentRect is set, which takes
    // precedence. With content from 0 to 1000 and a window 300 high, the target is y = 700.
    _cachedContentBounds.reset();
    auto cr = contentRect();
    if (cr && _cachedScrollRect)
        scrollToXY(_cachedScrollPosition.x, cr->bottom() - _cachedScrollRect->height, animated);
}

void ScrollController::scrollToLeft(bool animated)
{
    auto cr = contentRect();
    if (cr)
        scrollToXY(cr->left(), _cachedScrollPosition.y, animated);
}

void ScrollController::scrollToRight(bool animated)
{
    auto cr = contentRect();
    if (cr && _cachedScrollRect)
        scrollToXY(cr->right() - _cachedScrollRect->width, _cachedScrollPosition.y, animated);
}

// The animated form just sets a target and lets frames do the work; the immediate form moves now,
// does not clamp the position to the content and sends no SCROLL_POSITION_CHANGE.
void ScrollController::scrollToXY(double px, double py, bool animated)
{
    if (animated) {
        _forcedAnimatedScrollingTarget = {px, py};
        // Each axis gets the speed that would cover its distance in the minimum duration, capped
        // at the maximum, so long distances take longer. For instance, 600 units over a duration
        // of 300 ask for speed 2, and a cap of 1.5 would stretch the trip to 400.
        _forcedAnimatedScrollingSpeed = {
            std::min(FORCED_ANIMATED_SCROLLING_MAX_SPEED,
                std::abs(px - _cachedScrollPosition.x) / FORCED_ANIMATED_SCROLLING_MIN_DURATION),
            std::min(FORCED_ANIMATED_SCROLLING_MAX_SPEED,
                std::abs(py - _cachedScrollPosition.y) / FORCED_ANIMATED_SCROLLING_MIN_DURATION),
        };
        _forcedAnimatedScrolling = true;
        // The frame clock may have stood still since the last motion. Restarting it keeps the idle
        // time out of the first step's deltaTime.
        _timeOfLastFrame = rt::getTimer();
        listenFrames();
        return;
    }
    if (!_content || !_cachedScrollRect)
        return;
    _cachedScrollRect->x = px;
    _cachedScrollRect->y = py;
    _content->setScrollRect(_cachedScrollRect);
    _cachedScrollPosition = {px, py};
    // Equal history points mean no velocity, so free scrolling does not read the jump as a fast
    // movement and carry on with it.
    _previousT1 = _previousT2 = {px, py};
    updateScrollBars();
}

// Gives the content's unclipped size in its own units. The scrollRect is lifted while measuring
// because it would limit the pixel bounds to the visible window. Subtracting the converted origin
// cancels the content's position: at scale 2 and x = 100, a pixel width of 600 maps to 250 and the
// origin to -50, so the width is 300.
rt::Point ScrollController::measureContent(rt::DisplayObject& content)
{
    std::optional<rt::Rectangle> clip = content.scrollRect();
    if (clip)
        content.setScrollRect(std::nullopt);
    rt::Rectangle pixels = content.transform().pixelBounds();
    if (clip)
        content.setScrollRect(clip);
    rt::Point origin = content.globalToLocal({0, 0});
    return {
        content.globalToLocal({pixels.width, 0}).x - origin.x, content.globalToLocal({0, pixels.height}).y - origin.y};
}

// The rectangle starts at 0,0 wherever the content's pixels begin. It stays cached until
// addScrollControll, setContentRect or scrollToBottom drops it, so content that changes size in
// between is still seen at its old size.
std::optional<rt::Rectangle> ScrollController::contentBounds()
{
    if (!_content)
        return std::nullopt;
    if (!_cachedContentBounds) {
        rt::Point size = measureContent(*_content);
        _cachedContentBounds = rt::Rectangle(0, 0, whole(size.x), whole(size.y));
    }
    return _cachedContentBounds;
}

// An explicit rectangle wins over measured bounds. Callers get a copy, so changing it has no
// effect on the controller, and an empty result means there is no content.
std::optional<rt::Rectangle> ScrollController::contentRect()
{
    if (!_content)
        return std::nullopt;
    if (_contentRect)
        return _contentRect;
    return contentBounds();
}

// Passing no rectangle goes back to measured bounds. A stored one is enlarged to at least the
// viewport divided by the scale ratio: a viewport 600 wide at ratio 2 raises a width of 200 to
// 300. With animated set, a position now outside is left for the following frames to bring back;
// otherwise it jumps to the rectangle's origin, not to the nearest edge.
void ScrollController::setContentRect(const std::optional<rt::Rectangle>& rect, bool animated)
{
    _contentRect = rect ? std::optional(truncated(*rect)) : std::nullopt;
    _cachedContentBounds.reset();
    auto viewport = containerViewport();
    // Only a stored rectangle keeps the enlargement: measured bounds are a fresh copy each time.
    if (_contentRect && viewport) {
        _contentRect->width = std::max(_contentRect->width, viewport->width / _scaleRatio);
        _contentRect->height = std::max(_contentRect->height, viewport->height / _scaleRatio);
    }
    if (animated) {
        _timeOfLastFrame = rt::getTimer();
        listenFrames();
        return;
    }
    auto cr = contentRect();
    if (cr && !cr->containsPoint(_cachedScrollPosition))
        scrollToOrigin(false);
}

// Measured on first demand, in the container's own coordinates, and then kept. Later changes to
// the container go unnoticed until setContainerViewport is called without a value, which clears
// the stored rectangle and measures again.
std::optional<rt::Rectangle> ScrollController::containerViewport()
{
    if (!container())
        return std::nullopt;
    if (!_containerViewport)
        _containerViewport = truncated(container()->getBounds(container().get()));
    return _containerViewport;
}

void ScrollController::setContainerViewport(const std::optional<rt::Rectangle>& value)
{
    std::optional<rt::Rectangle> old = _containerViewport;
    _containerViewport = value;
    auto viewport = containerViewport();
    if (!contentRect() || !viewport)
        return;
    if (_contentRect) {
        _contentRect->width = std::max(_contentRect->width, viewport->width);
        _contentRect->height = std::max(_contentRect->height, viewport->height);
    }
    // An unchanged viewport keeps the current scroll window. Going on would send the content back
    // to its top left corner.
    if ((_cachedScrollRect && viewport == old) || !_content)
        return;
    auto cr = contentRect();
    // Converting both corners through stage space expresses the viewport's size in content units,
    // with the offsets cancelling in the subtraction. A 600 by 400 viewport over content at scale
    // 2 gives a 300 by 200 window.
    rt::Point topLeft = _content->globalToLocal(container()->localToGlobal(viewport->topLeft()));
    rt::Point bottomRight = _content->globalToLocal(container()->localToGlobal(viewport->bottomRight()));
    _cachedScrollRect = rt::Rectangle(cr->x, cr->y, whole(bottomRight.x - topLeft.x), whole(bottomRight.y - topLeft.y));
    _content->setScrollRect(_cachedScrollRect);
    _cachedScrollPosition = _cachedScrollRect->topLeft();
}

// Blocks new gestures and nothing else: a drag already begun, an inertia run or an animated scroll
// goes on, and the scrollTo methods still work.
void ScrollController::pauseScrolling()
{
    if (container())
        container()->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollController::onMouseDown);
}

void ScrollController::resumeScrolling()
{
    if (container())
        container()->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollController::onMouseDown);
}

void ScrollController::initScrollBars()
{
    // No real bar has length -1, so the first drawBar call cannot take its bar for already drawn.
    _verticalBarLength = _horizontalBarLength = -1;
    _verticalScrollBar = rt::Shape::create();
    _horizontalScrollBar = rt::Shape::create();
    for (const auto& bar : {_verticalScrollBar, _horizontalScrollBar}) {
        bar->setCacheAsBitmap(true);
        bar->setAlpha(0);
    }
    updateScrollBars();
}

// Redraws a bar when its length or the content's scale, turn or colour transform has changed, and
// says whether it did. drawnLength is the caller's stored field and is updated here, so the next
// call compares against what is on screen.
bool ScrollController::drawBar(rt::Shape& bar, double width, double height, double& drawnLength, double length)
{
    // The fade level is read before the content's colour transform is copied over and written back
    // afterwards, so a redraw in mid-fade does not change how visible the bar is.
    double alpha = bar.alpha();
    if (_content) {
        // The bar's own place is set after drawing: only the scale and turn of the content count.
        const rt::Matrix& m = _content->matrix();
        const rt::Matrix& b = bar.matrix();
        bool same = drawnLength == length && b.a == m.a && b.b == m.b && b.c == m.c && b.d == m.d
            && bar.colorTransform() == _content->colorTransform();
        if (same)
            return false;
        bar.setMatrix(_content->matrix());
        bar.setColorTransform(_content->colorTransform());
    }
    drawnLength = length;
    bar.setAlpha(alpha);
    bar.graphics().clear();
    bar.graphics().beginFill(SCROLLBAR_COLOR, SCROLLBAR_ALPHA);
    bar.graphics().drawRoundRect(0, 0, width, height, SCROLLBAR_CORNER_RADIUS, SCROLLBAR_CORNER_RADIUS);
    bar.graphics().endFill();
    return true;
}

// The thickness on screen depends on the matrix copied from the content, so it is measured after a
// redraw and kept for updateScrollBars, which needs it to place the bar against the viewport's
// edge.
void ScrollController::setVerticalScrollBarLength(double value)
{
    if (_verticalScrollBar && drawBar(*_verticalScrollBar, SCROLLBAR_THICKNESS, value, _verticalBarLength, value))
        _verticalBarWidth = _verticalScrollBar->width();
}

void ScrollController::setHorizontalScrollBarLength(double value)
{
    if (_horizontalScrollBar && drawBar(*_horizontalScrollBar, value, SCROLLBAR_THICKNESS, _horizontalBarLength, value))
        _horizontalBarHeight = _horizontalScrollBar->height();
}

void ScrollController::updateScrollBars()
{
    if (!container() || !_verticalScrollBar || !_horizontalScrollBar)
        return;
    for (const auto& bar : {_verticalScrollBar, _horizontalScrollBar}) {
        if (!container()->contains(bar))
            container()->addChild(bar);
    }
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect || !_containerViewport)
        return;
    const rt::Rectangle& sr = *_cachedScrollRect;
    // A bar shows only where there is something to scroll: its axis is enabled and the content is
    // larger than the window.
    bool vertical = verticalScrollingEnabled && displayVerticalScrollbar && sr.height < cr->height;
    bool horizontal = horizontalScrollingEnabled && displayHorizontalScrollbar && sr.width < cr->width;
    _verticalScrollBar->setVisible(vertical);
    _horizontalScrollBar->setVisible(horizontal);
    if (!vertical && !horizontal)
        return;
    rt::Point rel = scrollingRelativePosition();
    double ry = std::min(1.0, std::max(0.0, rel.y));
    double rx = std::min(1.0, std::max(0.0, rel.x));
    // The bar takes the same share of the window as the window takes of the content: a window of
    // 300 over content of 900 gives 300 * 300 / 900 = 100, if the minimum length allows it.
    double vLen = std::max(SCROLLBAR_MIN_LENGTH_WHEN_FREE, sr.height * sr.height / cr->height);
    double hLen = std::max(SCROLLBAR_MIN_LENGTH_WHEN_FREE, sr.width * sr.width / cr->width);
    // Past an edge the bar shrinks by the overshoot. With window 300, content 900 and a position
    // 60 above the top, the relative position is -60 / 600 = -0.1, so 30 is taken off and a bar of
    // 100 becomes 70, or the bouncing minimum if that is larger.
    double rv = rel.y < 0 ? sr.height * std::abs(rel.y) : rel.y > 1 ? sr.height * (rel.y - 1) : 0;
    double rh = rel.x < 0 ? sr.width * std::abs(rel.x) : rel.x > 1 ? sr.width * std::abs(rel.x - 1) : 0;
    if (rv != 0)
        vLen = std::max(SCROLLBAR_MIN_LENGTH_WHEN_BOUNCING, vLen - rv);
    if (rh != 0)
        hLen = std::max(SCROLLBAR_MIN_LENGTH_WHEN_BOUNCING, hLen - rh);
    setVerticalScrollBarLength(vLen);
    setHorizontalScrollBarLength(hLen);
    const rt::Rectangle& vp = *_containerViewport;
    _verticalScrollBar->setX(vp.right() - _verticalBarWidth - SCROLLBAR_SIDE_MARGIN);
    // The clamped ratio spreads the bar over the room it leaves free, so it stays inside the
    // viewport during a bounce. With height 300, length 100 and scale 1, ratio 0.5 puts it 100
    // below the top.
    _verticalScrollBar->setY(vp.top() + (vp.height - vLen * _verticalScrollBar->scaleY()) * ry);
    _horizontalScrollBar->setX(vp.left() + (vp.width - hLen * _horizontalScrollBar->scaleX()) * rx);
    _horizontalScrollBar->setY(vp.bottom() - _horizontalBarHeight - SCROLLBAR_SIDE_MARGIN);
}

const std::shared_ptr<rt::Timer>& ScrollController::scrollBarFadeOutTimer()
{
    if (!_scrollBarFadeOutTimer) {
        _scrollBarFadeOutTimer = rt::Timer::create(SCROLLBAR_FADEOUT_DELAY, 1);
        _scrollBarFadeOutTimer->addEventListener(
            rt::TimerEvent::TIMER_COMPLETE, this, &ScrollController::onScrollBarFadeOutTimerComplete);
    }
    return _scrollBarFadeOutTimer;
}

// Cancels a fade at either stage: resetting the timer stops one still waiting, and removing the
// frame listeners stops one already running. Without both, a bar could fade away under a moving
// finger.
void ScrollController::showScrollBars()
{
    if (!_verticalScrollBar || !_horizontalScrollBar)
        return;
    scrollBarFadeOutTimer()->reset();
    for (const auto& bar : {_verticalScrollBar, _horizontalScrollBar}) {
        bar->removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::fadeOutScrollBar);
        bar->setAlpha(1);
    }
}

// Just starts the delay. When the timer completes, each bar gets a frame listener, and
// fadeOutScrollBar dims it from there.
void ScrollController::hideScrollBars()
{
    if (!_verticalScrollBar || !_horizontalScrollBar)
        return;
    scrollBarFadeOutTimer()->start();
}

void ScrollController::onScrollBarFadeOutTimerComplete()
{
    for (const auto& bar : {_verticalScrollBar, _horizontalScrollBar}) {
        if (bar)
            bar->addEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::fadeOutScrollBar);
    }
}

void ScrollController::fadeOutScrollBar(rt::Event& event)
{
    auto* bar = event.currentTargetAs<rt::Shape>();
    if (!bar)
        return;
    double alpha = std::max(0.0, bar->alpha() - 0.2);
    // Five steps of 0.2 reach 0, not a rounding error above it.
    if (alpha < 1e-9)
        alpha = 0;
    bar->setAlpha(alpha);
    if (alpha == 0)
        bar->removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::fadeOutScrollBar);
}

void ScrollController::setCurrentPage(const std::optional<rt::Point>& page, bool animated, bool doDispatch)
{
    if (page)
        setCurrentPageXY(page->x, page->y, animated, doDispatch);
}

// Scrolls even if the page is unchanged, which is how a short drag snaps back. currentPage is set
// before PAGE_CHANGE goes out, so listeners read the new page, and the target is then computed
// from that field. With left edge 0 and a window 320 wide, page 2 scrolls to x = 640.
void ScrollController::setCurrentPageXY(double pageX, double pageY, bool animated, bool doDispatch)
{
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect)
        return;
    if (pageX != currentPage.x || pageY != currentPage.y) {
        currentPage = {pageX, pageY};
        if (doDispatch)
            dispatchEvent(PAGE_CHANGE);
    }
    scrollToXY(cr->left() + currentPage.x * _cachedScrollRect->width,
        cr->top() + currentPage.y * _cachedScrollRect->height, animated);
}

// A single number names a page only when exactly one axis scrolls; with both or neither enabled
// the call does nothing.
void ScrollController::scrollToPage(int position, bool animated)
{
    if (horizontalScrollingEnabled && !verticalScrollingEnabled)
        setCurrentPageXY(position, currentPage.y, animated, true);
    else if (verticalScrollingEnabled && !horizontalScrollingEnabled)
        setCurrentPageXY(currentPage.x, position, animated, true);
}

void ScrollController::manageFingerScrolling(double deltaTime)
{
    if (!_content)
        return;
    double scale = _content->scaleX();
    // Previous minus current, because the window moves against the finger: dragging left from 200
    // to 180 at scale 2 moves the window 10 units right. The x scale serves both axes.
    double dx = horizontalScrollingEnabled ? (_previousFingerPosition.x - _currentFingerPosition.x) / scale : 0;
    double dy = verticalScrollingEnabled ? (_previousFingerPosition.y - _currentFingerPosition.y) / scale : 0;
    if (bouncingLeftFromContent() || bouncingRightFromContent())
        dx *= BOUNCING_FINGER_SLOW_DOWN_COEF;
    if (bouncingAboveContent() || bouncingUnderContent())
        dy *= BOUNCING_FINGER_SLOW_DOWN_COEF;
    moveContentFromDeltaXY(dx, dy, deltaTime, SCROLLING_MAX_SPEED, SCROLLING_MAX_SPEED, false);
    _previousFingerPosition = _currentFingerPosition;
    // The recorded move is now used up. The flag is what lets a move that arrived just before the
    // release still be applied on the next frame, when _touchingScreen is already false.
    _pendingTouch = false;
}

void ScrollController::manageFreeScrolling(double deltaTime)
{
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect)
        return;
    const rt::Rectangle sr = *_cachedScrollRect;
    double dt = deltaTime;
    bool stop = false;
    // One axis of the backward-Euler step of a damped spring x'' = -f x' - k (x - b).
    auto step = [&](double x1, double x2, double low, double high, double size, bool bouncingLow, bool bouncingHigh) {
        Coefficients c;
        if (bouncingLow || bouncingHigh) {
            c.friction = BOUNCING_FRICTION_COEF;
            c.spring = BOUNCING_SPRING_RATE;
            // Anchored 10 px inside the edge, so that the return crosses the edge in finite time.
            c.anchor = bouncingLow ? low + 10 : high - size - 10;
        } else {
            c.friction = FREE_SCROLLING_FRICTION_COEF;
        }
        // Puts (x - 2 * x1 + x2) / dt² for the acceleration and (x - x1) / dt for the speed, then
        // solves for x. With x1 = 110, x2 = 100, dt = 1, friction 0.1 and no spring, this is (231
        // - 100) / 1.1 = 119.09, so a step of 10 shrinks to 9.09. dt must not be zero, which
        // onEnterFrame ensures.
        double next = (x1 * (c.friction / dt + 2 / (dt * dt)) - x2 / (dt * dt) + c.spring * c.anchor)
            / (1 / (dt * dt) + c.friction / dt + c.spring);
        // A window returning from beyond an edge is set exactly on that edge instead of swinging
        // past it. The stop flag is shared, so landing on one axis ends the motion on both.
        if (x1 < low && next > low) {
            next = low;
            stop = true;
        }
        if (x1 + size > high && next + size < high) {
            next = high - size;
            stop = true;
        }
        return next;
    };
    double x = step(_previousT1.x, _previousT2.x, cr->left(), cr->right(), sr.width, bouncingLeftFromContent(),
        bouncingRightFromContent());
    double y = step(_previousT1.y, _previousT2.y, cr->top(), cr->bottom(), sr.height, bouncingAboveContent(),
        bouncingUnderContent());
    moveContentFromDeltaXY(x - sr.x, y - sr.y, deltaTime, SCROLLING_MAX_SPEED, SCROLLING_MAX_SPEED, stop);
}

void ScrollController::manageForcedAnimatedScrolling(double deltaTime)
{
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect)
        return;
    const rt::Rectangle& sr = *_cachedScrollRect;
    rt::Point delta = _forcedAnimatedScrollingTarget.subtract(_cachedScrollPosition);
    // Each step is aimed at the whole remaining distance, and the speeds from scrollToXY limit how
    // much is covered. Arrival is therefore noticed on a later frame, once nothing is left to
    // cover.
    if (delta.x == 0 && delta.y == 0) {
        stopMovement();
        _forcedAnimatedScrolling = false;
        return;
    }
    bool stop = false;
    // One axis: a step that would carry the window past an edge it stood inside ends on that edge.
    auto edgeStop = [&stop](double& d, double last, double position, double low, double high, double size) {
        if (last > low && position + d < low) {
            d = low - position;
            stop = true;
        }
        if (last + size < high && position + d + size > high) {
            d = high - size - position;
            stop = true;
        }
    };
    edgeStop(delta.x, _previousT1.x, _cachedScrollPosition.x, cr->left(), cr->right(), sr.width);
    edgeStop(delta.y, _previousT1.y, _cachedScrollPosition.y, cr->top(), cr->bottom(), sr.height);
    moveContentFromDelta(delta, deltaTime, _forcedAnimatedScrollingSpeed.x, _forcedAnimatedScrollingSpeed.y, stop);
}

void ScrollController::managePaging()
{
    if (!scrollingWithinContentArea() || _scrollingLockedForPaging)
        return;
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect)
        return;
    // From here onMouseDown ignores presses until onEnterFrame finds the content at rest. The lock
    // is taken after the early returns, so it is not set when no page scroll follows.
    _scrollingLockedForPaging = true;
    const rt::Rectangle& sr = *_cachedScrollRect;
    // Rounds to the nearest page, then lets a flick turn the page even if the drag was short. On
    // page 1 with width 320 and position 400, (400 + 160) / 320 = 1.75 gives page 1 again, but a
    // positive speed makes it page 2.
    double pageX = rt::toInt32(std::floor((_cachedScrollPosition.x - cr->left() + 0.5 * sr.width) / sr.width));
    double pageY = rt::toInt32(std::floor((_cachedScrollPosition.y - cr->top() + 0.5 * sr.height) / sr.height));
    if (_speed.x > 0 && pageX == currentPage.x)
        pageX += 1;
    else if (_speed.x < 0 && pageX == currentPage.x)
        pageX -= 1;
    if (_speed.y > 0 && pageY == currentPage.y)
        pageY += 1;
    else if (_speed.y < 0 && pageY == currentPage.y)
        pageY -= 1;
    setCurrentPageXY(pageX, pageY, true, true);
}

void ScrollController::moveContentFromDeltaXY(
    double dx, double dy, double deltaTime, double maxSpeedX, double maxSpeedY, bool stopAfter)
{
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect || !_content)
        return;
    rt::Rectangle& sr = *_cachedScrollRect;
    const rt::Point& p = _cachedScrollPosition;
    // Tiny steps are dropped so that inertia comes to rest, except those that land exactly on an
    // edge, which would otherwise stay just out of reach. Forced animation keeps them all, since
    // it has to reach its target.
    if (std::abs(dx) < SCROLLING_MIN_AMPLITUDE && p.x + dx != cr->left() && p.x + dx != cr->right() - sr.width
        && !_forcedAnimatedScrolling)
        dx = 0;
    if (std::abs(dy) < SCROLLING_MIN_AMPLITUDE && p.y + dy != cr->top() && p.y + dy != cr->bottom() - sr.height
        && !_forcedAnimatedScrolling)
        dy = 0;
    // Keeps the direction and cuts the distance: dx = -90 over 30 time units at a maximum speed of
    // 2 becomes -60.
    if (std::abs(dx / deltaTime) > maxSpeedX)
        dx = dx / std::abs(dx) * maxSpeedX * deltaTime;
    if (std::abs(dy / deltaTime) > maxSpeedY)
        dy = dy / std::abs(dy) * maxSpeedY * deltaTime;
    bool moved = dx != 0 || dy != 0;
    if (moved && _touchingScreen)
        showScrollBars();
    if (moved) {
        sr.x += dx;
        sr.y += dy;
        _content->setScrollRect(sr);
        _cachedScrollPosition = {sr.x, sr.y};
    }
    if (stopAfter) {
        stopMovement();
    } else {
        // Averages the new speed with the last one to even out jerky input: from rest, 10 units in
        // 20 give 0.25, then 0.375 if repeated. Without movement the speed halves each step until
        // the minimum turns it into exactly 0, the value onEnterFrame tests for.
        auto smooth = [&](double d, double current) {
            double v = (d / deltaTime + current) * 0.5;
            return std::abs(v) < SCROLLING_MIN_SPEED ? 0.0 : v;
        };
        _speed = {smooth(dx, _speed.x), smooth(dy, _speed.y)};
        _movementStopped = _speed.y == 0;
        // The older point must take over the newer one before that is overwritten. These two
        // points carry the velocity into manageFreeScrolling, so the glide after a release
        // continues the window's real, clamped motion.
        _previousT2 = _previousT1;
        _previousT1 = {sr.x, sr.y};
    }
    updateScrollBars();
    if (moved)
        dispatchEvent(SCROLL_POSITION_CHANGE);
    if (_touchingScreen) {
        // Adds up path length, not net displacement, so moving back and forth also counts towards
        // the thresholds. onMouseUp sets it back to zero.
        _totalDelta += std::sqrt(dx * dx + dy * dy);
        if (_totalDelta > DISABLE_BUTTONS_VALUE && _buttonsEnabled)
            setButtonsEnabled(false);
        if (_totalDelta > lockPartnerThreshold && _canLockPartner)
            lockPartners();
    }
    if (_movementStopped && !_touchingScreen) {
        setButtonsEnabled(true);
        _canLockPartner = true;
    }
}

void ScrollController::lockPartners()
{
    // Cleared first so that partners are locked once per gesture; moveContentFromDeltaXY would
    // otherwise repeat this on every further step.
    _canLockPartner = false;
    if (partnerScrollers.empty())
        return;
    Logger::debug("lock " + std::to_string(partnerScrollers.size()) + " partners");
    for (const auto& weak : partnerScrollers) {
        auto partner = weak.lock();
        if (!partner)
            continue;
        // Ends the partner's gesture as if the finger were lifted where it last was, which removes
        // its move listeners. Any speed left is then cleared, and _immediateStop makes its next
        // timed frame drop the frame listener even if it is not at rest.
        partner->onMouseUp(partner->_currentFingerPosition.x, partner->_currentFingerPosition.y);
        partner->stopMovement();
        partner->_immediateStop = true;
    }
}

void ScrollController::stopMovement()
{
    _movementStopped = true;
    // With both history points on the current position, free scrolling predicts no further
    // movement. The cached position must therefore be up to date before this is called.
    _previousT1 = _previousT2 = _cachedScrollPosition;
    _speed = {0, 0};
}

// Gives 0 at the start of the travel and 1 at its end, with values outside meaning overshoot:
// content 1000 and window 400 put position 300 at 0.5 and 660 at 1.1. Without travel, -1 and 2
// merely mark a position before or after the origin. The returned reference is to a field that the
// next call overwrites.
const rt::Point& ScrollController::scrollingRelativePosition()
{
    auto cr = contentRect();
    if (!cr || !_cachedScrollRect) {
        _cachedScrollingRelativePosition = {0, 0};
        return _cachedScrollingRelativePosition;
    }
    const rt::Rectangle& sr = *_cachedScrollRect;
    auto axis = [](double p, double low, double content, double window) {
        if (content > window)
            return (p - low) / (content - window);
        return p == low ? 0.0 : p < low ? -1.0 : 2.0;
    };
    _cachedScrollingRelativePosition = {axis(_cachedScrollPosition.x, cr->left(), cr->width, sr.width),
        axis(_cachedScrollPosition.y, cr->top(), cr->height, sr.height)};
    return _cachedScrollingRelativePosition;
}

bool ScrollController::scrollingWithinContentArea()
{
    const rt::Point& rel = scrollingRelativePosition();
    return rel.x >= 0 && rel.x <= 1 && rel.y >= 0 && rel.y <= 1;
}

// Disabling lays a fully transparent sprite over the content, so clicks hit it instead of the
// buttons below, while its mouse events still bubble to the container. Call it with false only
// while buttons are enabled, as moveContentFromDeltaXY does: a second call would replace _blocker
// and leave the earlier sprite in the container.
void ScrollController::setButtonsEnabled(bool enabled)
{
    _buttonsEnabled = enabled;
    if (enabled) {
        if (_blocker)
            UIUtils::removeFromParent(_blocker);
        _blocker.reset();
        return;
    }
    auto cr = contentRect();
    if (!cr || !container())
        return;
    _blocker = rt::Sprite::create();
    _blocker->graphics().beginFill(0x000000, 0);
    _blocker->graphics().drawRect(0, 0, cr->width, cr->height);
    _blocker->graphics().endFill();
    container()->addChild(_blocker);
}

// The listener stays until onEnterFrame finds the content at rest, or an immediate stop is
// requested, and removes it.
void ScrollController::listenFrames()
{
    if (container())
        container()->addEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::onEnterFrame);
}

void ScrollController::onMouseDown(rt::MouseEvent& event)
{
    if (_scrollingLockedForPaging || !container())
        return;
    _touchingScreen = true;
    _timeOfLastMouseDown = rt::getTimer();
    // Both points start equal, so the first frame of a drag sees no displacement.
    _previousFingerPosition = _currentFingerPosition = {event.stageX, event.stageY};
    container()->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollController::onMouseMove);
    container()->addEventListener(rt::MouseEvent::MOUSE_OUT, this, &ScrollController::onMouseOut);
    container()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollController::onMouseUpEvent);
    listenFrames();
}

void ScrollController::onMouseMove(rt::MouseEvent& event)
{
    _pendingTouch = true;
    _currentFingerPosition = {event.stageX, event.stageY};
}

// A mouse-out can also come from moving between children, so the gesture ends only if the pointer
// has left the adjusted bounds. They are taken in stage space to match the event's coordinates;
// mouseOutBounds, if set, replaces the container as the area.
void ScrollController::onMouseOut(rt::MouseEvent& event)
{
    std::shared_ptr<rt::DisplayObject> area = mouseOutBounds;
    if (!area)
        area = container();
    if (!area)
        return;
    rt::Rectangle bounds = area->getBounds(stageSpace(*area));
    bounds.inflate(mouseOutShrinkX, mouseOutShrinkY);
    if (!bounds.contains(event.stageX, event.stageY))
        onMouseUp(event.stageX, event.stageY);
}

void ScrollController::onMouseUpEvent(rt::MouseEvent& event)
{
    onMouseUp(event.stageX, event.stageY);
}

void ScrollController::onMouseUp(double stageX, double stageY)
{
    _touchingScreen = false;
    if (container()) {
        container()->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &ScrollController::onMouseMove);
        container()->removeEventListener(rt::MouseEvent::MOUSE_OUT, this, &ScrollController::onMouseOut);
        container()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollController::onMouseUpEvent);
    }
    // True when no frame has been timed since the press, so the gesture has not been processed
    // yet. A release at the last recorded point stops the content, which is also how a tap halts a
    // glide; any other release runs a frame at once, before managePaging reads the speed.
    if (_timeOfLastMouseDown > _timeOfLastFrame) {
        if (_currentFingerPosition.x == stageX && _currentFingerPosition.y == stageY)
            stopMovement();
        else
            onEnterFrame();
    }
    if (pagingEnabled) {
        _pendingTouch = false;
        managePaging();
    }
    _totalDelta = 0;
    setButtonsEnabled(true);
    _canLockPartner = true;
    // Lifts stop requests that partners have not acted on yet, so they can scroll again with the
    // next gesture.
    for (const auto& weak : partnerScrollers) {
        if (auto partner = weak.lock())
            partner->_immediateStop = false;
    }
}

void ScrollController::onEnterFrame()
{
    if (!_cachedScrollRect)
        return;
    double deltaTime = rt::getTimer() - _timeOfLastFrame;
    // Two calls can fall on the same timer reading, for example when onMouseUp runs a frame
    // itself. The scrolling steps divide by deltaTime, so such a call is skipped.
    if (deltaTime == 0)
        return;
    _timeOfLastFrame += deltaTime;
    if (_forcedAnimatedScrolling)
        manageForcedAnimatedScrolling(deltaTime);
    else if (_touchingScreen || _pendingTouch)
        manageFingerScrolling(deltaTime);
    else
        manageFreeScrolling(deltaTime);
    // The speeds can be compared with exact zero because stopMovement and the minimum speed
    // cut-off both set it. A window still beyond an edge does not count as resting, so the bounce
    // is allowed to finish.
    bool resting = !_forcedAnimatedScrolling && !_touchingScreen && scrollingWithinContentArea() && _speed.x == 0
        && _speed.y == 0;
    if (resting || _immediateStop) {
        _immediateStop = false;
        _scrollingLockedForPaging = false;
        if (container())
            container()->removeEventListener(rt::Event::ENTER_FRAME, this, &ScrollController::onEnterFrame);
        hideScrollBars();
    }
    // Children get no mouse input while the content moves. This runs after the listener is
    // removed, so the last frame, with speed zero, switches it back on.
    if (container())
        container()->setMouseChildren(_speed.x == 0 && _speed.y == 0);
}

} // namespace brimble
