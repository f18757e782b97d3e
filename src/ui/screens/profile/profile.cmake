# The profile screen, its sub-pages and their helpers (paths relative to src/ui).
add_library(ui_screens_profile
  EditProfileScreen.cpp
  EditProfileScreen.h
  MusicCompatibilityDetailList.cpp
  MusicCompatibilityDetailList.h
  OldEditProfileScreen.cpp
  OldEditProfileScreen.h
  SendingMessageTootlipUtil.cpp
  popups/EditProfileInNatterlyPopUp.cpp
  popups/EditProfileInNatterlyPopUp.h
  popups/OpenProfileNatterlyPopUp.cpp
  popups/OpenProfileNatterlyPopUp.h
  popups/ProfileNatterlyPopUp.cpp
  popups/ProfileNatterlyPopUp.h
  SendingMessageTootlipUtil.h
  screens/profile/BigProfilePictureScreen.cpp
  screens/profile/BigProfilePictureScreen.h
  screens/profile/CurrentOpponentsScreen.cpp
  screens/profile/CurrentOpponentsScreen.h
  screens/profile/LikedSongScreen.cpp
  screens/profile/LikedSongScreen.h
  screens/profile/MusicCompatibilityScreen.cpp
  screens/profile/MusicCompatibilityScreen.h
  screens/profile/PlaylistOwnedScreen.cpp
  screens/profile/PlaylistOwnedScreen.h
  screens/profile/ProfileHistoryValue.cpp
  screens/profile/ProfileHistoryValue.h
  screens/profile/ProfileIdentity.cpp
  screens/profile/ProfileIdentity.h
  screens/profile/ProfilePageParts.cpp
  screens/profile/ProfilePageParts.h
  screens/profile/ProfileScreen.cpp
  screens/profile/ProfileScreen.h
  screens/profile/ProfileScreenArt.h
  screens/profile/ProfileScreens.cpp
  screens/profile/ProfileScreens.h
  screens/profile/ProfileSorting.cpp
  screens/profile/ProfileSorting.h
  screens/profile/ProfileSubject.h
  screens/profile/ProfileSummary.cpp
  screens/profile/ProfileSummary.h
  screens/profile/ProfileSubPage.cpp
  screens/profile/ProfileSubPage.h
)
target_include_directories(ui_screens_profile PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens_profile PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header brimble_logic
  art art_widgets brimsdk core_seams app_game platform_services)

brimble_tests(ui_screens_profile_tests ui_screens_profile
  screens/profile/ProfileScreen_test.cpp
  EditProfileScreen_test.cpp
  screens/profile/CurrentOpponentsScreen_test.cpp
  screens/profile/LikedSongScreen_test.cpp
  screens/profile/MusicCompatibilityScreen_test.cpp
  screens/profile/PlaylistOwnedScreen_test.cpp
  MusicCompatibilityDetailList_test.cpp
  screens/profile/ProfileE2E_test.cpp
  popups/ProfileNatterlyPopUps_test.cpp
)
