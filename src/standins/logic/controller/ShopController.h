#pragma once

// Stand-in of a controller, kept to the operations the start-up and the feature popups call.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <string>
#include <utility>
#include <vector>

namespace brimble {

class ShopController : public AbstractController, public SingleInstance<ShopController> {
public:
    ShopController() = default;

    // Opens the playlist shop, naming where the player came from; recorded.
    void openPlaylistShop(const std::string& origin, bool track) { playlistShopOpenings.emplace_back(origin, track); }
    std::vector<std::pair<std::string, bool>> playlistShopOpenings;
};

} // namespace brimble
