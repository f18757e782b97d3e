# The game's controllers that talk to the game server, those of the quiz and challenge engine, and
# those of flags, A/B tests and analytics (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  controller/ABTestingController.cpp
  controller/ABTestingController.h
  controller/AchievementController.cpp
  controller/AchievementController.h
  controller/ChatController.cpp
  controller/ChatController.h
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
brimble_tests(logic_controller_tests brimble_logic
  controller/ABTestingController_test.cpp
  controller/AchievementController_test.cpp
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
target_link_libraries(brimble_logic PUBLIC brimble_util_text brimble_catalogue_data core_scheduler)

# The session, pop-up and sign-in controllers, with the controllers' instance getter and the
# background fetch's side of the start-up.
add_library(logic_session
  controller/BackgroundFetchController.h
  controller/EmailSignIn.cpp
  controller/EmailSignIn.h
  controller/FacebookSignIn.cpp
  controller/FacebookSignIn.h
  controller/GuestSignIn.cpp
  controller/GuestSignIn.h
  controller/IAuthNavigation.h
  controller/MobileAuthController.cpp
  controller/MobileAuthController.h
  controller/PopUpController.cpp
  controller/PopUpController.h
  controller/SessionController.cpp
  controller/SessionController.h
  controller/SessionFriends.cpp
  controller/SessionLookups.h
  controller/SessionPayload.cpp
  controller/SessionPlayerRecords.cpp
  controller/SessionSocialAccount.cpp
  controller/SignInSteps.cpp
  controller/SignInSteps.h
  controller/SingleInstance.h
  controller/SingleSignOn.cpp
  controller/SingleSignOn.h
  controller/TermsAcceptance.cpp
  controller/TermsAcceptance.h
)
target_include_directories(logic_session PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(logic_session PUBLIC brimble_runtime brimble_async core_log core_seams core_settings core_translations core_controller brimble_logic
  app_startup brimsdk)
# The session controller hands the pending deep links on to the link controller built above the
# link kinds.
target_link_libraries(logic_session PUBLIC logic_deeplinks core_util)

brimble_tests(logic_session_tests logic_session
  controller/GuestSignIn_test.cpp
  controller/MobileAuthController_test.cpp
  controller/SessionController_test.cpp
  controller/SingleSignOn_test.cpp
  controller/TermsAcceptance_test.cpp
)
if(TARGET logic_session_tests)
  # The sign-in and session tests script the device id extension.
  target_link_libraries(logic_session_tests PRIVATE platform_native)
endif()
