/*
 * Builds a row of slots inside one container and shows the slot at x = 585. A move tweens the
 * container by one width; a reset method then shifts the slots and puts the container back.
 * loadCarousel() filters the controller's definitions, turns them so that the remembered slide
 * takes the second slot, and starts swipes and timer. Swipes and ticks both go through scroll(),
 * whose _isScrolling flag lets one tween run at a time, and a reset may follow only a tween that
 * scroll() really started.
 */
#include "ui/screens/home/PvpListScreenCarousel.h"

#include "brimsdk/anes/IStorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/CarouselController.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/screens/home/ICarouselView.h"
#include "ui/tween/Tween.h"

#include <cmath>

namespace brimble {

namespace {

// With the container here, the slot at 585 appears from x = 10 (-575 + 585), its left neighbour
// ends at 10 and its right neighbour starts at 595.
constexpr double REST_X = -575;

// Two slides with the same id and key but different data give different texts, so a change of data
// alone also causes a rebuild.
std::string signatureOf(const CarouselViewInfo& info)
{
    std::string data;
    try {
        data = rt::JSON::stringify(info.data);
    } catch (const std::exception&) {
        // Data that cannot be written as JSON still gets a fixed mark, so one bad slide does not
        // stop the whole load.
        data = "?";
    }
    return info.id + '\n' + PvpListScreenCarousel::slideKey(info) + '\n' + data;
}

} // namespace

RT_DISPLAY_CLASS_INFO(PvpListScreenCarousel, "ui.screens.home::PvpListScreenCarousel")

std::shared_ptr<PvpListScreenCarousel> PvpListScreenCarousel::create()
{
    std::shared_ptr<PvpListScreenCarousel> carousel(new PvpListScreenCarousel());
    carousel->init();
    return carousel;
}

void PvpListScreenCarousel::init()
{
    _container = rt::Sprite::create();
    addChild(_container);
    // The input mode is a global setting, not one of this strip; swipes arrive as gesture events
    // only in this mode.
    rt::Multitouch::setInputMode("gesture");
}

void PvpListScreenCarousel::onArrive()
{
    if (!_disposed)
        startAutoscroll();
}

void PvpListScreenCarousel::onLeave()
{
    if (!_disposed)
        stopAutoscroll();
}

std::string PvpListScreenCarousel::slideKey(const CarouselViewInfo& info)
{
    // Server slides share this one id, so the "ref" in their data tells them apart. Without a
    // "ref" the key is an empty text.
    if (info.id != "GenericCarouselView")
        return info.id;
    const rt::Value ref = info.data.isObject() ? info.data.get("ref") : rt::Value();
    return ref.isNullish() ? std::string() : ref.toString();
}

void PvpListScreenCarousel::loadCarousel()
{
    IGame* game = IGame::instance();
    if (!game || !game->carouselController())
        return;
    std::vector<std::shared_ptr<CarouselViewInfo>> infos;
    // A definition without a precondition is eligible. Preconditions are asked again at each load,
    // so a slide can come or go between two loads.
    for (const auto& info : game->carouselController()->getDisplayViews())
        if (info && (!info->precondition || info->precondition()))
            infos.push_back(info);
    // The strip is rebuilt when the slides differ from those shown, not only when their number
    // does: the server may swap one kind for another between visits.
    std::vector<std::string> signature;
    // Taken before showCurrent() turns the list: the stored slide changes with each advance, and a
    // signature of the turned list would differ although the slides are the same.
    for (const auto& info : infos)
        signature.push_back(signatureOf(*info));
    if (signature == _shownSignature && _container->numChildren() > 0)
        return;
    showCurrent(infos);
    // Two slides get two slots each, so that a slot waits on both sides of the one on view and
    // either direction brings the other slide in.
    std::vector<std::shared_ptr<CarouselViewInfo>> slots = infos;
    if (infos.size() == 2)
        slots.insert(slots.end(), infos.begin(), infos.end());
    std::vector<std::shared_ptr<rt::DisplayObject>> views = getViews(slots);
    // With no view to show, the strip and its signature stay as they were, and the next load tries
    // again.
    if (views.empty())
        return;
    _shownSignature = std::move(signature);
    _shown = infos;
    // The old listener goes with the old slots, because listenForSwipes() below adds a new one.
    if (_container->numChildren() > 0) {
        _container->removeChildren();
        _swipes.stopListening(_container, rt::TransformGestureEvent::GESTURE_SWIPE);
    }
    // onArrive() may already have started the timer. Stopping it here lets startAutoscroll() below
    // make a new one, so the first slide gets a full interval.
    stopAutoscroll();
    // Counts the views, not the definitions: a definition for which no view could be made takes no
    // slot, and the resets wrap by this number.
    _length = static_cast<int>(views.size());
    for (int i = 0; i < _length; ++i) {
        auto slot = rt::Sprite::create();
        auto box = rt::Shape::create();
        // The fill is fully transparent; it gives the slot its full 585 x 105 area even when the
        // view is smaller.
        box->graphics().beginFill(0, 0);
        box->graphics().drawRect(0, 0, WIDTH, HEIGHT);
        box->graphics().endFill();
        slot->addChild(box);
        auto& view = views[i];
        // Leaves at least 3 units free on each side: a view 600 wide is set to 579 and then stands
        // at x = 3.
        if (view->width() > WIDTH - 6)
            view->setWidth(WIDTH - 6);
        view->setX((WIDTH - view->width()) * 0.5);
        view->setY((HEIGHT - view->height()) * 0.5);
        slot->addChild(view);
        // A lone slide stands on view rather than left of it, where nobody would see it.
        const int place = _length == 1 ? 1 : i;
        slot->setX(place * WIDTH);
        _container->addChild(slot);
        if (place == 1)
            trackCurrent(getInfo(slot));
        // A lone slide is its own successor, so it is both reported and stored.
        if (place == 2 || _length == 1)
            setNext(getInfo(slot));
    }
    _container->setX(REST_X);
    _startX = _container->x();
    listenForSwipes();
    startAutoscroll();
}

std::vector<std::shared_ptr<rt::DisplayObject>> PvpListScreenCarousel::getViews(
    const std::vector<std::shared_ptr<CarouselViewInfo>>& infos)
{
    std::vector<std::shared_ptr<rt::DisplayObject>> views;
    for (const auto& info : infos)
        if (auto view = CarouselDefinitions::createView(info))
            views.push_back(view);
    return views;
}

// Turns the list in place so that the slide to show first lands at index 1, the slot on view. The
// cyclic order is kept.
void PvpListScreenCarousel::showCurrent(std::vector<std::shared_ptr<CarouselViewInfo>>& infos)
{
    if (infos.empty())
        return;
    IGame* game = IGame::instance();
    const auto& storage = game ? game->storageManager() : nullptr;
    int index = -1;
    // The index stays -1 when nothing is stored, the read fails, or the stored slide is no longer
    // among the eligible ones; the first slide of the list is then shown.
    if (storage && storage->exists(CURRENT_SLIDE)) {
        rt::Value stored;
        try {
            stored = storage->loadObject(CURRENT_SLIDE);
        } catch (const std::exception& error) {
            Logger::warn(
                "PvpListScreenCarousel", std::string("the stored first slide cannot be read: ") + error.what());
        }
        if (stored.isString()) {
            for (std::size_t i = 0; i < infos.size(); ++i)
                if (slideKey(*infos[i]) == stored.toString())
                    index = static_cast<int>(i);
        } else if (!stored.isUndefined()) {
            Logger::warn("PvpListScreenCarousel", "the stored first slide is not a text: ignored");
        }
    }
    if (index == 1)
        return;
    // Each turn moves the front slide to the back. With A, B, C, D and C stored, the index is 2,
    // so one turn gives B, C, D, A.
    if (index >= 2) {
        for (int n = 0; n < index - 1; ++n) {
            auto first = infos.front();
            infos.erase(infos.begin());
            infos.push_back(first);
        }
        return;
    }
    // Reached for index 0 and -1: moving the last slide to the front pushes the first one to index
    // 1, so A, B, C becomes C, A, B. A single slide stays where it is.
    auto last = infos.back();
    infos.pop_back();
    infos.insert(infos.begin(), last);
}

std::shared_ptr<CarouselViewInfo> PvpListScreenCarousel::getInfo(const std::shared_ptr<rt::DisplayObject>& slot)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(slot);
    if (!container)
        return nullptr;
    // The slot also holds the transparent box, so the view is found by its interface rather than
    // by its position.
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto view = std::dynamic_pointer_cast<ICarouselView>(container->getChildAt(i)))
            return view->info();
    return nullptr;
}

