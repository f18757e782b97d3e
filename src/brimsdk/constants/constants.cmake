# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  constants/BrimSdkConstants.cpp
  constants/BrimSdkConfig.cpp
)
list(APPEND BRIMSDK_TESTS
  constants/BrimSdkConstants_test.cpp
)
