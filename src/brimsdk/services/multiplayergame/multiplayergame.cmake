# Sources and tests of this folder (paths relative to src/brimsdk).
# Turn-based game records of the maker's applications per contact and group.
target_sources(brimsdk PRIVATE
  services/multiplayergame/BrimMultiplayerGame.cpp
  services/multiplayergame/MultiplayerGameService.cpp
)
list(APPEND BRIMSDK_TESTS
  services/multiplayergame/MultiplayerGameService_test.cpp
)
