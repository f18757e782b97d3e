# The game's controllers that talk to the game server (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/DailySpinController.cpp
  controller/DailySpinController.h
)
brimble_tests(logic_controller_tests brimble_logic
  controller/DailySpinController_test.cpp
)
