/*
 * Shows a long list through a scrolling window, keeping display objects only for the items in
 * view. New data is laid out once into cached bounds, whose total becomes the controller's content
 * rectangle; after that redraw() runs on position changes, releases elements that left the window
 * and asks the create callback for those that entered. The data, the cached bounds and the element
 * slots share one index, and a second list names the filled slots. dispose() hands the elements
 * back and drops the callbacks, after which redraw() does nothing.
 */
#include "ui/scroll/ScrollList.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Error.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>
#include <cmath>

namespace brimble {

// Made in two steps because initialize() passes the list's own weak pointer to the controller,
// which needs a shared owner to exist already.
std::shared_ptr<ScrollList> ScrollList::createWith(std::string_view orientation,
    const std::optional<Items>& dataProvider, const rt::Rectangle& boundsRect,
    std::function<rt::Rectangle(const rt::Value&)> getElementBounds, CreateElement createElement,
    ReleaseElement releaseElement)
{
    auto list = std::shared_ptr<ScrollList>(new ScrollList());
    list->initialize(orientation, dataProvider, boundsRect, std::move(getElementBounds), std::move(createElement),
        std::move(releaseElement));
    return list;
}

void ScrollList::initialize(std::string_view orientation, const std::optional<Items>& dataProvider,
    const rt::Rectangle& boundsRect, std::function<rt::Rectangle(const rt::Value&)> getElementBounds,
    CreateElement createElement, ReleaseElement releaseElement)
{
    _lastDownMousePos = {0, 0};
    // Both checks throw before any child or controller is made.
    if (orientation != SCROLL_LIST_ORIENTATION_VERTICAL && orientation != SCROLL_LIST_ORIENTATION_HORIZONTAL)
        throw rt::ArgumentError("Orientation should be one of refered Strings SCROLL_LIST_ORIENTATION_HORIZONTAL or "
                                "SCROLL_LIST_ORIENTATION_VERTICAL");
    if (!dataProvider)
        throw rt::ArgumentError("You should provide a dataProvider even if it is empty");
    _orientation = std::string(orientation);
    _vertical = orientation == SCROLL_LIST_ORIENTATION_VERTICAL;
    _getElementBounds = std::move(getElementBounds);
    _createElement = std::move(createElement);
    _releaseElement = std::move(releaseElement);
    _content = rt::Sprite::create();
    _extraContent = rt::Sprite::create();
    _listContent = rt::Sprite::create();
    // Added first, so it lies under the list layer; both are inside the content and scroll
    // together.
    _content->addChild(_extraContent);
    _content->addChild(_listContent);
    addChild(_content);

    _scrollController = ScrollController::create();
    _scrollController->horizontalScrollingEnabled = !vertical();
    _scrollController->verticalScrollingEnabled = vertical();
    _scrollController->displayVerticalScrollbar = true;
    // The list owns the controller, which holds its container only weakly, so there is no cycle.
    // The scale ratio of 1 replaces the global one.
    _scrollController->addScrollControll(_content, weakSelf(this).lock(), boundsRect, std::nullopt, 1);
    setDataProvider(*dataProvider);
    _scrollController->addEventListener(ScrollController::SCROLL_POSITION_CHANGE, weakSelf(this), [this] { redraw(); });
}

void ScrollList::onArrive()
{
    redraw();
}

ScrollList::~ScrollList() = default;

// Empties one slot; an empty one is left alone. In place, the element stays in the list layer and
// is parked for removeParked(). The listeners come off either way, since redraw() adds them each
// time an element is handed out. The callback runs last, when nothing here refers to the slot any
// more, so a pool may reuse the element at once.
void ScrollList::release(std::size_t index, bool inPlace)
{
    auto element = std::move(_currentElements[index]);
    _currentElements[index] = nullptr;
    if (!element)
        return;
    std::erase(_shownIndexes, index);
    if (inPlace)
        _parked.push_back(element);
    else
        UIUtils::removeFromParent(element);
    element->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollList::onElementMouseDown);
    element->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollList::onElementMouseUp);
    if (_releaseElement)
        _releaseElement(element);
}

void ScrollList::setDataProvider(Items value)
{
    replaceData(std::move(value), nullptr);
}

void ScrollList::setDataProvider(Items value, const MeasureItem& measure)
{
    // An empty function counts as none, and the items are then measured by getElementBounds.
    replaceData(std::move(value), measure ? &measure : nullptr);
}

void ScrollList::replaceData(Items value, const MeasureItem* measure)
{
    // The released elements stay in the list layer until the new window is drawn: one that the
    // pool hands out again is only moved, rather than leaving the stage and coming back.
    for (std::size_t i : std::vector<std::size_t>(_shownIndexes))
        release(i, true);
    // The callbacks for measuring and creating may throw. The parked elements must leave the layer
    // even then, or they would stay visible with no slot pointing to them.
    try {
        showData(std::move(value), measure);
    } catch (...) {
        removeParked();
        throw;
    }
    removeParked();
}

