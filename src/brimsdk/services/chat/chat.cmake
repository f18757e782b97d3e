# Sources and tests of this folder (paths relative to src/brimsdk).
# Chat messages of every kind, the chat model and the chat service with its sending.
target_sources(brimsdk PRIVATE
  services/chat/BrimMessage.cpp
  services/chat/BrimDataMessage.cpp
  services/chat/BrimTextMessage.cpp
  services/chat/BrimStickerMessage.cpp
  services/chat/BrimImageMessage.cpp
  services/chat/BrimVideoMessage.cpp
  services/chat/BrimYoutubeMessage.cpp
  services/chat/BrimAudioMessage.cpp
  services/chat/BrimEventMessage.cpp
  services/chat/BrimMusicMessage.cpp
  services/chat/BrimChat.cpp
  services/chat/ChatService.cpp
)
list(APPEND BRIMSDK_TESTS
  services/chat/BrimMessage_test.cpp
  services/chat/BrimChat_test.cpp
  services/chat/ChatService_test.cpp
  services/chat/ChatSending_test.cpp
  services/chat/ChatJourney_test.cpp
)
