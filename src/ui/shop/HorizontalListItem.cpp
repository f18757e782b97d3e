#include "ui/shop/HorizontalListItem.h"

#include "runtime/display/MouseEvent.h"

namespace brimble {

void HorizontalListItem::listenForClicks()
{
    std::weak_ptr<HorizontalListItem> weak = std::static_pointer_cast<HorizontalListItem>(sharedDisplayObject());
    addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onItemClicked();
    });
}

} // namespace brimble
