# Sources and tests of this folder (paths relative to src/brimsdk).
target_sources(brimsdk PRIVATE
)
list(APPEND BRIMSDK_TESTS
)
