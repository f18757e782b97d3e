#pragma once

#include "runtime/loop/Event.h"
#include "runtime/values/Value.h"

#include <memory>

namespace rt {
class DisplayObject;
}

namespace brimble {

// A tap on one element of a ScrollList: the element and its item (null when the element is not
// among the shown ones).
class ScrollListEvent : public rt::Event {
public:
    static constexpr std::string_view CLICK = "ui.scroll.ScrollListEvent.CLICK";

    ScrollListEvent(std::string_view type, std::shared_ptr<rt::DisplayObject> listElement, rt::Value data,
        bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
        , listElement(std::move(listElement))
        , data(std::move(data))
    {
    }

    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<ScrollListEvent>(type(), listElement, data, bubbles(), cancelable());
    }
    std::string toString() const override { return formatToString("ScrollListEvent"); }

    std::shared_ptr<rt::DisplayObject> listElement;
    rt::Value data;
};

} // namespace brimble
