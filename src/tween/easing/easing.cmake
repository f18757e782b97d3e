# Eases: the general ease, the power curves and the overshooting curves.
target_sources(tween PRIVATE
  easing/Ease.cpp
  easing/Linear.cpp
  easing/Quad.cpp
  easing/Cubic.cpp
  easing/Back.cpp
  easing/BackIn.cpp
  easing/BackOut.cpp
  easing/BackInOut.cpp
)
list(APPEND TWEEN_TESTS easing/Ease_test.cpp)
