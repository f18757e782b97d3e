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

namespace brimble {

namespace {

constexpr std::uint32_t LETTER_COLOR = 0x4C626D;
constexpr double STRIP_WIDTH = 40;

// A group's letters and its key: a text is both; an object has `data` and `label`.
std::pair<std::string, std::string> lettersAndKey(const rt::Value& group)
{
    if (group.isObject())
        return {group.get("data").toString(), group.get("label").toString()};
    return {group.toString(), group.toString()};
}

std::vector<rt::Value> groupsOf(const rt::Value& groupBy)
{
    return groupBy.isArray() ? groupBy.asArray()->items : std::vector<rt::Value> {};
}

} // namespace

const rt::Value& AlphabetizedScrollList::ALPHABET()
{
    static const rt::Value groups = [] {
        rt::Value list = rt::Value::newArray();
        for (char c = 'A'; c <= 'Z'; ++c)
            list.asArray()->push(rt::Value(std::string(1, c)));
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
    list->setDataProvider(dataProvider);
    return list;
}

void AlphabetizedScrollList::setDataProvider(Items value)
{
    _dataProvider = std::move(value);
    std::vector<rt::Value> groups = groupsOf(_groupBy);
    // Items by group key in data-provider order: two items of the same name are both kept.
    std::vector<std::pair<std::string, std::vector<std::pair<std::u16string, rt::Value>>>> members;
    auto membersOf = [&](const std::string& key) -> std::vector<std::pair<std::u16string, rt::Value>>& {
        for (auto& [k, list] : members) {
            if (k == key)
                return list;
        }
        return members.emplace_back(key, std::vector<std::pair<std::u16string, rt::Value>> {}).second;
    };
    // Each group's upper-cased letters and key, read once rather than once per item.
    std::vector<std::pair<std::string, std::string>> letterGroups;
    letterGroups.reserve(groups.size());
    for (const rt::Value& group : groups) {
        auto [letters, groupKey] = lettersAndKey(group);
        letterGroups.emplace_back(rt::toUpperCase(letters), std::move(groupKey));
    }
    for (const rt::Value& item : _dataProvider) {
        std::string index = _alphaIndex ? _alphaIndex(item) : std::string();
        std::string initial = rt::toUpperCase(rt::utf16CharAt(index, 0));
        const std::string* key = nullptr;
        for (const auto& [letters, groupKey] : letterGroups) {
            if (letters.find(initial) != std::string::npos) {
                key = &groupKey;
                break;
            }
        }
        membersOf(key ? *key : std::string(SYMBOLS)).emplace_back(rt::toUtf16(rt::toLowerCase(index)), item);
    }
    _anchorsByKey.clear();
    _scrollListData.clear();
    std::vector<std::string> keys;
    for (const rt::Value& group : groups)
        keys.push_back(lettersAndKey(group).second);
    keys.emplace_back(SYMBOLS);
    bool symbolsHaveItems = false;
    for (const std::string& key : keys) {
        rt::Value anchor = rt::Value::object({{"type", rt::Value("anchor")}, {"data", rt::Value(key)}});
        _anchorsByKey.emplace_back(key, anchor);
        _scrollListData.push_back(anchor);
        auto& list = membersOf(key);
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [name, item] : list)
            _scrollListData.push_back(rt::Value::object({{"type", rt::Value("element")}, {"data", item}}));
        if (key == SYMBOLS)
            symbolsHaveItems = !list.empty();
    }
    if (!symbolsHaveItems)
        _scrollListData.pop_back();
    _scrollList->setDataProvider(_scrollListData);
    createAlphabetSelector(_scrollList->bounds().value_or(rt::Rectangle()));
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

AlphabetizedScrollList::Element AlphabetizedScrollList::createListElement(const rt::Value& data, bool doLoad)
{
    if (!data.isObject() || !data.hasOwn("type"))
        throw rt::Error("unexpected data");
    if (data.get("type").toString() == "anchor") {
        Element element = _anchorPool->pop();
        _anchors.push_back(element);
        std::string key = data.get("data").toString();
        if (_initAnchor)
            _initAnchor(element, key == SYMBOLS ? std::string() : key);
        return element;
    }
    Element element = _elementPool->pop();
    if (_initElement)
        _initElement(element, data.get("data"), doLoad);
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

void AlphabetizedScrollList::createAlphabetSelector(const rt::Rectangle& bounds)
{
    if (_alphabetSelector)
        UIUtils::removeFromParent(_alphabetSelector);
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
    std::vector<rt::Value> groups = groupsOf(_groupBy);
    double step = groups.empty() ? 0 : (bounds.height - 32) / static_cast<double>(groups.size());
    double y = 16;
    for (const rt::Value& group : groups) {
        auto field = rt::TextField::create();
        field->setDefaultTextFormat(format);
        std::string label = group.isObject() ? group.get("label").toString() : group.toString();
        field->setText(label);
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
    gotoAnchor(field->text());
}

void AlphabetizedScrollList::onLetterOut(rt::MouseEvent& event)
{
    if (auto* field = event.currentTargetAs<rt::TextField>())
        field->setTextColor(LETTER_COLOR);
}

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
