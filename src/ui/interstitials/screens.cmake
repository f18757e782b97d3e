# The screens shown between games and their shared base (paths relative to src/ui).
add_library(ui_interstitials
  interstitials/BestMatchesInterstitial.cpp
  interstitials/BestMatchesInterstitial.h
  interstitials/InviteFBFriendsForPlaylistInterstitial.cpp
  interstitials/InviteFBFriendsForPlaylistInterstitial.h
  interstitials/FreeCoinsFreePlaylistInterstitial.cpp
  interstitials/FreeCoinsFreePlaylistInterstitial.h
  interstitials/NatterlyInterstitial1.cpp
  interstitials/NatterlyInterstitial1.h
  interstitials/NatterlyInterstitial2.cpp
  interstitials/NatterlyInterstitial2.h
  interstitials/PlaylistInterstitialScreen.cpp
  interstitials/PlaylistInterstitialScreen.h
  interstitials/SignUpDummyUserInterstitial.cpp
  interstitials/SignUpDummyUserInterstitial.h
  interstitials/StarRewardInterstitials.cpp
  interstitials/StarRewardInterstitials.h
  interstitials/BuyPlaylistInterstitial.cpp
  interstitials/BuyPlaylistInterstitial.h
  interstitials/BuyTriedPlaylistInsterstitial.cpp
  interstitials/BuyTriedPlaylistInsterstitial.h
  interstitials/NewReleaseInterstitial.cpp
  interstitials/NewReleaseInterstitial.h
  interstitials/PlaylistOfferInterstitial.cpp
  interstitials/PlaylistOfferInterstitial.h
  interstitials/InterstitialHandBack.cpp
  interstitials/InterstitialHandBack.h
  interstitials/InterstitialScreen.cpp
  interstitials/InterstitialScreen.h
  interstitials/InterstitialScreens.cpp
  interstitials/InterstitialScreens.h
  interstitials/PromptInterstitials.cpp
  interstitials/PromptInterstitials.h
  interstitials/ConversationStarterInterstitial.cpp
  interstitials/ConversationStarterInterstitial.h
  interstitials/RateAppCustomInterstitial.cpp
  interstitials/RateAppCustomInterstitial.h
  interstitials/ThankYou2Interstitial.cpp
  interstitials/ThankYou2Interstitial.h
  interstitials/ThankYouInterstitialScreen.cpp
  interstitials/ThankYouInterstitialScreen.h
)
target_include_directories(ui_interstitials PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_interstitials PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header ui_screens brimble_logic art
  art_widgets brimsdk core_seams core_log logic_session platform_services)
# The tests link the whole game, which registers the screens.
brimble_tests(ui_interstitial_screens_tests app_game
  interstitials/InterstitialScreens_test.cpp
  interstitials/MessageInterstitials_test.cpp
  interstitials/PlaylistOffers_test.cpp
  interstitials/PromotionInterstitials_test.cpp
  interstitials/SocialInterstitials_test.cpp
  interstitials/InterstitialSymbols_test.cpp
  interstitials/InterstitialScreensE2E_test.cpp
)
if(TARGET ui_interstitial_screens_tests)
  # The result screen's objects come late in the game's own order; its quiz parts follow them.
  target_link_libraries(ui_interstitial_screens_tests PRIVATE ui_result ui_quiz)
endif()
