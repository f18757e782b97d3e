#include "ui/screens/ScreenArt.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

#include <exception>

namespace brimble {

void ScreenArt::playClick()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

std::shared_ptr<brim::BrimMe> ScreenArt::platformUser()
{
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace brimble
