#pragma once

#include "async/IPool.h"
#include "runtime/display/Sprite.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace brimble {

class ScrollList;
class ScrollListEvent;

// The player's conversations as a vertical ScrollList, newest first: a user-chat row for each
// "UserChat" record and a group-chat row for any other, from two caller pools. Taps are
// re-dispatched with their list entry ({type, data: record}).
class ChatScrollList : public rt::Sprite {
public:
    using Element = std::shared_ptr<rt::DisplayObject>;
    using Pool = std::shared_ptr<IPool<Element>>;
    // Shared with the caller, who sees the records sorted.
    using Records = std::shared_ptr<std::vector<rt::Value>>;

    // The class of the user-chat row: rows of it go back to the user-chat pool.
    static constexpr std::string_view USER_CHAT_BOX = "natterlyFriends::NTUserChatBox";

    static std::shared_ptr<ChatScrollList> create(const Records& dataProvider, const rt::Rectangle& viewport,
        Pool groupChatElementPool, Pool userChatElementPool,
        std::function<void(const Element&, const rt::Value&)> initElementFct);

    const Records& dataProvider() const { return _dataProvider; }
    // Sorts the records in place, newest first; records without a timestamp go last, and equal
    // ones keep their order.
    void setDataProvider(Records value);
    void setGetListItemBounds(std::function<rt::Rectangle(const Element&)> value);
    void refresh() { setDataProvider(_dataProvider); }
    void dispose();

    const std::shared_ptr<ScrollList>& scrollList() const { return _scrollList; }

protected:
    ChatScrollList() = default;
    Element createListElement(const rt::Value& data);
    void disposeListElement(const Element& element);
    rt::Rectangle getElementBounds(const rt::Value& data);

private:
    void onElementClicked(ScrollListEvent& event);

    Records _dataProvider;
    std::shared_ptr<ScrollList> _scrollList;
    std::vector<rt::Value> _scrollListData;
    Pool _groupChatElementPool;
    Pool _userChatElementPool;
    std::function<void(const Element&, const rt::Value&)> _initElement;
    std::function<rt::Rectangle(const Element&)> _getListItemBounds;
};

} // namespace brimble
