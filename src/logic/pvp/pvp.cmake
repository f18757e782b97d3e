# The challenge record and the challenge model (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  pvp/PvPModel.cpp
  pvp/PvPStatus.cpp
)
brimble_tests(logic_pvp_tests brimble_logic
  pvp/PvPStatus_test.cpp
)
