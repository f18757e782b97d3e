/*
 * Sends a click on the item to its onItemClicked override; the listener holds the item weakly.
 */
#include "ui/shop/HorizontalListItem.h"

#include "runtime/display/MouseEvent.h"
#include "ui/generic/Subscriptions.h"

namespace brimble {

void HorizontalListItem::listenForClicks()
{
    std::weak_ptr<HorizontalListItem> weak = weakSelf(this);
    addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onItemClicked();
    });
}

} // namespace brimble