// Takes out the parked elements that the new window did not reuse. One handed out again sits in a
// shown slot and stays; one that has moved to another parent is not touched.
void ScrollList::removeParked()
{
    // Taken into a local first, so the member is already empty while elements are being removed.
    std::vector<std::shared_ptr<rt::DisplayObject>> parked = std::move(_parked);
    _parked.clear();
    for (const auto& element : parked) {
        const bool shownAgain = std::any_of(
            _shownIndexes.begin(), _shownIndexes.end(), [&](std::size_t i) { return _currentElements[i] == element; });
        if (!shownAgain && element->parent() == _listContent)
            UIUtils::removeFromParent(element);
    }
}

// Expects the old elements to be released already, as the slots are overwritten. The layout has to
// come before the content rectangle, and both before the drawing, which reads the position they
// lead to.
void ScrollList::showData(Items value, const MeasureItem* measure)
{
    _dataProvider = std::move(value);
    _cacheElementsBounds.clear();
    _currentElements.assign(_dataProvider.size(), nullptr);
    _cacheContentBounds = layOut(measure);
    _scrollController->setContentRect(_cacheContentBounds, false);
    // A shorter content pulls the view back to its end.
    auto window = bounds().value_or(rt::Rectangle());
    if (vertical()) {
        // With 1000 of content and a window of 400 the last position is 600, so a view at 700 is
        // pulled back.
        if (_scrollController->scrollPosition().y > _cacheContentBounds.height - window.height)
            _scrollController->scrollToBottom(false);
    } else if (_scrollController->scrollPosition().x > _cacheContentBounds.width - window.width) {
        _scrollController->scrollToRight(false);
    }
    // Needed even when nothing scrolled: new data at the same position sends no position event.
    redraw();
}

std::optional<rt::Rectangle> ScrollList::bounds() const
{
    return _scrollController ? _scrollController->containerViewport() : std::nullopt;
}

void ScrollList::setBounds(const rt::Rectangle& value)
{
    // A different viewport also takes the scroll position back to the origin; an equal one leaves
    // it.
    _scrollController->setContainerViewport(value);
    redraw();
}

rt::Point ScrollList::speed() const
{
    return _scrollController ? _scrollController->speed() : rt::Point();
}

rt::Rectangle ScrollList::estimateContentBounds()
{
    // More than a query: it refills the cached item bounds using getElementBounds, but leaves the
    // content rectangle as it was.
    return layOut(nullptr);
}

// Places the items one after another along the scroll axis and returns the total size; across the
// axis the widest or tallest item counts. An item's own offset is added to the end of those before
// it but not to the total: heights 50 and 30 with offsets 0 and 10 give tops 0 and 60 and a total
// of 80.
rt::Rectangle ScrollList::layOut(const MeasureItem* measure)
{
    rt::Rectangle total(0, 0, 0, 0);
    _cacheElementsBounds.clear();
    // Stays true while neither edge of an item lies before that of its predecessor. redraw() may
    // use its binary search only then; a negative offset can break the order.
    _ordered = true;
    // Without this callback there is no layout, even if a measuring function was passed: the
    // bounds stay empty and nothing is drawn.
    if (!_getElementBounds)
        return total;
    _cacheElementsBounds.reserve(_dataProvider.size());
    for (std::size_t i = 0; i < _dataProvider.size(); ++i) {
        const rt::Value& item = _dataProvider[i];
        rt::Rectangle r = measure ? (*measure)(i, item) : _getElementBounds(item);
        if (vertical()) {
            r.y += total.height;
            total.height += r.height;
            total.width = std::max(total.width, r.width);
        } else {
            r.x += total.width;
            total.width += r.width;
            total.height = std::max(total.height, r.height);
        }
        if (!_cacheElementsBounds.empty()) {
            const rt::Rectangle& before = _cacheElementsBounds.back();
            _ordered = _ordered
                && (vertical() ? r.top() >= before.top() && r.bottom() >= before.bottom()
                               : r.left() >= before.left() && r.right() >= before.right());
        }
        _cacheElementsBounds.push_back(r);
    }
    return total;
}

