# Files, network (libcurl), SQL (SQLite) and native-extension contexts.
find_package(CURL REQUIRED GLOBAL)
find_package(SQLite3 REQUIRED GLOBAL)
target_link_libraries(brimble_runtime PRIVATE CURL::libcurl SQLite::SQLite3)

target_sources(brimble_runtime PRIVATE
  IoChannel.cpp
  Utf8Decoder.cpp
  File.cpp
  SqlWorker.cpp
  SQLConnection.cpp
  SQLStatement.cpp
  CurlDriver.cpp
  URLVariables.cpp
  URLRequest.cpp
  URLRequestDefaults.cpp
  NativeExtension.cpp
  ExtensionContext.cpp
)
list(APPEND RUNTIME_TESTS
  Utf8Decoder_test.cpp
  File_test.cpp
  URLVariables_test.cpp
  SQLStatement_test.cpp
  ExtensionContext_test.cpp
)
# The streams read and write through ByteArray.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/ByteArray.h)
  target_sources(brimble_runtime PRIVATE
    FileStream.cpp
    URLStream.cpp
    URLLoader.cpp
  )
  list(APPEND RUNTIME_TESTS
    FileStream_test.cpp
    URLStream_test.cpp
  )
endif()
