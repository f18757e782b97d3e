# Object and type utilities.
target_sources(app_util PRIVATE
  TypeUtility.cpp
  ObjectUtil.cpp
  objects/ObjectUtil.cpp
)
list(APPEND APP_UTIL_TESTS
  TypeUtility_test.cpp
  ObjectUtil_test.cpp
  objects/ObjectUtil_test.cpp
)
