# The timing model: animations, the simple timeline (the roots), property entries.
target_sources(tween PRIVATE
  core/Animation.cpp
  core/SimpleTimeline.cpp
  core/PropTween.cpp
)
list(APPEND TWEEN_TESTS core/Animation_test.cpp)
