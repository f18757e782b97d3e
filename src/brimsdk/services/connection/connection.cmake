# Sources and tests of this folder (paths relative to src/brimsdk).
# Connections: contacts (duos) and groups.
target_sources(brimsdk PRIVATE
  services/connection/BrimConnection.cpp
  services/connection/duo/BrimDuo.cpp
  services/connection/duo/DuoService.cpp
  services/connection/group/BrimGroup.cpp
  services/connection/group/GroupService.cpp
)
list(APPEND BRIMSDK_TESTS
  services/connection/Connections_test.cpp
  services/connection/duo/DuoService_test.cpp
  services/connection/group/GroupService_test.cpp
  services/connection/ContactsJourney_test.cpp
)
