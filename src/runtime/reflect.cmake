# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
  ScriptObject.cpp
)
list(APPEND RUNTIME_TESTS
)
