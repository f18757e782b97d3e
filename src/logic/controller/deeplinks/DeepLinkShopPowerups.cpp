/*
 * Hands the link over to the shop controller's power-up shop; without a controller nothing
 * happens.
 */
#include "logic/controller/deeplinks/DeepLinkShopPowerups.h"

#include "logic/controller/ShopController.h"

namespace brimble {

void DeepLinkShopPowerups::execute()
{
    if (auto* shop = ShopController::instance())
        shop->openPowerupShop(std::string(TRACKING_REF), true);
}

} // namespace brimble
