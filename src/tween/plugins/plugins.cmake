# Plugins: the base with its activation and the visible flag.
target_sources(tween PRIVATE
  plugins/TweenPlugin.cpp
  plugins/FrameLabelPlugin.cpp
  plugins/VisiblePlugin.cpp
)
list(APPEND TWEEN_TESTS plugins/FrameLabelPlugin_test.cpp plugins/TweenPlugin_test.cpp)
