# The game's controllers that talk to the game server, and those of the quiz and challenge engine
# (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/CarouselController.cpp
  controller/CarouselController.h
  controller/DailySpinController.cpp
  controller/DailySpinController.h
  controller/InGameMsgController.cpp
  controller/InGameMsgController.h
  controller/LocalRetentionController.cpp
  controller/LocalRetentionController.h
  controller/InterstitialController.cpp
  controller/InterstitialController.h
  controller/PvPController.cpp
  controller/QuizController.cpp
  controller/WeeklyTournamentController.cpp
)
brimble_tests(logic_controller_tests brimble_logic
  controller/CarouselController_test.cpp
  controller/DailySpinController_test.cpp
  controller/InGameMsgController_test.cpp
  controller/InterstitialController_test.cpp
  controller/LocalRetentionController_test.cpp
  controller/PvPController_test.cpp
  controller/QuizController_test.cpp
  controller/WeeklyTournamentController_test.cpp
)
