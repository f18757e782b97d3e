#pragma once

#include <memory>
#include <string_view>

namespace brim {
class BrimMe;
}
namespace rt {
class DisplayObject;
}

namespace brimble {

// What the home screen and its slides share: reaching the art's named children, the tap sound,
// and the platform's signed-in user.
class HomeArt {
public:
    HomeArt() = delete;

    // A named child of a container, null when there is none (or no container).
    static std::shared_ptr<rt::DisplayObject> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name);
    static void playClickSound();
    // The platform's signed-in user; none before the platform library is set up.
    static std::shared_ptr<brim::BrimMe> signedInPlatformUser();
};

} // namespace brimble
