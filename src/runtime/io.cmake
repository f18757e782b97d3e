# Files, network (libcurl), SQL (SQLite) and native-extension contexts.
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
target_link_libraries(brimble_runtime PRIVATE CURL::libcurl SQLite::SQLite3)

target_sources(brimble_runtime PRIVATE
  CurlDriver.cpp
  SqlWorker.cpp
)
list(APPEND RUNTIME_TESTS
)
