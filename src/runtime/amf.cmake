# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
  ByteArray.cpp
  Amf3.cpp
)
list(APPEND RUNTIME_TESTS
  ByteArray_test.cpp
  Amf3_test.cpp
)
