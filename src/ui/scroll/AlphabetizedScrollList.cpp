/*
 * Turns a flat list of items into one scrolling list of header and item rows, with a letter strip
 * over its right edge. New items, new groups and a new bounds function go through the same full
 * rebuild: item indexes are filed into groups, entries are laid out header first, the ScrollList
 * receives them, and the strip is then kept or replaced. The ScrollList calls back here to create,
 * measure and dispose rows, which must return to the pool they came from. Letters and gotoAnchor
 * find a header through the key table filled by the last rebuild.
 */
#include "ui/scroll/AlphabetizedScrollList.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>
#include <cstddef>

namespace brimble {

namespace {

constexpr std::uint32_t LETTER_COLOR = 0x4C626D;
constexpr double STRIP_WIDTH = 40;

const rt::Array::Items& groupsOf(const rt::Value& groupBy)
{
    static const rt::Array::Items none;
    return groupBy.isArray() ? groupBy.asArray()->items : none;
}

} // namespace

const rt::Value& AlphabetizedScrollList::ALPHABET()
{
    static const rt::Value groups = [] {
        rt::Value list = rt::Value::newArray();
        for (char c = 'A'; c <= 'Z'; ++c)
            list.asArray()->push(rt::Value(std::string(1, c)));
        // The digits share the header "1"; 0 is not among them, so a name such as "0scar" ends up
        // in the symbols group.
        list.asArray()->push(rt::Value::object({{"label", rt::Value("1")}, {"data", rt::Value("123456789")}}));
        return list;
    }();
    return groups;
}

std::shared_ptr<AlphabetizedScrollList> AlphabetizedScrollList::createWith(const Items& dataProvider,
    const rt::Rectangle& viewport, std::function<std::string(const rt::Value&)> alphaIndex, Pool elementPool,
    std::function<void(const Element&, const rt::Value&, bool)> initElement, Pool anchorPool,
    std::function<void(const Element&, const std::string&)> initAnchor)
{
    auto list = std::shared_ptr<AlphabetizedScrollList>(new AlphabetizedScrollList());
    list->_groupBy = ALPHABET();
    list->_alphaIndex = std::move(alphaIndex);
    list->_elementPool = std::move(elementPool);
    list->_initElement = std::move(initElement);
    list->_anchorPool = std::move(anchorPool);
    list->_initAnchor = std::move(initAnchor);
    list->_getListItemBounds = defaultGetBounds;
    list->_scrollList = ScrollList::createFor(list, viewport, &AlphabetizedScrollList::getElementBounds,
        &AlphabetizedScrollList::createListElement, &AlphabetizedScrollList::disposeListElement);
    list->_scrollList->addEventListener(ScrollListEvent::CLICK, list.get(), &AlphabetizedScrollList::onElementClicked);
    list->addChild(list->_scrollList);
    // Last, because the rebuild reads the groups, callbacks, pools and _scrollList set above; its
    // strip is also added after the list and so lies over it.
    list->setDataProvider(dataProvider);
    return list;
}

void AlphabetizedScrollList::setDataProvider(Items value)
{
    _dataProvider = std::move(value);
    // Filing leaves _dataProvider in its own order: a place covers a range of positions k, and
    // itemAt(k) gives the item's index in the provider.
    _filing.file(_dataProvider, groupsOf(_groupBy), _alphaIndex, SYMBOLS);
    const std::size_t places = _filing.places();
    // The old headers are set aside so that a key that stays keeps its entry; anchorFor reads the
    // size of the emptied table as the place being filled.
    const std::vector<std::pair<std::string, rt::Value>> anchorsBefore = std::move(_anchorsByKey);
    _anchorsByKey.clear();
    Items entries;
    entries.reserve(places + _dataProvider.size());
    _shapes.clear();
    _measuredShapes.clear();
    for (std::size_t p = 0; p < places; ++p) {
        const auto [first, last] = _filing.rangeOf(p);
        // The symbols group is listed only with items.
        if (p == places - 1 && first == last)
            break;
        const std::string& key = _filing.key(p);
        rt::Value anchor = anchorFor(key, anchorsBefore);
        _anchorsByKey.emplace_back(key, anchor);
        entries.push_back(anchor);
        // One shape is pushed for each entry pushed, in the same order, since measure() looks
        // shapes up by list index.
        if (_rowShape)
            _shapes.emplace_back(true, _rowShape(true, rt::Value(key)));
        for (std::size_t k = first; k < last; ++k) {
            const rt::Value& item = _dataProvider[_filing.itemAt(k)];
            entries.push_back(entryFor(item));
            if (_rowShape)
                _shapes.emplace_back(false, _rowShape(false, item));
        }
    }
    // Entries of items no longer listed go once the cache holds well over the list's own.
    if (_entriesByItem.size() > 2 * _dataProvider.size() + 64) {
        // With 100 items this starts above 264 cached entries. Items that are plain values have no
        // identity and were never cached, so they are skipped.
        std::unordered_map<const void*, rt::Value> kept;
        for (const rt::Value& entry : entries) {
            const rt::Value* data = entry.asObject()->find("data");
            if (data && data->isReferenceType())
                kept.emplace(data->identity(), entry);
        }
        _entriesByItem = std::move(kept);
    }
    if (_rowShape) {
        _scrollList->setDataProvider(
            std::move(entries), [this](std::size_t index, const rt::Value& entry) { return measure(index, entry); });
    } else {
        _scrollList->setDataProvider(std::move(entries));
    }
    // Comes after the list is filled because the strip is sized from the list's bounds; absent
    // bounds count as an empty rectangle.
    createAlphabetSelector(_scrollList->bounds().value_or(rt::Rectangle()));
}

const AlphabetizedScrollList::Items& AlphabetizedScrollList::scrollListData() const
{
    return _scrollList->dataProvider();
}

// Reuses the header entry of the previous rebuild when the key matches, first at the same place,
// then by a search. When the groups change from A to Z to just "B", place 0 held "A", so the
// search finds "B" at place 1.
rt::Value AlphabetizedScrollList::anchorFor(
    const std::string& key, const std::vector<std::pair<std::string, rt::Value>>& before)
{
    // Groups keep their order from one rebuild to the next: the same place usually holds the key.
    const std::size_t at = _anchorsByKey.size();
    if (at < before.size() && before[at].first == key)
        return before[at].second;
    for (const auto& [k, anchor] : before) {
        if (k == key)
            return anchor;
    }
    return rt::Value::object({{"type", rt::Value("anchor")}, {"data", rt::Value(key)}});
}

rt::Value AlphabetizedScrollList::entryFor(const rt::Value& item)
{
    if (!item.isReferenceType())
        return rt::Value::object({{"type", rt::Value("element")}, {"data", item}});
    // Keyed by object identity, not by content: two friends named Sam get an entry each, while one
    // object listed twice shares one. Plain values get a new entry on each rebuild.
    auto [at, added] = _entriesByItem.try_emplace(item.identity());
    if (added)
        at->second = rt::Value::object({{"type", rt::Value("element")}, {"data", item}});
    return at->second;
}

// Builds a row just for the first entry of a (kind, shape) pair. The kind is part of the key, so a
// header of shape 0 and an item of shape 0 keep separate rectangles. An index without a shape, or
// a negative shape, is measured by itself and not remembered.
rt::Rectangle AlphabetizedScrollList::measure(std::size_t index, const rt::Value& entry)
{
    if (index >= _shapes.size() || _shapes[index].second < 0)
        return getElementBounds(entry, false);
    const std::pair<bool, int>& shape = _shapes[index];
    for (const auto& [known, bounds] : _measuredShapes) {
        if (known == shape)
            return bounds;
    }
    rt::Rectangle bounds = getElementBounds(entry, false);
    _measuredShapes.emplace_back(shape, bounds);
    return bounds;
}

void AlphabetizedScrollList::setGroupBy(rt::Value value)
{
    _groupBy = std::move(value);
    refresh();
}

void AlphabetizedScrollList::setGetListItemBounds(std::function<rt::Rectangle(const Element&)> value)
{
    _getListItemBounds = value ? std::move(value) : defaultGetBounds;
    refresh();
}

// Borrows a row from the pool that the entry's type selects and fills it: "anchor" picks the
// header pool, another type the item pool. An entry without a type throws before a pool is
// touched. For items, doLoad is passed on so that the init function can skip loading for a row
// that is merely measured.
AlphabetizedScrollList::Element AlphabetizedScrollList::createListElement(const rt::Value& data, bool doLoad)
{
    const rt::Object* entry = data.isObject() ? data.asObject().get() : nullptr;
    const rt::Value* type = entry ? entry->find("type") : nullptr;
    if (!type)
        throw rt::Error("unexpected data");
    const rt::Value* item = entry->find("data");
    static const rt::Value missing;
    if (type->toString() == "anchor") {
        Element element = _anchorPool->pop();
        // Remembered so that disposeListElement can tell a header from an item and choose the
        // right pool.
        _anchors.push_back(element);
        std::string key = (item ? *item : missing).toString();
        if (_initAnchor)
            _initAnchor(element, key == SYMBOLS ? std::string() : key);
        return element;
    }
    Element element = _elementPool->pop();
    if (_initElement)
        _initElement(element, item ? *item : missing, doLoad);
    return element;
}

void AlphabetizedScrollList::disposeListElement(const Element& element)
{
    auto found = std::find(_anchors.begin(), _anchors.end(), element);
    if (found != _anchors.end()) {
        _anchors.erase(found);
        _anchorPool->push(element);
    } else {
        _elementPool->push(element);
    }
}

// Measures by building: a row is borrowed, filled, measured and handed back. Filling comes before
// measuring because the init function may set the row's size.
rt::Rectangle AlphabetizedScrollList::getElementBounds(const rt::Value& data, bool doLoad)
{
    Element element = createListElement(data, doLoad);
    rt::Rectangle bounds = _getListItemBounds(element);
    disposeListElement(element);
    return bounds;
}

rt::Rectangle AlphabetizedScrollList::defaultGetBounds(const Element& element)
{
    return element ? element->getBounds(element.get()) : rt::Rectangle();
}

// Keeps the current strip when labels and bounds are unchanged, else builds a new one. Bounds of
// 300 x 400 and 27 groups put the strip at x = 300 - 40 - 5 = 255, with the letters 368 / 27,
// about 13.6, apart from y = 16.
void AlphabetizedScrollList::createAlphabetSelector(const rt::Rectangle& bounds)
{
    const rt::Array::Items& groups = groupsOf(_groupBy);
    std::vector<std::string> labels;
    labels.reserve(groups.size());
    for (const rt::Value& group : groups)
        labels.push_back(group.isObject() ? group.get("label").toString() : group.toString());
    // The same letters at the same size: the strip in place, made to look new again, is the strip
    // that would be built.
    if (_alphabetSelector && labels == _stripLabels && bounds == _stripBounds) {
        for (const auto& field : _letterFields)
            field->setTextColor(LETTER_COLOR);
        _alphabetSelectorBackground->setAlpha(0.1);
        addChild(_alphabetSelector);
        return;
    }
    if (_alphabetSelector)
        UIUtils::removeFromParent(_alphabetSelector);
    _stripLabels = labels;
    _stripBounds = bounds;
    _letterFields.clear();
    _alphabetSelector = rt::Sprite::create();
    _alphabetSelectorBackground = rt::Shape::create();
    _alphabetSelectorBackground->graphics().beginFill(0x000000, 1);
    _alphabetSelectorBackground->graphics().drawRoundRect(0, 0, STRIP_WIDTH, bounds.height - 16, STRIP_WIDTH);
    _alphabetSelectorBackground->graphics().endFill();
    _alphabetSelectorBackground->setY(8);
    _alphabetSelector->addChild(_alphabetSelectorBackground);
    _alphabetSelectorBackground->setAlpha(0.1);
    _alphabetSelector->setX(bounds.width - _alphabetSelector->width() - 5);
    _alphabetSelector->setY(0);

    rt::TextFormat format;
    format.font = "Futura Medium";
    format.size = 20;
    format.color = LETTER_COLOR;
    format.align = "center";
    auto letters = rt::Sprite::create();
    double step = groups.empty() ? 0 : (bounds.height - 32) / static_cast<double>(groups.size());
    double y = 16;
    for (const std::string& label : labels) {
        auto field = rt::TextField::create();
        _letterFields.push_back(field);
        field->setDefaultTextFormat(format);
        field->setText(label);
        // Named so that a look over the screen can tell the strip's letters apart.
        field->setName("letter" + label);
        field->setWidth(STRIP_WIDTH);
        field->setHeight(25);
        field->setX(0);
        field->setY(y);
        field->setSelectable(false);
        field->addEventListener(rt::MouseEvent::ROLL_OVER, this, &AlphabetizedScrollList::onLetterOver);
        field->addEventListener(rt::MouseEvent::ROLL_OUT, this, &AlphabetizedScrollList::onLetterOut);
        letters->addChild(field);
        y += step;
    }
    _alphabetSelector->addChild(letters);
    // Held weakly, so the strip's listeners do not keep the background alive and do nothing once
    // it is gone.
    std::weak_ptr<rt::Shape> background = _alphabetSelectorBackground;
    _alphabetSelector->addEventListener(rt::MouseEvent::ROLL_OVER, [background] {
        if (auto b = background.lock())
            b->setAlpha(0.3);
    });
    _alphabetSelector->addEventListener(rt::MouseEvent::ROLL_OUT, [background] {
        if (auto b = background.lock())
            b->setAlpha(0.1);
    });
    addChild(_alphabetSelector);
}

void AlphabetizedScrollList::onLetterOver(rt::MouseEvent& event)
{
    auto* field = event.currentTargetAs<rt::TextField>();
    if (!field)
        return;
    field->setTextColor(0xFFFFFF);
    // The field's text is the group's label and serves as the key: "1" finds the header of the
    // digits.
    gotoAnchor(field->text());
}

void AlphabetizedScrollList::onLetterOut(rt::MouseEvent& event)
{
    if (auto* field = event.currentTargetAs<rt::TextField>())
        field->setTextColor(LETTER_COLOR);
}

// Searches the headers of the last rebuild. An unlisted key, such as the symbols key when that
// group is empty, leaves the list where it is.
void AlphabetizedScrollList::gotoAnchor(const std::string& anchorName)
{
    for (const auto& [key, anchor] : _anchorsByKey) {
        if (key == anchorName) {
            _scrollList->scrollTo(anchor, false);
            return;
        }
    }
}

void AlphabetizedScrollList::onElementClicked(ScrollListEvent& event)
{
    dispatchEvent(std::make_shared<ScrollListEvent>(event.type(), event.listElement, event.data));
}

void AlphabetizedScrollList::dispose()
{
    _scrollList->dispose();
    if (_alphabetSelector)
        UIUtils::removeFromParent(_alphabetSelector);
}

} // namespace brimble
