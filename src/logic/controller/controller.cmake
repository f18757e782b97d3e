# The game's controllers of flags, A/B tests, analytics and crash keys, built by Game.
target_sources(brimble_logic PRIVATE
  controller/ABTestingController.cpp
  controller/ABTestingController.h
  controller/CrashlyticsController.cpp
  controller/CrashlyticsController.h
  controller/TrackingController.cpp
  controller/TrackingController.h
  controller/UserFlagsController.cpp
  controller/UserFlagsController.h
)
target_link_libraries(brimble_logic PUBLIC standins_native)

brimble_tests(logic_controller_tests brimble_logic
  controller/ABTestingController_test.cpp
  controller/CrashlyticsController_test.cpp
  controller/UserFlagsController_test.cpp
)
# The flags controller reaches the game's server client through Game, which the programs link.
if(TARGET logic_controller_tests)
  target_link_libraries(logic_controller_tests PRIVATE app_game)
endif()
