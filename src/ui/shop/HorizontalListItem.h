#pragma once

#include "runtime/display/Sprite.h"

namespace brimble {

// The base of the items of a shop home row: a tap goes to `onItemClicked`; the row shows only the
// items near the visible area (`activate`) and hides the others (`deactivate`).
class HorizontalListItem : public rt::Sprite {
public:
    virtual void onItemClicked() { }
    virtual void activate() { }
    virtual void deactivate() { }

protected:
    HorizontalListItem() = default;
    // The click listener, which needs the item in its shared pointer; every create() calls it.
    void listenForClicks();
};

} // namespace brimble
