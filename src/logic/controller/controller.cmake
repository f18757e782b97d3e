# The game's controllers that talk to the game server, and those of the quiz and challenge engine
# (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/DailySpinController.cpp
  controller/DailySpinController.h
  controller/MusicShopController.cpp
  controller/ShopController.cpp
  managers/PlaylistPurchaseManager.cpp
  controller/PvPController.cpp
  controller/QuizController.cpp
  controller/WeeklyTournamentController.cpp
)
brimble_tests(logic_controller_tests brimble_logic
  controller/DailySpinController_test.cpp
  controller/MusicShopController_test.cpp
  controller/ShopController_test.cpp
  controller/PvPController_test.cpp
  controller/QuizController_test.cpp
  controller/WeeklyTournamentController_test.cpp
)
# The catalogue controller's search helpers and its built-in catalogue.
target_link_libraries(brimble_logic PUBLIC brimble_util_text brimble_catalogue_data app_scheduler)
