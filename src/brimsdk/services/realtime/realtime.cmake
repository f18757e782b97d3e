# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  services/realtime/AESKey.cpp
  services/realtime/Base64.cpp
  services/realtime/CBCMode.cpp
  services/realtime/ChannelClient.cpp
  services/realtime/IVMode.cpp
  services/realtime/PKCS5.cpp
  services/realtime/RealTimeService.cpp
)
list(APPEND BRIMSDK_TESTS
  services/realtime/ChannelCipher_test.cpp
  services/realtime/ChannelClient_test.cpp
  services/realtime/RealTimeService_test.cpp
  services/realtime/RealtimeJourney_test.cpp
)
