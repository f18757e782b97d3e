/*
 * Hands the link over to the shop controller's cash shop; without a controller nothing happens.
 */
#include "logic/controller/deeplinks/DeepLinkShopCoins.h"

#include "logic/controller/ShopController.h"

namespace brimble {

void DeepLinkShopCoins::execute()
{
    if (auto* shop = ShopController::instance())
        shop->openCashShop(std::string(TRACKING_REF), true);
}

} // namespace brimble
