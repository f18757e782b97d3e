# The controllers of the quiz and challenge engine (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/WeeklyTournamentController.cpp
)
brimble_tests(logic_controller_tests brimble_logic
  controller/WeeklyTournamentController_test.cpp
)
