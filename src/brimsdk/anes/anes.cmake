# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  anes/BrimSdkContext.cpp
  anes/BrimANEManager.cpp
)
list(APPEND BRIMSDK_TESTS
  anes/BrimANEManager_test.cpp
)
