#pragma once

#include "runtime/display/DisplayObjectContainer.h"

#include <memory>
#include <string_view>

namespace brim {
class BrimMe;
}

namespace brimble {

// What the settings screens share in reading their art and the player: a named child of a clip,
// the button sound, and the signed-in platform user.
class ScreenArt {
public:
    ScreenArt() = delete;

    // The child of that name, as T; null when `from` is no container or has no such child.
    template <typename T = rt::DisplayObject>
    static std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
    {
        auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
        return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
    }
    static void playClick();
    // The soft shadow under the rounded lists of the settings and the shop (their only filter).
    static void setListShadow(const std::shared_ptr<rt::DisplayObject>& list);
    // Null without one, and while the platform library is not configured.
    static std::shared_ptr<brim::BrimMe> platformUser();
};

} // namespace brimble
