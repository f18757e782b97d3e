#pragma once

#include "async/Future.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Sprite;
class Timer;
} // namespace rt

namespace brimble {

class CarouselViewInfo;

// The home screen's strip of banner slides: one 585 x 105 slide on view, swiped either way or
// advanced by a timer, wrapping without end. It remembers across visits which slide to show first
// and reports every slide that comes on view.
class PvpListScreenCarousel : public Screen {
public:
    static constexpr double WIDTH = 585;
    static constexpr double HEIGHT = 105;
    static constexpr std::string_view CURRENT_SLIDE = "Carousel.currentSlide";
    static constexpr double SCROLL_TIME = 300;
    static constexpr double DEFAULT_INTERVAL = 7;

    static std::shared_ptr<PvpListScreenCarousel> create();
    const rt::ClassInfo& classInfo() const override;

    void loadCarousel();
    void startAutoscroll();
    void stopAutoscroll();
    void dispose();

    // The key by which a slide is stored and reported.
    static std::string slideKey(const CarouselViewInfo& info);

    const std::shared_ptr<rt::Sprite>& container() const { return _container; }
    bool isScrolling() const { return _isScrolling; }
    const std::shared_ptr<rt::Timer>& autoScrollTimer() const { return _autoScrollTimer; }
    // The definition of the slot at that x of the strip, null when none stands there.
    std::shared_ptr<CarouselViewInfo> infoAt(double x) const;

private:
    PvpListScreenCarousel() = default;
    void init();
    void onArrive() override;
    void onLeave() override;

    std::vector<std::shared_ptr<rt::DisplayObject>> getViews(
        const std::vector<std::shared_ptr<CarouselViewInfo>>& infos);
    void showCurrent(std::vector<std::shared_ptr<CarouselViewInfo>>& infos);
    static std::shared_ptr<CarouselViewInfo> getInfo(const std::shared_ptr<rt::DisplayObject>& slot);
    void trackCurrent(const std::shared_ptr<CarouselViewInfo>& info);
    void setNext(const std::shared_ptr<CarouselViewInfo>& info);
    FuturePtr<rt::Value> scrollLeft();
    FuturePtr<rt::Value> scrollRight();
    FuturePtr<rt::Value> scroll(double by);
    void resetLeft();
    void resetRight();
    void onSwipe(rt::Event& event);
    void onAutoScrollTimerTick();
    void listenForSwipes();

    std::shared_ptr<rt::Sprite> _container;
    double _startX {std::numeric_limits<double>::quiet_NaN()};
    int _length {2};
    bool _isScrolling {false};
    std::shared_ptr<rt::Timer> _autoScrollTimer;
    rt::ListenerId _timerListener {0};
    // The eligible definitions the strip was built from, in display order.
    std::vector<std::shared_ptr<CarouselViewInfo>> _shown;
    std::vector<std::string> _shownSignature;
    // The strip listens for swipes across stays on the stage, until disposed.
    Subscriptions _swipes;
    // A disposed strip no longer starts or stops its timer with its stays.
    bool _disposed {false};
};

} // namespace brimble
