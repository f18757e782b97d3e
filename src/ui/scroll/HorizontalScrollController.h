#pragma once

#include "runtime/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MouseEvent;
} // namespace rt

namespace brimble {

// The older horizontal-only touch scroller: a strip dragged sideways in its container, gliding on
// after a release, braking and turning at both ends, with an automatic one-pixel slide that the
// first touch ends for good. Finger samples queue with their times and each frame applies them;
// the speed is measured from the last two time-stamped positions. Steps are whole numbers.
class HorizontalScrollController : public std::enable_shared_from_this<HorizontalScrollController> {
public:
    static constexpr double FRICTION_COEFFICIENT = 0.9;
    static constexpr double MAX_SPEED_ALLOWED_WHEN_BOUNCING = 0.5;
    static constexpr double MAX_SPEED_ALLOWED_WHEN_RUNNING_FREE = 2;
    static constexpr double SPEED_REDUCTION_WHEN_BOUNCING = 0.3;

    struct Touch {
        double time;
        double stageX;
    };
    struct TrajectoryPoint {
        double time;
        double localX;
    };

    static std::shared_ptr<HorizontalScrollController> create();
    ~HorizontalScrollController();

    bool hasTouchContainer {false};

    // Throws rt::Error when already attached, for a null content or container, or for a missing or
    // empty viewport.
    void addScrollControll(const std::shared_ptr<rt::DisplayObject>& content,
        const std::shared_ptr<rt::DisplayObjectContainer>& container,
        const std::optional<rt::Rectangle>& containerViewPort);
    void removeScrollControll();
    void pause();
    void resume();
    // One step of the automatic slide; the owner calls it once a frame.
    void autoSlide();

    double getContentWidth() const;
    double getLastSpeed();
    double getDeltaTime() const;
    void addTouch(const rt::MouseEvent& event);
    void addTrajectory(double currentX, double time = 0);
    void moveContentFromDelta(double deltaX, double time = 0);
    // Applies the sample at `index` of the current touch.
    void processTouchInteraction(std::size_t index);
    void onContentResize();
    void onEnterFrame();

    bool paused() const { return _paused; }
    const std::optional<rt::Rectangle>& contentViewport() const { return _contentViewport; }
    const std::vector<TrajectoryPoint>& trajectories() const { return _trajectories; }

private:
    HorizontalScrollController() = default;
    void mouseDownHandler(rt::MouseEvent& event);
    void onMoveDrag(rt::MouseEvent& event);
    void onStopDrag(rt::MouseEvent& event);
    void stopListening();
    double scrollX() const;
    bool inside() const;

    bool _paused {true};
    std::shared_ptr<rt::DisplayObject> _content;
    // Held weakly: the container often owns the one who owns this controller.
    std::weak_ptr<rt::DisplayObjectContainer> _container;
    std::optional<rt::Rectangle> _contentViewport;
    std::optional<rt::Rectangle> _containerViewport;
    // The sample consumed last, as its index in _touches.
    std::optional<std::size_t> _lastTouch;
    std::vector<Touch> _touches;
    std::vector<TrajectoryPoint> _trajectories;
    bool _touchesCleanup {false};
};

} // namespace brimble
