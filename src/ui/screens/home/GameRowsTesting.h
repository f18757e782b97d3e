#pragma once

// What the home's tests read off a game row. For tests only.

#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "runtime/display/MovieClip.h"

#include <memory>

namespace brimble::testing {

// The row's picture: the child other than the button that answers a click.
inline std::shared_ptr<rt::DisplayObject> rowPicture(const std::shared_ptr<PvpListElement>& row)
{
    for (int i = 0; i < row->numChildren(); ++i) {
        auto child = row->getChildAt(i);
        if (child != row->action && std::dynamic_pointer_cast<rt::MovieClip>(child) && child->hasEventListener("click"))
            return child;
    }
    return nullptr;
}

} // namespace brimble::testing
