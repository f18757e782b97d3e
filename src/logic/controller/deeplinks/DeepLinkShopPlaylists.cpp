/*
 * Hands the link over to the shop controller's playlist shop; without a controller nothing
 * happens.
 */
#include "logic/controller/deeplinks/DeepLinkShopPlaylists.h"

#include "logic/controller/ShopController.h"

namespace brimble {

void DeepLinkShopPlaylists::execute()
{
    if (auto* shop = ShopController::instance())
        shop->openPlaylistShop(std::string(TRACKING_REF), true);
}

} // namespace brimble
