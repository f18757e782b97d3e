/*
 * Sorts chat records, wraps them as list entries and gives them to an inner ScrollList, which asks
 * back for rows, row sizes and row disposal. Rows are borrowed from one of two pools by the
 * record's type and returned by the row's own class, so the two choices must agree or a row ends
 * up in the wrong pool. Clicks of the inner list are sent out again from this object.
 */
#include "ui/scroll/ChatScrollList.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Error.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

rt::Rectangle defaultGetBounds(const ChatScrollList::Element& element)
{
    return element ? element->getBounds(element.get()) : rt::Rectangle();
}

// The class a row was made as: its symbol's for an art symbol.
std::string classOf(const rt::DisplayObject& row)
{
    // A symbol without a manifest falls through to its runtime class name.
    if (const auto* symbol = dynamic_cast<const Symbol*>(&row); symbol && symbol->manifest())
        return symbol->manifest()->name;
    return row.classInfo().qualifiedName;
}

} // namespace

std::shared_ptr<ChatScrollList> ChatScrollList::create(const Records& dataProvider, const rt::Rectangle& viewport,
    Pool groupChatElementPool, Pool userChatElementPool,
    std::function<void(const Element&, const rt::Value&)> initElementFct)
{
    auto list = std::shared_ptr<ChatScrollList>(new ChatScrollList());
    list->_groupChatElementPool = std::move(groupChatElementPool);
    list->_userChatElementPool = std::move(userChatElementPool);
    list->_initElement = std::move(initElementFct);
    list->_getListItemBounds = defaultGetBounds;
    list->_scrollList = ScrollList::createFor(list, viewport, &ChatScrollList::getElementBounds,
        &ChatScrollList::createListElement, &ChatScrollList::disposeListElement);
    list->_scrollList->addEventListener(ScrollListEvent::CLICK, list.get(), &ChatScrollList::onElementClicked);
    list->addChild(list->_scrollList);
    // Comes last: it needs _scrollList, and the list may call back for rows, which need the pools
    // and _initElement.
    list->setDataProvider(dataProvider ? dataProvider : std::make_shared<std::vector<rt::Value>>());
    return list;
}

void ChatScrollList::setDataProvider(Records value)
{
    _dataProvider = value ? std::move(value) : std::make_shared<std::vector<rt::Value>>();
    // Newer first. Subtracting timestamps is no order once one is missing (NaN): those go last,
    // and the sort is stable.
    auto timestamp = [](const rt::Value& record) {
        double t = record.isObject() ? record.get("timestamp").toNumber() : std::nan("");
        return t;
    };
    std::stable_sort(_dataProvider->begin(), _dataProvider->end(), [&](const rt::Value& a, const rt::Value& b) {
        double ta = timestamp(a);
        double tb = timestamp(b);
        // With one time missing, the record that has one goes first; with both missing neither
        // does, so they count as equal, as a strict weak ordering requires.
        if (std::isnan(ta) || std::isnan(tb))
            return !std::isnan(ta) && std::isnan(tb);
        return ta > tb;
    });
    _scrollListData.clear();
    for (const rt::Value& record : *_dataProvider) {
        // A record that is no object gets an undefined type, so its entry still owns the "type"
        // key that createListElement checks, and it takes a group row.
        rt::Value type = record.isObject() ? record.get("type") : rt::Value::undefined();
        _scrollListData.push_back(rt::Value::object({{"type", type}, {"data", record}}));
    }
    _scrollList->setDataProvider(_scrollListData);
}

void ChatScrollList::setGetListItemBounds(std::function<rt::Rectangle(const Element&)> value)
{
    _getListItemBounds = value ? std::move(value) : defaultGetBounds;
    refresh();
}

ChatScrollList::Element ChatScrollList::createListElement(const rt::Value& data)
{
    if (!data.isObject() || !data.hasOwn("type"))
        throw rt::Error("unexpected data");
    const Pool& pool = data.get("type").toString() == "UserChat" ? _userChatElementPool : _groupChatElementPool;
    Element row = pool->pop();
    if (_initElement)
        _initElement(row, data.get("data"));
    return row;
}

void ChatScrollList::disposeListElement(const Element& element)
{
    if (!element)
        return;
    // Only the row arrives here, without its record, so its class has to decide.
    if (classOf(*element) == USER_CHAT_BOX)
        _userChatElementPool->push(element);
    else
        _groupChatElementPool->push(element);
}

rt::Rectangle ChatScrollList::getElementBounds(const rt::Value& data)
{
    // Measures a real row filled with the record and returns it at once, so measuring a long list
    // can reuse the same few rows.
    Element row = createListElement(data);
    rt::Rectangle bounds = _getListItemBounds(row);
    disposeListElement(row);
    return bounds;
}

void ChatScrollList::onElementClicked(ScrollListEvent& event)
{
    dispatchEvent(std::make_shared<ScrollListEvent>(event.type(), event.listElement, event.data));
}

void ChatScrollList::dispose()
{
    _scrollList->dispose();
}

} // namespace brimble
