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

# The facade.
target_sources(brimsdk PRIVATE
  core/Brim.cpp
)
list(APPEND BRIMSDK_TESTS
  core/Brim_test.cpp
)

# Users, profiles, the signed-in player's records, apps and contacts.
target_sources(brimsdk PRIVATE
  core/BrimAccount.cpp
  core/BrimApp.cpp
  core/BrimEditableProfile.cpp
  core/BrimFacebookProfile.cpp
  core/BrimMe.cpp
  core/BrimPotentialAccount.cpp
  core/BrimProfile.cpp
  core/BrimReminder.cpp
  core/BrimTrackingEvent.cpp
  core/BrimUser.cpp
  core/BrimVip.cpp
)
list(APPEND BRIMSDK_TESTS
  core/BrimProfile_test.cpp
)
