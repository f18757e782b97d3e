# The chat and stats screen, its message rows, the composer and the graph widgets (paths relative
# to src/ui).
add_library(ui_chat
  GraphPoint.cpp
  GraphPoint.h
  StatsTooltip.cpp
  StatsTooltip.h
  chat/ChatComposerInput.cpp
  chat/ChatComposerInput.h
  chat/ChatComposerKind.cpp
  chat/ChatComposerKind.h
  chat/ChatComposerSender.cpp
  chat/ChatComposerSender.h
  chat/ChatElement.cpp
  chat/ChatElement.h
  chat/ChatMeetingStatus.cpp
  chat/ChatMeetingStatus.h
  chat/ChatOnlineStatus.cpp
  chat/ChatOnlineStatus.h
  chat/ChatScreenCommentBox.cpp
  chat/ChatSharedSong.cpp
  chat/ChatSharedSong.h
  chat/ChatSharedSongNatterly.cpp
  chat/ChatSharedSongNatterly.h
  chat/ChatScreenCommentBox.h
  chat/ChatSlot.cpp
  chat/ChatSlot.h
  chat/ChatSlotNatterly.cpp
  chat/ChatSlotNatterly.h
  chat/SmileyBoard.cpp
  chat/SmileyBoard.h
  chat/SmileyTags.cpp
  chat/SmileyTags.h
  popups/NatterlyOrUsePowerUpPopUp.cpp
  popups/NatterlyOrUsePowerUpPopUp.h
  popups/SendSmileysPopUp.cpp
  popups/SendSmileysPopUp.h
  screens/chat/ChatAndStatsScreen.cpp
  screens/chat/ChatAndStatsScreen.h
  screens/chat/ChatScreen.cpp
  screens/chat/ChatScreen.h
  screens/chat/StatsScreen.cpp
  screens/chat/StatsScreen.h
)
target_include_directories(ui_chat PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_chat PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header ui_screens brimble_logic
  art art_widgets brimsdk core_seams core_log logic_session platform_services)

brimble_tests(ui_chat_tests ui_chat
  chat/ChatComposerKind_test.cpp
  chat/ChatRows_test.cpp
  screens/chat/ChatScreensJourney_test.cpp
)
