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

# The facade, and the account and app records it reads (stand-ins until the account services
# bring the full models).
target_sources(brimsdk PRIVATE
  core/Brim.cpp
  core/BrimModelsStandIn.cpp
)
list(APPEND BRIMSDK_TESTS
  core/Brim_test.cpp
)
