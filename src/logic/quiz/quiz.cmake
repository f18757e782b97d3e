# Quizzes, questions and scoring, the quiz presenter and mastery (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  quiz/Answer.cpp
  quiz/MasteryItem.cpp
  quiz/MasteryManager.cpp
  quiz/Question.cpp
  quiz/Quiz.cpp
  quiz/QuizMachine.cpp
  quiz/QuizPresenter.cpp
  quiz/QuizStateAnswer.cpp
  quiz/QuizStateBase.cpp
  quiz/QuizStateQuestion.cpp
  quiz/QuizStateReady.cpp
  quiz/QuizStateSetup.cpp
  quiz/QuizStateShowResults.cpp
)
brimble_tests(logic_quiz_tests brimble_logic
  quiz/MasteryManager_test.cpp
  quiz/Question_test.cpp
  quiz/QuizMachine_test.cpp
  quiz/QuizPresenter_test.cpp
)
