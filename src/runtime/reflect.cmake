# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
  ScriptObject.cpp
  Reflection.cpp
)
list(APPEND RUNTIME_TESTS
  Reflection_test.cpp
)
