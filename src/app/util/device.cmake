# Platform checks from the runtime's system description.
target_sources(app_util PRIVATE
  DeviceUtil.cpp
)
list(APPEND APP_UTIL_TESTS
  DeviceUtil_test.cpp
)
