// Class records of the display classes, until the reflection registry provides them.
#include "ScriptObject.h"

#include <map>
#include <string>

namespace rt {
struct ClassInfo {
    std::string name;
};
const ClassInfo& displayClassInfo(const char* qualifiedName)
{
    static std::map<std::string, ClassInfo> infos;
    auto& info = infos[qualifiedName];
    info.name = qualifiedName;
    return info;
}
} // namespace rt

#include "Bitmap.h"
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
} // namespace rt
