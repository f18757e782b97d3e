# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
  Loop.cpp
  Event.cpp
  EventDispatcher.cpp
  Timer.cpp
  UncaughtErrorEvent.cpp
  NativeApplication.cpp
  Capabilities.cpp
)
list(APPEND RUNTIME_TESTS
  Loop_test.cpp
  EventDispatcher_test.cpp
  Timer_test.cpp
  NativeApplication_test.cpp
)
