# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
  JSON.cpp
  JSONReader.cpp
  FormEncoding.cpp
)
list(APPEND RUNTIME_TESTS
  JSON_test.cpp
  FormEncoding_test.cpp
)
