#pragma once

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class MouseEvent;
class Shape;
class Sprite;
class Timer;
} // namespace rt

namespace brimble {

// Makes a display object scrollable by touch inside a container: the finger drags the content, a
// release lets it glide on with friction, beyond an edge a damped spring pulls it back, and owners
// scroll it at once or animated. The content never moves: its scrollRect is the scroll rectangle,
// whose corner is the scroll position. Scroll bars show while the finger moves it and fade after;
// paging snaps a release to whole viewport pages; partners (nested scrollers sharing a touch) are
// stopped by the first whose finger path passes its threshold.
class ScrollController : public rt::EventDispatcher, public std::enable_shared_from_this<ScrollController> {
public:
    static constexpr std::string_view SCROLL_POSITION_CHANGE = "ScrollPositionChange";
    static constexpr std::string_view PAGE_CHANGE = "PageChange";
    static constexpr double DISABLE_BUTTONS_VALUE = 30;
    static constexpr double SCROLLING_MIN_AMPLITUDE = 2;
    static constexpr double SCROLLING_MIN_SPEED = 0.2;
    static constexpr double SCROLLING_MAX_SPEED = 4;
    static constexpr double FREE_SCROLLING_FRICTION_COEF = 0.002;
    static constexpr double BOUNCING_FRICTION_COEF = 3;
    static constexpr double BOUNCING_SPRING_RATE = 0.03;
    static constexpr double BOUNCING_FINGER_SLOW_DOWN_COEF = 0.5;
    static constexpr double FORCED_ANIMATED_SCROLLING_MIN_DURATION = 150;
    static constexpr double FORCED_ANIMATED_SCROLLING_MAX_SPEED = 8;
    static constexpr double SCROLLBAR_THICKNESS = 10;
    static constexpr double SCROLLBAR_MIN_LENGTH_WHEN_FREE = 100;
    static constexpr double SCROLLBAR_MIN_LENGTH_WHEN_BOUNCING = 10;
    static constexpr double SCROLLBAR_CORNER_RADIUS = 10;
    static constexpr double SCROLLBAR_SIDE_MARGIN = 2;
    static constexpr std::uint32_t SCROLLBAR_COLOR = 0;
    static constexpr double SCROLLBAR_ALPHA = 0.4;
    static constexpr double SCROLLBAR_FADEOUT_DELAY = 250;

    // The size in its own units of what `content` shows on screen, its own scroll rectangle left
    // out (measured through it, a scrolled content would shrink to its window).
    static rt::Point measureContent(rt::DisplayObject& content);

    // Reads UIUtils.scaleRatio now.
    static std::shared_ptr<ScrollController> create();
    ~ScrollController() override;

    std::string displayName {"Default"};
    bool verticalScrollingEnabled {true};
    bool horizontalScrollingEnabled {true};
    bool displayVerticalScrollbar {true};
    bool displayHorizontalScrollbar {true};
    bool pagingEnabled {false};
    rt::Point currentPage;
    // Not owned: nested scrollers name each other, and each belongs to its own owner.
    std::vector<std::weak_ptr<ScrollController>> partnerScrollers;
    double lockPartnerThreshold {30};
    // When set, its stage bounds (inflated by the two values) decide whether a "mouseOut" ends the touch.
    std::shared_ptr<rt::DisplayObject> mouseOutBounds;
    double mouseOutShrinkX {0};
    double mouseOutShrinkY {0};

    void addPartnerScroller(const std::shared_ptr<ScrollController>& scroller) { partnerScrollers.push_back(scroller); }
    // Null viewport: the container's bounds; null content rectangle: the measured content; a scale
    // ratio above 0 replaces the one read at construction.
    void addScrollControll(const std::shared_ptr<rt::DisplayObject>& content,
        const std::shared_ptr<rt::DisplayObjectContainer>& container,
        const std::optional<rt::Rectangle>& containerViewport = std::nullopt,
        const std::optional<rt::Rectangle>& contentRect = std::nullopt, double scaleRatio = -1);
    void removeScrollControll();

    void scrollToOrigin(bool animated = false);
    void scrollToTop(bool animated = false);
    void scrollToBottom(bool animated = false);
    void scrollToLeft(bool animated = false);
    void scrollToRight(bool animated = false);
    void scrollTo(const rt::Point& position, bool animated = false) { scrollToXY(position.x, position.y, animated); }
    void scrollToXY(double px, double py, bool animated = false);

    // The live objects.
    const rt::Point& scrollPosition() const { return _cachedScrollPosition; }
    const rt::Point& speed() const { return _speed; }
    bool touchingScreen() const { return _touchingScreen; }
    bool movementStopped() const { return _movementStopped; }

    std::optional<rt::Rectangle> contentBounds();
    std::optional<rt::Rectangle> contentRect();
    void setContentRect(const std::optional<rt::Rectangle>& rect, bool animated = false);
    std::optional<rt::Rectangle> containerViewport();
    void setContainerViewport(const std::optional<rt::Rectangle>& value);

