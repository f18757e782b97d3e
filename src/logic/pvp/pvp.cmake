# The challenge record and the challenge model (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  pvp/PvPModel.cpp
  pvp/PvPStatus.cpp
  pvp/PvPWeeklyStats.cpp
  pvp/PvpMachine.cpp
  pvp/PvpStateBase.cpp
  pvp/PvpStateFinished.cpp
  pvp/PvpStateInit.cpp
  pvp/PvpStateNewChallengeScreen.cpp
  pvp/PvpStatePickAPlaylist.cpp
  pvp/PvpStatePlayQuiz.cpp
  pvp/PvpStatePostPlayQuiz.cpp
  pvp/PvpStatePrepareQuiz.cpp
  pvp/PvpStateShowPreviousResults.cpp
)
brimble_tests(logic_pvp_tests brimble_logic
  pvp/PvPModel_test.cpp
  pvp/ChallengeRoundE2E_test.cpp
  pvp/PvpMachine_test.cpp
  pvp/PvPStatus_test.cpp
  pvp/PvPWeeklyStats_test.cpp
)
if(TARGET logic_pvp_tests)
  # The challenge round plays its samples through the device's players.
  target_link_libraries(logic_pvp_tests PRIVATE platform_sounds)
endif()
