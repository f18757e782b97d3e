# The home screen, its carousel and the carousel's slides (paths relative to src/ui).
add_library(ui_screens_home
  screens/home/CarouselDefinitions.cpp
  screens/home/CarouselDefinitions.h
  screens/home/CarouselSlide.cpp
  screens/home/CarouselSlide.h
  screens/home/FlickoryView.cpp
  screens/home/FlickoryView.h
  screens/home/GenericCarouselView.cpp
  screens/home/GameRows.cpp
  screens/home/GameRows.h
  screens/home/GenericCarouselView.h
  screens/home/HomeArt.cpp
  screens/home/HomeArt.h
  screens/home/HomeRowPool.cpp
  screens/home/HomeRowPool.h
  screens/home/HighScoreView.cpp
  screens/home/HighScoreView.h
  screens/home/ICarouselView.h
  screens/home/NatterlyView.cpp
  screens/home/NatterlyView.h
  screens/home/NewPlaylistView.cpp
  screens/home/NewPlaylistView.h
  screens/home/PullToRefreshPanel.cpp
  screens/home/PvpListScreen.cpp
  screens/home/PvpListScreen.h
  screens/home/PvpListScreenArt.h
  screens/home/PvpListScreenCarousel.cpp
  screens/home/PvpListScreenCarousel.h
  screens/home/SuggestedFriends.cpp
  screens/home/TimeRemainingView.cpp
  screens/home/TimeRemainingView.h
  screens/home/TurnSections.cpp
  screens/home/VipNotice.cpp
  screens/home/VipNotice.h
)
target_include_directories(ui_screens_home PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens_home PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header brimble_logic art
  art_widgets brimsdk core_seams app_game logic_session platform_native brimble_live)

brimble_tests(ui_screens_home_tests ui_screens_home
  screens/home/GameRows_test.cpp
  screens/home/HomeRowPool_test.cpp
  screens/home/PvpListScreenCarousel_test.cpp
  screens/home/PvpListScreen_test.cpp
  screens/home/VipNotice_test.cpp
  screens/ScreenListeners_test.cpp
  screens/home/CarouselSlides_test.cpp
)
