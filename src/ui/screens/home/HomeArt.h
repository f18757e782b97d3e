#pragma once

#include <memory>

namespace brim {
class BrimMe;
}

namespace brimble {

// What the home screen and its slides share: the tap sound and the platform's signed-in user.
class HomeArt {
public:
    HomeArt() = delete;

    static void playClickSound();
    // The platform's signed-in user; none before the platform library is set up.
    static std::shared_ptr<brim::BrimMe> signedInPlatformUser();
};

} // namespace brimble
