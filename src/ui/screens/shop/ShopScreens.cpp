/*
 * Gathers the registration of the shop's screens and popups in one call. Each class declares and
 * fills its own entries in the registry passed in, so this code needs to know the classes but not
 * their slots.
 */
#include "ui/screens/shop/ShopScreens.h"

#include "ui/popups/CoinShopPopUp.h"
#include "ui/popups/GenericPopUp.h"
#include "ui/popups/PowerUpShopPopUp.h"
#include "ui/screens/shop/CategorySubListScreen.h"
#include "ui/screens/shop/CategoryViewScreen.h"
#include "ui/screens/shop/CategoryViewScreenOld.h"
#include "ui/screens/shop/OwnedPlaylistViewScreen.h"
#include "ui/screens/shop/PlaylistBrowseScreen.h"
#include "ui/screens/shop/PlaylistListScreen.h"
#include "ui/screens/shop/SelectPlaylistRegionScreen.h"
#include "ui/screens/shop/ShopCoinsScreen.h"
#include "ui/screens/shop/ShopPlaylistScreen.h"
#include "ui/screens/shop/ShopPowerupsScreen.h"

namespace brimble {

// A screen added to the shop needs a call here as well as its own registerScreen(). Nothing in
// this list finds classes by itself.
void ShopScreens::registerAll(ScreenRegistry& registry)
{
    ShopCoinsScreen::registerScreen(registry);
    ShopPowerupsScreen::registerScreen(registry);
    ShopPlaylistScreen::registerScreen(registry);
    PlaylistBrowseScreen::registerScreen(registry);
    CategorySubListScreen::registerScreen(registry);
    PlaylistListScreen::registerScreen(registry);
    CategoryViewScreen::registerScreen(registry);
    CategoryViewScreenOld::registerScreen(registry);
    OwnedPlaylistViewScreen::registerScreen(registry);
    SelectPlaylistRegionScreen::registerScreen(registry);
    // The popups are registered in the same way as the screens, although they live outside the
    // shop's folder.
    GenericPopUp::registerScreen(registry);
    PowerUpShopPopUp::registerScreen(registry);
    CoinShopPopUp::registerScreen(registry);
}

} // namespace brimble
