// Class records of the display classes. They take members added at run time, as the game's
// symbols do.
#include "Reflection.h"

namespace rt {
const ClassInfo& displayClassInfo(const char* qualifiedName) { return ClassInfo::declare(qualifiedName, true); }
} // namespace rt

#include "Bitmap.h"
#include "Loader.h"
#include "DisplayClassInfo.h"
#include "MovieClip.h"
#include "Shape.h"
#include "SimpleButton.h"
#include "Sprite.h"
#include "Stage.h"
#include "StageText.h"
#include "TextField.h"

namespace rt {
RT_DISPLAY_CLASS_INFO(Shape, "flash.display::Shape")
RT_DISPLAY_CLASS_INFO(Sprite, "flash.display::Sprite")
RT_DISPLAY_CLASS_INFO(MovieClip, "flash.display::MovieClip")
RT_DISPLAY_CLASS_INFO(SimpleButton, "flash.display::SimpleButton")
RT_DISPLAY_CLASS_INFO(Bitmap, "flash.display::Bitmap")
RT_DISPLAY_CLASS_INFO(Stage, "flash.display::Stage")
RT_DISPLAY_CLASS_INFO(TextField, "flash.text::TextField")
RT_DISPLAY_CLASS_INFO(StageText, "flash.text::StageText")
RT_DISPLAY_CLASS_INFO(Loader, "flash.display::Loader")
} // namespace rt
