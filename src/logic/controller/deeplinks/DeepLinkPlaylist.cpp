/*
 * Brings up the shop screen first and then has the shop controller show the playlist whose digits
 * the path captured. Either step is skipped when its object is absent.
 */
#include "logic/controller/deeplinks/DeepLinkPlaylist.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/controller/ShopController.h"

namespace brimble {

void DeepLinkPlaylist::execute()
{
    auto* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showShopScreen();
    if (auto* shop = ShopController::instance(); shop && !arguments().empty())
        shop->showPlaylistInfo(arguments().front(), std::string(TRACKING_REF), true, true);
}

} // namespace brimble
