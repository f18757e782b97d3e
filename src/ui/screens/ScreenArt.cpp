/*
 * Gives the settings screens a shared click sound, list shadow and platform user lookup, each
 * tolerating a missing object or service.
 */
#include "ui/screens/ScreenArt.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "runtime/display/BitmapFilter.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

#include <exception>

namespace brimble {

void ScreenArt::setListShadow(const std::shared_ptr<rt::DisplayObject>& list)
{
    if (!list)
        return;
    rt::DropShadowFilter shadow;
    shadow.distance = 2;
    // At 90 degrees the distance of 2 falls straight down.
    shadow.angle = 90;
    shadow.color = 0;
    shadow.alpha = 1;
    shadow.blurX = 5;
    shadow.blurY = 5;
    shadow.strength = 0.2;
    shadow.quality = 1;
    list->setFilters({shadow});
}

void ScreenArt::playClick()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

std::shared_ptr<brim::BrimMe> ScreenArt::platformUser()
{
    // A throw from the library becomes null, so callers need one check.
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace brimble
