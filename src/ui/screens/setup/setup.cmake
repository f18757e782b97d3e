# The game set-up screens: choosing an opponent and a playlist (paths relative to src/ui).
add_library(ui_screens_setup
  screens/setup/BestMatchesScreen.cpp
  screens/setup/BestMatchesScreen.h
  screens/setup/CreateGameScreen.cpp
  screens/setup/CreateGameScreen.h
  screens/setup/EmailUsernameInputScreen.cpp
  screens/setup/EmailUsernameInputScreen.h
  screens/setup/FirstTimeLoadingScreen.cpp
  screens/setup/FirstTimeLoadingScreen.h
  screens/setup/IOSConnectScreen.cpp
  screens/setup/IOSConnectScreen.h
  screens/setup/NewChallengeDetailsScreen.cpp
  screens/setup/NewChallengeDetailsScreen.h
  screens/setup/PickAPlaylistListItem.cpp
  screens/setup/PickAPlaylistListItem.h
  screens/setup/PickAPlaylistScreen.cpp
  screens/setup/PickAPlaylistScreen.h
  screens/setup/SelectGenreScreenBeginner.cpp
  screens/setup/SelectGenreScreenBeginner.h
  screens/setup/SetupArt.cpp
  screens/setup/SetupArt.h
  screens/setup/SetupScreens.cpp
  screens/setup/SetupScreens.h
  screens/setup/ShuffleMatchLoading.cpp
  screens/setup/ShuffleMatchLoading.h
)
target_include_directories(ui_screens_setup PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens_setup PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header brimble_logic art
  art_widgets core_seams logic_session platform_native)

brimble_tests(ui_screens_setup_tests ui_screens_setup
  screens/setup/BestMatchesScreen_test.cpp
  screens/setup/SetupE2E_test.cpp
  screens/setup/SetupScreens_test.cpp
)
