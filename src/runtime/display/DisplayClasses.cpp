// Class records of the display classes. They take members added at run time, as the game's
// symbols do.
#include "runtime/reflect/Reflection.h"

namespace rt {
const ClassInfo& displayClassInfo(const char* qualifiedName)
{
    return ClassInfo::declare(qualifiedName, true);
}
} // namespace rt

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"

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
