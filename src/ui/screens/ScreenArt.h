#pragma once

#include "runtime/display/DisplayObjectContainer.h"

#include <memory>
#include <string_view>

namespace brim {
class BrimMe;
}

namespace brimble {

// What the settings screens share: the button sound, the lists' shadow and the signed-in platform
// user.
class ScreenArt {
public:
    ScreenArt() = delete;

    static void playClick();
    // The soft shadow under the rounded lists of the settings and the shop (their only filter).
    static void setListShadow(const std::shared_ptr<rt::DisplayObject>& list);
    // Null without one, and while the platform library is not configured.
    static std::shared_ptr<brim::BrimMe> platformUser();
};

} // namespace brimble
