# The friend and contact pickers and the companion-apps tooltip (paths relative to src/ui).
add_library(ui_screens_friends
  popups/BrimFriendsExplanationToolTip.cpp
  popups/BrimFriendsExplanationToolTip.h
  screens/friends/FriendEntry.cpp
  screens/friends/FriendEntry.h
  screens/friends/FriendPictures.cpp
  screens/friends/FriendPictures.h
  screens/friends/FriendScreens.cpp
  screens/friends/FriendScreens.h
  screens/friends/FriendsListScreen.cpp
  screens/friends/FriendsListScreen.h
  screens/friends/NatterlyFriendsListScreen.cpp
  screens/friends/NatterlyFriendsListScreen.h
  screens/friends/PickerParts.cpp
  screens/friends/PickerParts.h
  screens/friends/PickerScreen.cpp
  screens/friends/PickerScreen.h
  screens/friends/RequestResultQuery.cpp
  screens/friends/RequestResultQuery.h
  screens/friends/SelectMultipleChatFriendsScreen.cpp
  screens/friends/SelectMultipleChatFriendsScreen.h
  screens/friends/SelectMultipleFacebookFriendsScreen.cpp
  screens/friends/SelectMultipleFacebookFriendsScreen.h
  screens/friends/SocialFeaturesFriendSelectorScreen.cpp
  screens/friends/SocialFeaturesFriendSelectorScreen.h
)
target_include_directories(ui_screens_friends PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_screens_friends PUBLIC brimble_ui brimble_ui_generic ui_popups ui_screens brimble_logic
  art art_widgets brimsdk core_seams app_game core_log core_util logic_session platform_services)
# The screens and the service locator need each other: the group is repeated on link lines.
set_property(TARGET ui_screens_friends PROPERTY LINK_INTERFACE_MULTIPLICITY 3)

brimble_tests(ui_screens_friends_tests ui_screens_friends
  screens/friends/FriendPickers_test.cpp
  screens/friends/FriendPickersJourney_test.cpp
)
