#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"
#include "ui/generic/Part.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {
class MouseEvent;
}

namespace brimble {

class ScrollController;

// A long sequence of items as a touch-scrolled column or row that keeps display objects only for
// the items meeting the visible window. Every item is measured once per data provider; on each
// scroll change the elements that came into view are created and those that left it released,
// through the caller's functions (usually over a pool). A tap on an element that did not move
// along the axis is a ScrollListEvent.CLICK on the list.
class ScrollList : public Part {
public:
    static constexpr std::string_view SCROLL_LIST_ORIENTATION_HORIZONTAL = "horizontal";
    static constexpr std::string_view SCROLL_LIST_ORIENTATION_VERTICAL = "vertical";

    using Items = std::vector<rt::Value>;
    using CreateElement = std::function<std::shared_ptr<rt::DisplayObject>(const rt::Value& item)>;
    using ReleaseElement = std::function<void(const std::shared_ptr<rt::DisplayObject>& element)>;
    // An item's rectangle by its index in the new data provider, as the bounds function would give it.
    using MeasureItem = std::function<rt::Rectangle(std::size_t index, const rt::Value& item)>;

    // The bounds function takes (item) or (item, doLoad); it is asked with doLoad false, and must
    // return a new rectangle each time. Throws rt::ArgumentError for another orientation or a
    // missing data provider.
    template<typename GetBounds>
    static std::shared_ptr<ScrollList> create(std::string_view orientation, const std::optional<Items>& dataProvider,
        const rt::Rectangle& boundsRect, GetBounds getElementBoundsFct, CreateElement createElementFct,
        ReleaseElement releaseElementFct = nullptr)
    {
        std::function<rt::Rectangle(const rt::Value&)> bounds;
        if constexpr (std::is_invocable_v<GetBounds&, const rt::Value&, bool>)
            bounds = [f = std::move(getElementBoundsFct)](const rt::Value& item) mutable { return f(item, false); };
        else
            bounds = std::move(getElementBoundsFct);
        return createWith(orientation, dataProvider, boundsRect, std::move(bounds), std::move(createElementFct),
            std::move(releaseElementFct));
    }
    // A vertical list, empty at first, over three members of `owner`, which it holds weakly: the
    // bounds one takes (item) or (item, doLoad).
    template<typename Owner, typename Bounds, typename Create, typename Release>
    static std::shared_ptr<ScrollList> createFor(const std::shared_ptr<Owner>& owner, const rt::Rectangle& viewport,
        Bounds bounds, Create createElement, Release releaseElement)
    {
        std::weak_ptr<Owner> weak = owner;
        return create(
            SCROLL_LIST_ORIENTATION_VERTICAL, Items {}, viewport,
            [weak, bounds](const rt::Value& item, bool doLoad) {
                auto o = weak.lock();
                if (!o)
                    return rt::Rectangle();
                if constexpr (std::is_invocable_v<Bounds, Owner&, const rt::Value&, bool>)
                    return ((*o).*bounds)(item, doLoad);
                else
                    return ((*o).*bounds)(item);
            },
            [weak, createElement](const rt::Value& item) -> std::shared_ptr<rt::DisplayObject> {
                auto o = weak.lock();
                if (!o)
                    return nullptr;
                if constexpr (std::is_invocable_v<Create, Owner&, const rt::Value&, bool>)
                    return ((*o).*createElement)(item, true);
                else
                    return ((*o).*createElement)(item);
            },
            [weak, releaseElement](const std::shared_ptr<rt::DisplayObject>& element) {
                if (auto o = weak.lock())
                    ((*o).*releaseElement)(element);
            });
    }
    ~ScrollList() override;

    const Items& dataProvider() const { return _dataProvider; }
    void setDataProvider(Items value);
    // The same, each item measured by `measure` rather than by the bounds function: for an owner
    // that knows which of its items measure alike. Shown elements are released before measuring.
    void setDataProvider(Items value, const MeasureItem& measure);
    std::optional<rt::Rectangle> bounds() const;
    void setBounds(const rt::Rectangle& value);
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    // The shown element of each item by index; null for items not shown.
    const std::vector<std::shared_ptr<rt::DisplayObject>>& elements() const { return _currentElements; }
    rt::Point speed() const;

    // Brings the first item loosely equal to `data` to the start of the window; nothing when none is.
    void scrollTo(const rt::Value& data, bool animated = false);
    void addExtraContent(const std::shared_ptr<rt::DisplayObject>& object);
    void setListMask(const std::shared_ptr<rt::DisplayObject>& mask);
    void redraw();
    rt::Rectangle estimateContentBounds();
    // Detaches the controller and releases every element; the list is not usable afterwards.
    void dispose();

    // The items' rectangles in the list layer, in data-provider order.
    const std::vector<rt::Rectangle>& cachedElementsBounds() const { return _cacheElementsBounds; }
    const std::shared_ptr<rt::Sprite>& listContent() const { return _listContent; }

protected:
    ScrollList() = default;
    // The construction proper, once the list is held by a shared pointer.
    void initialize(std::string_view orientation, const std::optional<Items>& dataProvider,
        const rt::Rectangle& boundsRect, std::function<rt::Rectangle(const rt::Value&)> getElementBounds,
        CreateElement createElement, ReleaseElement releaseElement);
    // What is in view is worked out anew on each arrival: the list may come back placed or scrolled
    // elsewhere.
    void onArrive() override;

private:
    static std::shared_ptr<ScrollList> createWith(std::string_view orientation,
        const std::optional<Items>& dataProvider, const rt::Rectangle& boundsRect,
        std::function<rt::Rectangle(const rt::Value&)> getElementBounds, CreateElement createElement,
        ReleaseElement releaseElement);
    bool vertical() const { return _vertical; }
    void replaceData(Items value, const MeasureItem* measure);
    rt::Rectangle layOut(const MeasureItem* measure);
    // Takes the element of the item away and hands it to the release function; in place, it stays
    // in the list layer until removeParked.
    void release(std::size_t index, bool inPlace = false);
    void showData(Items value, const MeasureItem* measure);
    void removeParked();
    void onElementMouseDown(rt::MouseEvent& event);
    void onElementMouseUp(rt::MouseEvent& event);

    std::string _orientation;
    // Read for every item of a layout and a redraw: the orientation's text compared once.
    bool _vertical {true};
    Items _dataProvider;
    std::shared_ptr<rt::Sprite> _content;
    std::shared_ptr<rt::Sprite> _extraContent;
    std::shared_ptr<rt::Sprite> _listContent;
    std::shared_ptr<ScrollController> _scrollController;
    std::function<rt::Rectangle(const rt::Value&)> _getElementBounds;
    CreateElement _createElement;
    ReleaseElement _releaseElement;
    std::vector<rt::Rectangle> _cacheElementsBounds;
    rt::Rectangle _cacheContentBounds;
    std::vector<std::shared_ptr<rt::DisplayObject>> _currentElements;
    // The indexes that have an element, so that a redraw looks at the shown ones only.
    std::vector<std::size_t> _shownIndexes;
    // Elements released by a data change, still in the list layer.
    std::vector<std::shared_ptr<rt::DisplayObject>> _parked;
    // Whether the cached rectangles' starts and ends both grow along the axis, so that the first
    // one in view can be found by halving.
    bool _ordered {true};
    rt::Point _lastDownMousePos;
};

} // namespace brimble
