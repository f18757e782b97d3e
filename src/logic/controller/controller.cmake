# The game's controllers that talk to the game server, those of the quiz and challenge engine, and
# those of flags, A/B tests, analytics and crash keys (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/ABTestingController.cpp
  controller/ABTestingController.h
  controller/AchievementController.cpp
  controller/AchievementController.h
  controller/ChatController.cpp
  controller/ChatController.h
  controller/CrashlyticsController.cpp
  controller/CrashlyticsController.h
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
  controller/MusicShopController.cpp
  controller/ShopController.cpp
  managers/PlaylistPurchaseManager.cpp
  controller/ProfileController.cpp
  controller/ProfileController.h
  controller/PvPController.cpp
  controller/QuizController.cpp
  controller/RegionController.cpp
  controller/RegionController.h
  controller/SettingsController.cpp
  controller/ScreenshotController.cpp
  controller/ScreenshotController.h
  controller/SettingsController.h
  controller/ShareController.cpp
  controller/ShareController.h
  controller/TrackingController.cpp
  controller/TrackingController.h
  controller/UserFlagsController.cpp
  controller/UserFlagsController.h
  controller/WeeklyTournamentController.cpp
)
target_link_libraries(brimble_logic PUBLIC standins_native)

brimble_tests(logic_controller_tests brimble_logic
  controller/ABTestingController_test.cpp
  controller/AchievementController_test.cpp
  controller/CrashlyticsController_test.cpp
  controller/CarouselController_test.cpp
  controller/ChatController_test.cpp
  controller/DailySpinController_test.cpp
  controller/InGameMsgController_test.cpp
  controller/InterstitialController_test.cpp
  controller/LocalRetentionController_test.cpp
  controller/MusicShopController_test.cpp
  controller/ShopController_test.cpp
  controller/ProfileController_test.cpp
  controller/PvPController_test.cpp
  controller/QuizController_test.cpp
  controller/SettingsController_test.cpp
  controller/ShareController_test.cpp
  controller/SocialE2E_test.cpp
  controller/UserFlagsController_test.cpp
  controller/WeeklyTournamentController_test.cpp
)
# The catalogue controller's search helpers and its built-in catalogue.
target_link_libraries(brimble_logic PUBLIC brimble_util_text brimble_catalogue_data app_scheduler)
