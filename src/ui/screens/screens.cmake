# The game's screens (paths relative to src/ui).
add_library(ui_screens
  BaseDailySpinScreen.cpp
  BaseDailySpinScreen.h
  screens/DailySpinScreen.cpp
  screens/DailySpinScreen.h
)
target_include_directories(ui_screens PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens PUBLIC brimble_ui brimble_ui_generic ui_popups brimble_logic art art_widgets brimsdk app_seams)

brimble_tests(ui_screens_tests ui_screens
  screens/DailySpinE2E_test.cpp
  screens/DailySpinScreen_test.cpp
)
