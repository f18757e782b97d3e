# Files, network (libcurl), SQL (SQLite) and native-extension contexts.
find_package(CURL REQUIRED GLOBAL)
find_package(SQLite3 REQUIRED GLOBAL)
target_link_libraries(brimble_runtime PRIVATE CURL::libcurl SQLite::SQLite3)

target_sources(brimble_runtime PRIVATE
  IoChannel.cpp
  Utf8Decoder.cpp
  File.cpp
  FileStream.cpp
  SqlWorker.cpp
  SQLConnection.cpp
  SQLStatement.cpp
  CurlDriver.cpp
  URLVariables.cpp
  URLRequest.cpp
  URLRequestDefaults.cpp
  URLStream.cpp
  URLLoader.cpp
  NativeExtension.cpp
  ExtensionContext.cpp
)
list(APPEND RUNTIME_TESTS
  Utf8Decoder_test.cpp
  File_test.cpp
  FileStream_test.cpp
  URLVariables_test.cpp
  SQLStatement_test.cpp
  ExtensionContext_test.cpp
  URLStream_test.cpp
)
