# Sources and tests of this folder (paths relative to src/brimsdk).
# Models, queued signals and the model store.
target_sources(brimsdk PRIVATE
  core/BrimModel.cpp
  core/BrimSignalQueue.cpp
  core/Store.cpp
)
list(APPEND BRIMSDK_TESTS
  core/TestModels.cpp
  core/BrimModel_test.cpp
  core/BrimSignalQueue_test.cpp
  core/Store_test.cpp
)
