# Display list, timelines, text fields and input (headless: a renderer reads this state).
target_sources(brimble_runtime PRIVATE
  Point.cpp
  Rectangle.cpp
  Matrix.cpp
  ColorTransform.cpp
  Transform.cpp
  Graphics.cpp
  DisplayList.cpp
  DisplayEvents.cpp
  DisplayObject.cpp
  DisplayObjectContainer.cpp
  Shape.cpp
  Sprite.cpp
  MovieClip.cpp
  SimpleButton.cpp
  BitmapData.cpp
  Bitmap.cpp
  Stage.cpp
  MouseEvent.cpp
  Multitouch.cpp
  TextFormat.cpp
  TextMetricsProvider.cpp
  TextRestrict.cpp
  StyleSheet.cpp
  TextField.cpp
  StageText.cpp
  Loader.cpp
  DisplayClasses.cpp
)
list(APPEND RUNTIME_TESTS
  DisplayObject_test.cpp
  Stage_test.cpp
  MovieClip_test.cpp
  TextField_test.cpp
  StageText_test.cpp
)
