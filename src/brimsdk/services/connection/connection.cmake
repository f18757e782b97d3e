# Sources and tests of this folder (paths relative to src/brimsdk).
# Connections: contacts (duos) and groups.
target_sources(brimsdk PRIVATE
  services/connection/BrimConnection.cpp
  services/connection/duo/BrimDuo.cpp
  services/connection/group/BrimGroup.cpp
)
list(APPEND BRIMSDK_TESTS
  services/connection/Connections_test.cpp
)
