# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
  utils/BrimLogger.cpp
  utils/BrimTools.cpp
  utils/BrimUtils.cpp
  utils/IntUtil.cpp
  utils/SHA256.cpp
  utils/BrimPasswordUtil.cpp
)
list(APPEND BRIMSDK_TESTS
  utils/BrimLogger_test.cpp
  utils/BrimTools_test.cpp
  utils/BrimUtils_test.cpp
  utils/SHA256_test.cpp
)