std::shared_ptr<CarouselViewInfo> PvpListScreenCarousel::infoAt(double x) const
{
    // Comparing doubles exactly works here because slots stand at whole multiples of 585.
    for (int i = 0; i < _container->numChildren(); ++i)
        if (auto slot = _container->getChildAt(i); slot->x() == x)
            return getInfo(slot);
    return nullptr;
}

void PvpListScreenCarousel::trackCurrent(const std::shared_ptr<CarouselViewInfo>& info)
{
    if (!info)
        return;
    if (IGame* game = IGame::instance())
        game->logEvent("Carousel Banner display", rt::Value::object({{"name", slideKey(*info)}}));
}

// Stores the slide to the right of the one on view, so that the next build opens with the slide
// that follows the last one seen.
void PvpListScreenCarousel::setNext(const std::shared_ptr<CarouselViewInfo>& info)
{
    if (!info)
        return;
    IGame* game = IGame::instance();
    if (game && game->storageManager())
        game->storageManager()->storeObject(CURRENT_SLIDE, rt::Value(slideKey(*info)));
}

FuturePtr<rt::Value> PvpListScreenCarousel::scrollRight()
{
    return scroll(-WIDTH);
}

FuturePtr<rt::Value> PvpListScreenCarousel::scrollLeft()
{
    return scroll(WIDTH);
}

