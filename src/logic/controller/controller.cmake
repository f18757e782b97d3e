# The game's controllers of flags, A/B tests, analytics and crash keys. They reach the running
# game's services through Game, which in turn builds them.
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
target_link_libraries(brimble_logic PUBLIC app_game standins_native)

brimble_tests(logic_controller_tests brimble_logic
  controller/ABTestingController_test.cpp
  controller/CrashlyticsController_test.cpp
  controller/UserFlagsController_test.cpp
)
