# The logic between games: the interstitial table, record and manager and the ad manager's base (paths
# relative to src/logic, whose library holds them).
target_sources(brimble_logic PRIVATE
  interstitials/AdManager.h
  interstitials/Interstitial.cpp
  interstitials/Interstitial.h
  interstitials/InterstitialManager.cpp
  interstitials/InterstitialManager.h
  interstitials/InterstitialsDefinition.cpp
  interstitials/InterstitialsDefinition.h
)
brimble_tests(logic_interstitials_tests brimble_logic
  interstitials/InterstitialLogicE2E_test.cpp
  interstitials/InterstitialManager_test.cpp
)
