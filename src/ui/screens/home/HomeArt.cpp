#include "ui/screens/home/HomeArt.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

#include <exception>

namespace brimble {

std::shared_ptr<rt::DisplayObject> HomeArt::child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    return container ? container->getChildByName(name) : nullptr;
}

void HomeArt::playClickSound()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

std::shared_ptr<brim::BrimMe> HomeArt::signedInPlatformUser()
{
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace brimble
