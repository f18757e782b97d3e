# Object and type utilities.
target_sources(core_util PRIVATE
  TypeUtility.cpp
  ObjectUtil.cpp
  objects/ObjectUtil.cpp
)
list(APPEND CORE_UTIL_TESTS
  TypeUtility_test.cpp
  ObjectUtil_test.cpp
  objects/ObjectUtil_test.cpp
)
