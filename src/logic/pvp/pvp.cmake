# The challenge record and the challenge model (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  pvp/PvPModel.cpp
  pvp/PvPStatus.cpp
  pvp/PvPWeeklyStats.cpp
)
brimble_tests(logic_pvp_tests brimble_logic
  pvp/PvPModel_test.cpp
  pvp/PvPStatus_test.cpp
  pvp/PvPWeeklyStats_test.cpp
)
