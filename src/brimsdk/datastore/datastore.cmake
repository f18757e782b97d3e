# Sources and tests of this folder (paths relative to src/brimsdk).
# File storage.
target_sources(brimsdk PRIVATE
  datastore/StorageManager.cpp
  datastore/CredentialStore.cpp
)
list(APPEND BRIMSDK_TESTS
  datastore/StorageManager_test.cpp
  datastore/CredentialStore_test.cpp
)
# Model database.
target_sources(brimsdk PRIVATE
  datastore/LocalDatabase.cpp
  datastore/ModelDatabaseService.cpp
)
list(APPEND BRIMSDK_TESTS
  datastore/LocalDatabase_test.cpp
)
