# The shop's screens, cells, tab contents and sheet (paths relative to src/ui).
add_library(ui_shop
  popups/CoinShopPopUp.cpp
  popups/CoinShopPopUp.h
  popups/GenericPopUp.cpp
  popups/GenericPopUp.h
  popups/PopUpContent.cpp
  popups/PopUpContent.h
  popups/PowerUpShopPopUp.cpp
  popups/PowerUpShopPopUp.h
  screens/shop/BaseShopScreen.cpp
  screens/shop/BaseShopScreen.h
  screens/shop/CategorySubListScreen.cpp
  screens/shop/CategorySubListScreen.h
  screens/shop/GenericShopScreen.cpp
  screens/shop/GenericShopScreen.h
  screens/shop/PlaylistBrowseScreen.cpp
  screens/shop/PlaylistBrowseScreen.h
  screens/shop/PlaylistShopSearchBar.cpp
  screens/shop/PlaylistShopSearchBar.h
  screens/shop/SelectPlaylistRegionScreen.cpp
  screens/shop/SelectPlaylistRegionScreen.h
  screens/shop/ShopCoinsScreen.cpp
  screens/shop/ShopCoinsScreen.h
  screens/shop/ShopPlaylistScreen.cpp
  screens/shop/ShopPlaylistScreen.h
  screens/shop/ShopPowerupsScreen.cpp
  screens/shop/ShopPowerupsScreen.h
  screens/shop/ShopScreens.cpp
  screens/shop/ShopScreens.h
  shop/BrowseCategoryList.cpp
  shop/BrowseCategoryList.h
  shop/BrowsePlaylistButton.cpp
  shop/BrowsePlaylistButton.h
  shop/CategoryListItem.cpp
  shop/CategoryListItem.h
  shop/HorizontalListItem.cpp
  shop/HorizontalListItem.h
  shop/HorizontalShopList.cpp
  shop/HorizontalShopList.h
  shop/OwnedPlaylistButton.cpp
  shop/OwnedPlaylistButton.h
  shop/PlaylistListItem.cpp
  shop/PlaylistListItem.h
  shop/PlaylistRowDefinition.h
  shop/ShopClasses.cpp
  shop/ShopClasses.h
  shop/VerticalPlaylistList.cpp
  shop/VerticalPlaylistList.h
  tab/CoinsList.cpp
  tab/CoinsList.h
  tab/OfferWall.cpp
  tab/OfferWall.h
  tab/PowerUpList.cpp
  tab/PowerUpList.h
)
target_include_directories(ui_shop PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_shop PUBLIC brimble_ui brimble_ui_generic ui_popups ui_screens brimble_logic art art_widgets
  brimsdk app_seams standins_native)

brimble_tests(ui_shop_tests ui_shop
  shop/ShopScreens_test.cpp
)