    void pauseScrolling();
    void resumeScrolling();

    void initScrollBars();
    void setVerticalScrollBarLength(double value);
    void setHorizontalScrollBarLength(double value);
    void updateScrollBars();
    const std::shared_ptr<rt::Timer>& scrollBarFadeOutTimer();
    void showScrollBars();
    void hideScrollBars();
    const std::shared_ptr<rt::Shape>& verticalScrollBar() const { return _verticalScrollBar; }
    const std::shared_ptr<rt::Shape>& horizontalScrollBar() const { return _horizontalScrollBar; }

    void setCurrentPage(const std::optional<rt::Point>& page, bool animated = true, bool doDispatch = true);
    void setCurrentPageXY(double pageX, double pageY, bool animated = true, bool doDispatch = true);
    void scrollToPage(int position, bool animated = true);

    void manageFingerScrolling(double deltaTime);
    void manageFreeScrolling(double deltaTime);
    void manageForcedAnimatedScrolling(double deltaTime);
    void managePaging();
    void moveContentFromDelta(const rt::Point& delta, double deltaTime, double maxSpeedX = SCROLLING_MAX_SPEED,
        double maxSpeedY = SCROLLING_MAX_SPEED, bool stopAfter = false)
    {
        moveContentFromDeltaXY(delta.x, delta.y, deltaTime, maxSpeedX, maxSpeedY, stopAfter);
    }
    void moveContentFromDeltaXY(double deltaX, double deltaY, double deltaTime, double maxSpeedX = SCROLLING_MAX_SPEED,
        double maxSpeedY = SCROLLING_MAX_SPEED, bool stopAfter = false);
    void stopMovement();

    const rt::Point& scrollingRelativePosition();
    bool scrollingWithinContentArea();
    bool bouncingLeftFromContent() { return scrollingRelativePosition().x < 0; }
    bool bouncingRightFromContent() { return scrollingRelativePosition().x > 1; }
    bool bouncingAboveContent() { return scrollingRelativePosition().y < 0; }
    bool bouncingUnderContent() { return scrollingRelativePosition().y > 1; }
    void setButtonsEnabled(bool enabled);

    void onMouseDown(rt::MouseEvent& event);
    void onMouseMove(rt::MouseEvent& event);
    void onMouseOut(rt::MouseEvent& event);
    // Ends the touch at a stage point; a partner calls it without an event.
    void onMouseUp(double stageX, double stageY);
    // The frame step; also run at once by a short tap.
    void onEnterFrame();

private:
    ScrollController();
    void onMouseUpEvent(rt::MouseEvent& event);
    void onScrollBarFadeOutTimerComplete();
    void fadeOutScrollBar(rt::Event& event);
    // False when the bar stands drawn so already.
    bool drawBar(rt::Shape& bar, double width, double height, double& drawnLength, double length);
    void listenFrames();
    void lockPartners();
    // Every listener this controller has on its container.
    void stopListening();
    std::shared_ptr<rt::DisplayObjectContainer> container() const { return _containerRef.lock(); }

    std::shared_ptr<rt::DisplayObject> _content;
    // Held weakly: a container often owns the controller (a list scrolling itself).
    std::weak_ptr<rt::DisplayObjectContainer> _containerRef;
    double _scaleRatio;
    std::optional<rt::Rectangle> _contentRect;
    std::optional<rt::Rectangle> _containerViewport;
    std::shared_ptr<rt::Shape> _verticalScrollBar;
    std::shared_ptr<rt::Shape> _horizontalScrollBar;
    std::shared_ptr<rt::Timer> _scrollBarFadeOutTimer;
    bool _touchingScreen {false};
    bool _pendingTouch {false};
    rt::Point _previousFingerPosition;
    rt::Point _currentFingerPosition;
    double _timeOfLastFrame {0};
    double _timeOfLastMouseDown {0};
    rt::Point _speed;
    // The scroll position after the last step and the one before it.
    rt::Point _previousT1;
    rt::Point _previousT2;
    bool _forcedAnimatedScrolling {false};
    rt::Point _forcedAnimatedScrollingSpeed;
    rt::Point _forcedAnimatedScrollingTarget;
    bool _scrollingLockedForPaging {false};
    double _totalDelta {0};
    bool _buttonsEnabled {true};
    bool _canLockPartner {true};
    bool _immediateStop {false};
    std::optional<rt::Rectangle> _cachedScrollRect;
    rt::Point _cachedScrollPosition;
    std::shared_ptr<rt::Sprite> _blocker;
    bool _movementStopped {false};
    rt::Point _cachedScrollingRelativePosition;
    std::optional<rt::Rectangle> _cachedContentBounds;
    // What each bar was last drawn with: the same length at the same content transform draws the
    // same bar, so a glide does not redraw it every frame.
    double _verticalBarLength {-1};
    double _horizontalBarLength {-1};
    // The vertical bar's width and the horizontal bar's height as last drawn.
    double _verticalBarWidth {0};
    double _horizontalBarHeight {0};
};

} // namespace brimble
