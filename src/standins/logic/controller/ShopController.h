#pragma once

// Stand-in of a controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"

#include <memory>

namespace brimble {

class FeaturedPlaylist;

class ShopController : public AbstractController {
public:
    ShopController() = default;

    // The free featured playlist the shop lets the player try, or null; shared by the shop and
    // the quiz controller.
    static std::shared_ptr<FeaturedPlaylist> getPlaylistToTry() { return playlistToTry; }
    static inline std::shared_ptr<FeaturedPlaylist> playlistToTry;
};

} // namespace brimble
