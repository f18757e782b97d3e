# The logic between games: the interstitial table, record and manager and the ad managers (paths
# relative to src/logic, whose library holds them).
target_sources(brimble_logic PRIVATE
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/AdManager.h
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/Interstitial.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/Interstitial.h
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialManager.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialManager.h
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialsDefinition.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialsDefinition.h
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/MobileAdManager.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/MobileAdManager.h
)
brimble_tests(ui_interstitials_tests brimble_logic
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialLogicE2E_test.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/InterstitialManager_test.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/interstitials/MobileAdManager_test.cpp
)
