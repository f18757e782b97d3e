# Dynamic values, conversions, text, JSON, AMF 3 and reflection.
target_sources(brimble_runtime PRIVATE
  Value.cpp
)
list(APPEND RUNTIME_TESTS
)
