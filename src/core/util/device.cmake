# Platform checks from the runtime's system description.
target_sources(core_util PRIVATE
  DeviceUtil.cpp
)
list(APPEND CORE_UTIL_TESTS
  DeviceUtil_test.cpp
)