// Null when no scroll starts: one is running already, or a lone slide has nowhere to go. The
// callers then move nothing and rearrange nothing, so a swipe during an advance skips no slide.
FuturePtr<rt::Value> PvpListScreenCarousel::scroll(double by)
{
    if (_isScrolling || _length < 2)
        return nullptr;
    _isScrolling = true;
    auto weak = weakSelf(this);
    auto tween = Tween::tweenProperty(_container, "x", _container->x(), _container->x() + by, SCROLL_TIME)->start();
    // The tween may finish after the strip is gone, so the weak pointer is checked before the
    // member is touched.
    tween->onResult([this, weak] {
        if (!weak.expired())
            _isScrolling = false;
    });
    return tween;
}

// Call once after a finished scrollRight(). With three slots, those at 0, 585 and 1170 go to 1170,
// 0 and 585, while the container returns from -1160 to -575. Both shifts cancel out, so the
// picture does not jump.
void PvpListScreenCarousel::resetRight()
{
    for (int i = 0; i < _container->numChildren(); ++i) {
        auto slot = _container->getChildAt(i);
        double x = slot->x() - WIDTH;
        if (x <= -WIDTH)
            x = (_length - 1) * WIDTH;
        slot->setX(x);
        if (x == WIDTH)
            trackCurrent(getInfo(slot));
        else if (x == 2 * WIDTH)
            setNext(getInfo(slot));
    }
    _container->setX(_startX);
}

// The mirror of resetRight(), for a finished scrollLeft(): with three slots, those at 0, 585 and
// 1170 go to 585, 1170 and 0. The slide just left becomes the stored next one.
void PvpListScreenCarousel::resetLeft()
{
    for (int i = 0; i < _container->numChildren(); ++i) {
        auto slot = _container->getChildAt(i);
        double x = slot->x() + WIDTH;
        if (x >= _length * WIDTH)
            x = 0;
        slot->setX(x);
        if (x == WIDTH)
            trackCurrent(getInfo(slot));
        else if (x == 2 * WIDTH)
            setNext(getInfo(slot));
    }
    _container->setX(_startX);
}

