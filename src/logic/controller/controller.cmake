# The controllers of the quiz and challenge engine (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/PvPController.cpp
  controller/QuizController.cpp
  controller/WeeklyTournamentController.cpp
)
brimble_tests(logic_controller_tests brimble_logic
  controller/PvPController_test.cpp
  controller/QuizController_test.cpp
  controller/WeeklyTournamentController_test.cpp
)
