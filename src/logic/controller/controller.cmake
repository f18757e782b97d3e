# The game's controllers that talk to the game server, and those of the quiz and challenge engine
# (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/DailySpinController.cpp
  controller/DailySpinController.h
  controller/PvPController.cpp
  controller/QuizController.cpp
  controller/RegionController.cpp
  controller/RegionController.h
  controller/SettingsController.cpp
  controller/SettingsController.h
  controller/WeeklyTournamentController.cpp
)
brimble_tests(logic_controller_tests brimble_logic
  controller/DailySpinController_test.cpp
  controller/PvPController_test.cpp
  controller/QuizController_test.cpp
  controller/SettingsController_test.cpp
  controller/WeeklyTournamentController_test.cpp
)
