# The quiz screen and its parts (paths relative to src/ui).
add_library(ui_quiz
  quiz/AnswerButtonsHelper.cpp
  quiz/AnswerButtonsHelper.h
  quiz/BubbleSpeech.cpp
  quiz/BubbleSpeech.h
  quiz/CountdownAnimator.cpp
  quiz/CountdownAnimator.h
  quiz/KeepingPlace.h
  quiz/LikeAnimationManager.cpp
  quiz/LikeAnimationManager.h
  quiz/LoadingAnimator.cpp
  quiz/LoadingAnimator.h
  quiz/NewHighScoreNotification.cpp
  quiz/NewHighScoreNotification.h
  quiz/PowerUpButtonHelper.cpp
  quiz/PowerUpButtonHelper.h
  quiz/QuizBackground.cpp
  quiz/QuizBackground.h
  quiz/QuizMasteryStars.cpp
  quiz/QuizMasteryStars.h
  quiz/QuizParts.h
  quiz/QuizProgressStrip.cpp
  quiz/QuizProgressStrip.h
  quiz/QuizScoreBoard.cpp
  quiz/QuizScoreBoard.h
  quiz/QuizScreen.cpp
  quiz/QuizScreen.h
  quiz/QuizScreenInitializer.cpp
  quiz/QuizScreenInitializer.h
  quiz/QuizTween.cpp
  quiz/QuizTween.h
  quiz/TextNumberAnimator.cpp
  quiz/TextNumberAnimator.h
)
target_include_directories(ui_quiz PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ui_quiz PUBLIC brimble_ui brimble_ui_generic ui_popups ui_popups_header brimble_logic art art_widgets
  tween brimsdk core_seams core_log)

brimble_tests(ui_quiz_tests ui_quiz
  quiz/LikeAnimationManager_test.cpp
  quiz/NewHighScoreNotification_test.cpp
  quiz/QuizMasteryStars_test.cpp
  quiz/QuizProgressStrip_test.cpp
  quiz/QuizScoreBoard_test.cpp
  quiz/QuizScreenE2E_test.cpp
  quiz/QuizScreen_test.cpp
)
