# The census's areas, one table file each (CensusAuth.cpp for auth ...), shared by the census and
# the screens' frame benchmark: BRIMBLE_CENSUS_AREAS and BRIMBLE_CENSUS_SOURCES (whole paths).
set(BRIMBLE_CENSUS_AREAS auth home chat profile shop song quiz settings interstitials popups live)
set(BRIMBLE_CENSUS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Census.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Census.h
  ${CMAKE_CURRENT_LIST_DIR}/CensusJudge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CensusJudge.h
  ${PROJECT_SOURCE_DIR}/src/testing/journeys/ScriptedPlayer.cpp
  ${PROJECT_SOURCE_DIR}/src/testing/journeys/ScriptedPlayer.h
  ${PROJECT_SOURCE_DIR}/src/testing/journeys/TapTargets.cpp
  ${PROJECT_SOURCE_DIR}/src/testing/journeys/TapTargets.h)
foreach(area IN LISTS BRIMBLE_CENSUS_AREAS)
  string(SUBSTRING ${area} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${area} 1 -1 rest)
  list(APPEND BRIMBLE_CENSUS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Census${first}${rest}.cpp)
endforeach()
# What a program built from them links and is given.
function(brimble_census_program target)
  target_link_libraries(${target} PRIVATE shell_lib app_preloader app_main brimble_testing
    GTest::gtest nlohmann_json::nlohmann_json)
  add_dependencies(${target} brimble_app_assets brimble_returning_player)
  target_compile_definitions(${target} PRIVATE
    BRIMBLE_JOURNEY_SNAPSHOTS="${CMAKE_CURRENT_BINARY_DIR}/snapshots"
    BRIMBLE_APP_DIR="${BRIMBLE_APP_DIR}"
    BRIMBLE_RETURNING_TOOL="$<TARGET_FILE:brimble_returning_player>")
endfunction()