void ScrollList::redraw()
{
    // A disposed list shows nothing more.
    if (!_scrollController || !_createElement)
        return;
    // The viewport moved into content coordinates: a height of 400 at position 700 covers 700 to
    // 1100.
    rt::Rectangle window = bounds().value_or(rt::Rectangle());
    const rt::Point& position = _scrollController->scrollPosition();
    if (vertical())
        window.y += position.y;
    else
        window.x += position.x;
    // Backwards, as releasing takes the index out of the list.
    for (std::size_t k = _shownIndexes.size(); k-- > 0;) {
        // Releasing runs a callback that may itself shorten the list, so the index is checked
        // again.
        if (k >= _shownIndexes.size())
            continue;
        std::size_t i = _shownIndexes[k];
        const auto& element = _currentElements[i];
        // In the list layer: for one of its children, the child's own matrix takes it there.
        rt::Rectangle actual = element->parent() == _listContent
            ? element->boundsUnder(element->localMatrix(), true).value_or(rt::Rectangle())
            : element->getBounds(_listContent.get());
        // Uses the bounds of the element as it stands, not the cached ones. An element that just
        // touches the window edge stays.
        bool out = vertical() ? actual.bottom() < window.top() || actual.top() > window.bottom()
                              : actual.right() < window.left() || actual.left() > window.right();
        if (out)
            release(i);
    }
    // Every item ending before the window is skipped: when the items stand in order, halving
    // finds the first that does not.
    std::size_t start = 0;
    if (_ordered) {
        // With items 100 high and the window top at 700, item 6 ends at exactly 700, is not before
        // the window, and becomes the start.
        auto first = std::partition_point(_cacheElementsBounds.begin(), _cacheElementsBounds.end(),
            [&](const rt::Rectangle& r) { return vertical() ? r.bottom() < window.top() : r.right() < window.left(); });
        start = static_cast<std::size_t>(first - _cacheElementsBounds.begin());
    }
    // Both sizes are tested on each round, because the create callback can change the data while
    // the loop runs.
    for (std::size_t i = start; i < _cacheElementsBounds.size() && i < _currentElements.size(); ++i) {
        if (_currentElements[i])
            continue;
        const rt::Rectangle& cached = _cacheElementsBounds[i];
        if (vertical()) {
            if (cached.bottom() < window.top())
                continue;
            if (cached.top() > window.bottom())
                break;
        } else {
            if (cached.right() < window.left())
                continue;
            if (cached.left() > window.right())
                break;
        }
        auto element = _createElement(_dataProvider[i]);
        // The slot stays empty, so the item is asked for again at the next redraw.
        if (!element)
            continue;
        element->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ScrollList::onElementMouseDown);
        element->addEventListener(rt::MouseEvent::MOUSE_UP, this, &ScrollList::onElementMouseUp);
        // A reused element may still carry the position of its former item.
        element->setX(cached.x);
        element->setY(cached.y);
        _listContent->addChild(element);
        // The slot and its index are set together; release() and the first pass above depend on
        // both.
        _currentElements[i] = element;
        _shownIndexes.push_back(i);
    }
}

void ScrollList::scrollTo(const rt::Value& data, bool animated)
{
    // The first loosely equal item wins, so duplicates further on are not reached. Unknown data
    // leaves the position alone.
    auto found = std::find_if(
        _dataProvider.begin(), _dataProvider.end(), [&](const rt::Value& item) { return item.looseEquals(data); });
    if (found == _dataProvider.end())
        return;
    auto index = static_cast<std::size_t>(found - _dataProvider.begin());
    if (index >= _cacheElementsBounds.size())
        return;
    rt::Point target = _cacheElementsBounds[index].topLeft();
    rt::Rectangle window = bounds().value_or(rt::Rectangle());
    // Never past the last full window; not held at 0 either.
    if (vertical())
        target.y = std::min(target.y, _cacheContentBounds.height - window.height);
    else
        target.x = std::min(target.x, _cacheContentBounds.width - window.width);
    _scrollController->scrollTo(target, animated);
    redraw();
}

void ScrollList::addExtraContent(const std::shared_ptr<rt::DisplayObject>& object)
{
    _extraContent->addChild(object);
}

void ScrollList::setListMask(const std::shared_ptr<rt::DisplayObject>& mask)
{
    // The mask sits in the extra layer, so it scrolls with the content, but it cuts only the list
    // layer.
    _extraContent->addChild(mask);
    _listContent->setMask(mask);
}

void ScrollList::onElementMouseDown(rt::MouseEvent&)
{
    // Measured in the list's own coordinates, which do not shift when the content scrolls under
    // the finger.
    _lastDownMousePos = {mouseX(), mouseY()};
}

void ScrollList::onElementMouseUp(rt::MouseEvent& event)
{
    // Only travel along the scroll axis tells a drag from a click: in a vertical list, 6 px down
    // and 40 px sideways is still a click, while 10 px down is not.
    double along = vertical() ? mouseY() - _lastDownMousePos.y : mouseX() - _lastDownMousePos.x;
    if (!(std::abs(along) < 10))
        return;
    auto* target = event.currentTargetAs<rt::DisplayObject>();
    if (!target)
        return;
    auto element = target->sharedDisplayObject();
    rt::Value item = rt::Value::null();
    // The slot index leads to the data item. An element no longer in a slot is still reported,
    // with a null item.
    auto found = std::find(_currentElements.begin(), _currentElements.end(), element);
    if (found != _currentElements.end())
        item = _dataProvider[static_cast<std::size_t>(found - _currentElements.begin())];
    dispatchEvent(std::make_shared<ScrollListEvent>(ScrollListEvent::CLICK, element, item));
}

// The elements are released while the release callback is still set, so their owner gets them
// back. The loop walks a copy because release() erases from the list of shown indexes.
void ScrollList::dispose()
{
    if (_scrollController)
        _scrollController->removeScrollControll();
    for (std::size_t i : std::vector<std::size_t>(_shownIndexes))
        release(i);
    _currentElements.clear();
    _getElementBounds = nullptr;
    _createElement = nullptr;
    _releaseElement = nullptr;
}

} // namespace brimble
