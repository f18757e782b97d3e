# The song and playlist pages (paths relative to src/ui).
add_library(ui_songdetails
  popups/ConfirmPlaylistDeactivationPopUp.cpp
  popups/ConfirmPlaylistDeactivationPopUp.h
  screens/songdetails/PlaylistInfoScreen.cpp
  screens/songdetails/PlaylistInfoScreen.h
  screens/songdetails/ReportSongScreen.cpp
  screens/songdetails/ReportSongScreen.h
  screens/songdetails/ScreenshotPublishScreen.cpp
  screens/songdetails/ScreenshotPublishScreen.h
  screens/songdetails/ScreenshotPublishFacebookScreen.cpp
  screens/songdetails/ScreenshotPublishFacebookScreen.h
  screens/songdetails/ScreenshotPublishTwitterScreen.cpp
  screens/songdetails/ScreenshotPublishTwitterScreen.h
  screens/songdetails/SocialFeatureConcertDetailsScreen.cpp
  screens/songdetails/SocialFeatureConcertDetailsScreen.h
  screens/songdetails/SongDetailScreen.cpp
  screens/songdetails/SongDetailScreen.h
  screens/songdetails/SongDetailsScreens.cpp
  screens/songdetails/SongDetailsScreens.h
  screens/songdetails/SongPageArt.cpp
  screens/songdetails/SongPageArt.h
)
target_include_directories(ui_songdetails PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_songdetails PUBLIC ui_shop brimble_ui brimble_ui_generic ui_popups ui_screens brimble_logic art
  art_widgets logic_session brimsdk core_seams core_log core_settings platform_services brimble_music)

# The pages stand in the cycle of the game's screens and the service locator that registers them.
set_property(TARGET ui_songdetails PROPERTY LINK_INTERFACE_MULTIPLICITY 3)

brimble_tests(ui_songdetails_tests ui_songdetails
  screens/songdetails/SongPages_test.cpp
)
