# Eases: the general ease, the power curves and the overshooting curves.
target_sources(tween PRIVATE
  easing/Ease.cpp
  easing/Easing.cpp
)
list(APPEND TWEEN_TESTS easing/Ease_test.cpp)
