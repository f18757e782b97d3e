# The game's screens (paths relative to src/ui).
add_library(ui_screens
  BaseDailySpinScreen.cpp
  BaseDailySpinScreen.h
  screens/DailySpinScreen.cpp
  screens/DailySpinScreen.h
  screens/AccountSettingsFBScreen.cpp
  screens/AccountSettingsFBScreen.h
  screens/AccountSettingsScreen.cpp
  screens/AccountSettingsScreen.h
  screens/AdvancedSettingsScreen.cpp
  screens/AdvancedSettingsScreen.h
  screens/ChangePasswordScreen.cpp
  screens/ChangePasswordScreen.h
  screens/ChoiceListScreen.cpp
  screens/ChoiceListScreen.h
  screens/GenericScreen.cpp
  screens/GenericScreen.h
  screens/InterstitialList.cpp
  screens/InterstitialList.h
  screens/LegalTermsScreen.cpp
  screens/LegalTermsScreen.h
  screens/ScreenArt.cpp
  screens/ScreenArt.h
  screens/SelectLocaleScreen.cpp
  screens/SelectLocaleScreen.h
  screens/SettingsScreen.cpp
  screens/SettingsScreen.h
  screens/SettingsScreens.cpp
  screens/SettingsScreens.h
  screens/VersionInfoScreen.cpp
  screens/VersionInfoScreen.h
  screens/profile/AchievementsScreen.cpp
  screens/profile/AchievementsScreen.h
)
target_include_directories(ui_screens PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens PUBLIC brimble_ui brimble_ui_generic ui_popups brimble_logic art art_widgets brimsdk core_seams)

brimble_tests(ui_screens_tests ui_screens
  screens/DailySpinE2E_test.cpp
  screens/DailySpinScreen_test.cpp
  screens/SettingsScreens_test.cpp
  screens/profile/AchievementsScreen_test.cpp
)
