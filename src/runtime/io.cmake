# Sources and tests of this area.
target_sources(brimble_runtime PRIVATE
)
list(APPEND RUNTIME_TESTS
)
