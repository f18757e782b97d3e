# The state machine base both game machines stand on (paths relative to src/logic).
target_sources(brimble_logic PRIVATE
  statemachine/ClassName.cpp
  statemachine/State.cpp
  statemachine/StateMachine.cpp
)
brimble_tests(logic_statemachine_tests brimble_logic
  statemachine/StateMachine_test.cpp
)
