# Plugins: the base with its activation and the visible flag.
target_sources(tween PRIVATE
  plugins/TweenPlugin.cpp
  plugins/VisiblePlugin.cpp
)
list(APPEND TWEEN_TESTS plugins/TweenPlugin_test.cpp)
