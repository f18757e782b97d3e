# The quiz result screen and the weekly summary (paths relative to src/ui).
add_library(ui_result
  screens/result/QuizResultScreen.cpp
  screens/result/QuizResultScreen.h
  screens/result/QuizResultScreenActions.cpp
  screens/result/QuizResultScreenArt.h
  screens/result/ResetWeeklyScoreAnimation.cpp
  screens/result/ResetWeeklyScoreAnimation.h
  screens/result/ResultActionPanel.cpp
  screens/result/ResultActionPanel.h
  screens/result/ResultChallengeRequest.cpp
  screens/result/ResultChallengeRequest.h
  screens/result/ResultOutro.cpp
  screens/result/ResultOutro.h
  screens/result/ResultScoreCards.cpp
  screens/result/ResultScoreCards.h
  screens/result/ResultSongList.cpp
  screens/result/ResultSongList.h
)
target_include_directories(ui_result PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_result PUBLIC ui_quiz brimble_ui brimble_ui_generic ui_popups ui_popups_header brimble_logic art
  art_widgets logic_session core_seams core_log)

brimble_tests(ui_result_tests ui_result
  screens/result/QuizResultScreenE2E_test.cpp
  screens/result/QuizResultScreen_test.cpp
  screens/result/ResetWeeklyScoreAnimation_test.cpp
  screens/result/ResultActionPanel_test.cpp
  screens/result/ResultChallengeRequest_test.cpp
  screens/result/ResultOutro_test.cpp
)
