# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  server/ServerError.cpp
  server/LogMask.cpp
  server/BrimServerContext.cpp
  server/BrimURLRequest.cpp
  server/BrimJSONRequest.cpp
  server/BrimServerRequest.cpp
  server/ServerRequest.cpp
  server/BrimServerRequestSender.cpp
)
target_link_libraries(brimsdk PUBLIC brimble_async)
list(APPEND BRIMSDK_TESTS
  server/LogMask_test.cpp
  server/BrimRequests_test.cpp
  server/ServerRequest_test.cpp
)
