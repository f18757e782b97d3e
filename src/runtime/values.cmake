# Dynamic values, conversions, text, JSON, AMF 3 and reflection.
target_sources(brimble_runtime PRIVATE
  Value.cpp
  Number.cpp
  Text.cpp
  Random.cpp
)
list(APPEND RUNTIME_TESTS
  Value_test.cpp
  Number_test.cpp
  Text_test.cpp
)
