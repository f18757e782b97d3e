#pragma once

#include "async/IPool.h"
#include "runtime/display/Sprite.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"
#include "ui/scroll/NameFiling.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {
class MouseEvent;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class ScrollList;
class ScrollListEvent;

// People grouped by the first letter of a name: each group is a header row (an anchor) and its
// items sorted by name, in one vertical ScrollList; a letter strip at the right edge jumps to a
// group as the finger slides over it. Rows come from two caller pools; taps are re-dispatched
// with their list entry ({type: "anchor" or "element", data}).
class AlphabetizedScrollList : public rt::Sprite {
public:
    using Element = std::shared_ptr<rt::DisplayObject>;
    using Pool = std::shared_ptr<IPool<Element>>;
    using Items = std::vector<rt::Value>;
    // The shape of a row, from whether it is a header and its data (the group key, or the item):
    // rows of one kind with the same shape measure alike. A negative shape is measured on its own.
    using RowShape = std::function<int(bool anchor, const rt::Value& data)>;

    static constexpr std::string_view SYMBOLS = "AlphabetizedScrollList.SYMBOLS";
    // "A" to "Z", then {label: "1", data: "123456789"}.
    static const rt::Value& ALPHABET();

    // The element init function takes (element, item) or (element, item, doLoad).
    template<typename InitElement>
    static std::shared_ptr<AlphabetizedScrollList> create(const Items& dataProvider, const rt::Rectangle& viewport,
        std::function<std::string(const rt::Value&)> alphaIndex, Pool elementPool, InitElement initElementFct,
        Pool anchorPool, std::function<void(const Element&, const std::string&)> initAnchorFct)
    {
        std::function<void(const Element&, const rt::Value&, bool)> init;
        if constexpr (std::is_invocable_v<InitElement&, const Element&, const rt::Value&, bool>)
            init = std::move(initElementFct);
        else
            init = [f = std::move(initElementFct)](
                       const Element& e, const rt::Value& item, bool) mutable { f(e, item); };
        return createWith(dataProvider, viewport, std::move(alphaIndex), std::move(elementPool), std::move(init),
            std::move(anchorPool), std::move(initAnchorFct));
    }

    const Items& dataProvider() const { return _dataProvider; }
    void setDataProvider(Items value);
    const rt::Value& groupBy() const { return _groupBy; }
    void setGroupBy(rt::Value value);
    void setGetListItemBounds(std::function<rt::Rectangle(const Element&)> value);
    // From the next rebuild on, only the first row of each shape is built and measured; the others
    // take its rectangle. Without it every row is built to be measured. The caller answers for rows
    // of one shape measuring alike, so setting it rebuilds nothing.
    void setRowShape(RowShape value) { _rowShape = std::move(value); }
    void refresh() { setDataProvider(_dataProvider); }
    // Brings the header of the group with that key to the top of the window, at once.
    void gotoAnchor(const std::string& anchorName);
    void dispose();

    const std::shared_ptr<ScrollList>& scrollList() const { return _scrollList; }
    const std::shared_ptr<rt::Sprite>& alphabetSelector() const { return _alphabetSelector; }
    const Items& scrollListData() const;

protected:
    AlphabetizedScrollList() = default;
    Element createListElement(const rt::Value& data, bool doLoad = true);
    void disposeListElement(const Element& element);
    rt::Rectangle getElementBounds(const rt::Value& data, bool doLoad = true);
    static rt::Rectangle defaultGetBounds(const Element& element);
    void createAlphabetSelector(const rt::Rectangle& bounds);

private:
    static std::shared_ptr<AlphabetizedScrollList> createWith(const Items& dataProvider, const rt::Rectangle& viewport,
        std::function<std::string(const rt::Value&)> alphaIndex, Pool elementPool,
        std::function<void(const Element&, const rt::Value&, bool)> initElement, Pool anchorPool,
        std::function<void(const Element&, const std::string&)> initAnchor);
    void onElementClicked(ScrollListEvent& event);
    void onLetterOver(rt::MouseEvent& event);
    void onLetterOut(rt::MouseEvent& event);
    rt::Value anchorFor(const std::string& key, const std::vector<std::pair<std::string, rt::Value>>& before);
    rt::Value entryFor(const rt::Value& item);
    rt::Rectangle measure(std::size_t index, const rt::Value& entry);

    rt::Value _groupBy;
    Items _dataProvider;
    std::function<std::string(const rt::Value&)> _alphaIndex;
    NameFiling _filing;
    // Group key to its header entry.
    std::vector<std::pair<std::string, rt::Value>> _anchorsByKey;
    std::shared_ptr<ScrollList> _scrollList;
    // Each referenced item's list entry, kept across rebuilds so that switching between two data
    // providers builds no entry twice; pruned when it outgrows the data provider.
    std::unordered_map<const void*, rt::Value> _entriesByItem;
    RowShape _rowShape;
    // Per list entry of the last rebuild: whether it is a header and its shape; and the rectangle
    // measured for each (kind, shape) in that rebuild.
    std::vector<std::pair<bool, int>> _shapes;
    std::vector<std::pair<std::pair<bool, int>, rt::Rectangle>> _measuredShapes;
    Pool _anchorPool;
    std::function<void(const Element&, const std::string&)> _initAnchor;
    Pool _elementPool;
    std::function<void(const Element&, const rt::Value&, bool)> _initElement;
    std::vector<Element> _anchors;
    std::shared_ptr<rt::Sprite> _alphabetSelector;
    std::shared_ptr<rt::Shape> _alphabetSelectorBackground;
    // What the strip was built for, and its letters.
    std::vector<std::string> _stripLabels;
    rt::Rectangle _stripBounds;
    std::vector<std::shared_ptr<rt::TextField>> _letterFields;
    std::function<rt::Rectangle(const Element&)> _getListItemBounds;
};

} // namespace brimble