void PvpListScreenCarousel::listenForSwipes()
{
    std::weak_ptr<PvpListScreenCarousel> weak = std::static_pointer_cast<PvpListScreenCarousel>(shared_from_this());
    _swipes.listen(_container, rt::TransformGestureEvent::GESTURE_SWIPE, [weak](rt::Event& event) {
        if (auto carousel = weak.lock())
            carousel->onSwipe(event);
    });
}

void PvpListScreenCarousel::onSwipe(rt::Event& event)
{
    auto* gesture = dynamic_cast<rt::TransformGestureEvent*>(&event);
    // No second swipe is taken until finish() listens again. The timer is reset too, so a full
    // interval follows the swipe.
    _swipes.stopListening(_container, rt::TransformGestureEvent::GESTURE_SWIPE);
    _container->setMouseEnabled(false);
    _container->setMouseChildren(false);
    if (_autoScrollTimer)
        _autoScrollTimer->reset();
    const double offset = gesture ? gesture->offsetX : 0;
    FuturePtr<rt::Value> step;
    bool right = false;
    // An offset of -1 brings in the right neighbour and 1 the left one. Any other value, such as
    // the 0 of a vertical swipe, starts no step.
    if (offset == -1) {
        step = scrollRight();
        right = true;
    } else if (offset == 1) {
        step = scrollLeft();
    }
    std::weak_ptr<PvpListScreenCarousel> weak = std::static_pointer_cast<PvpListScreenCarousel>(shared_from_this());
    // Whether a step started is remembered here: without one the slots must stay put, but input
    // and timer still have to come back.
    auto finish = [weak, right, rearrange = step != nullptr] {
        auto carousel = weak.lock();
        if (!carousel)
            return;
        if (rearrange)
            right ? carousel->resetRight() : carousel->resetLeft();
        carousel->listenForSwipes();
        carousel->_container->setMouseEnabled(true);
        carousel->_container->setMouseChildren(true);
        if (carousel->_autoScrollTimer)
            carousel->_autoScrollTimer->start();
    };
    if (step)
        step->onResult(finish);
    else
        finish();
}

void PvpListScreenCarousel::onAutoScrollTimerTick()
{
    std::weak_ptr<PvpListScreenCarousel> weak = std::static_pointer_cast<PvpListScreenCarousel>(shared_from_this());
    // A tick during a running scroll gets null and is dropped; the timer simply ticks again one
    // interval later.
    if (auto step = scrollRight()) {
        step->onResult([weak] {
            if (auto carousel = weak.lock())
                carousel->resetRight();
        });
    }
}

void PvpListScreenCarousel::startAutoscroll()
{
    // One timer at a time. The interval is read only when a timer is made, so a changed setting
    // takes effect after a stop and a new start.
    if (_autoScrollTimer)
        return;
    double seconds = GameConstants::carouselAutoScrollInterval;
    if (!std::isfinite(seconds) || seconds <= 0) {
        Logger::warn("PvpListScreenCarousel", "the carousel's interval is not a positive number: 7 s");
        seconds = DEFAULT_INTERVAL;
    }
    // The setting is in seconds and the timer takes milliseconds; a repeat count of 0 means it
    // runs until stopped.
    _autoScrollTimer = rt::Timer::create(seconds * 1000, 0);
    std::weak_ptr<PvpListScreenCarousel> weak = std::static_pointer_cast<PvpListScreenCarousel>(shared_from_this());
    _timerListener = _autoScrollTimer->addEventListener(rt::TimerEvent::TIMER, [weak] {
        if (auto carousel = weak.lock())
            carousel->onAutoScrollTimerTick();
    });
    _autoScrollTimer->start();
}

void PvpListScreenCarousel::stopAutoscroll()
{
    if (!_autoScrollTimer)
        return;
    _autoScrollTimer->removeEventListener(_timerListener);
    _autoScrollTimer->stop();
    // Dropping the timer is what lets startAutoscroll() make a new one.
    _autoScrollTimer.reset();
}

// Sets _disposed last; from then on onArrive() and onLeave() leave the timer alone.
void PvpListScreenCarousel::dispose()
{
    _container->removeChildren();
    _shown.clear();
    _shownSignature.clear();
    stopAutoscroll();
    _swipes.release();
    _disposed = true;
}

} // namespace brimble
