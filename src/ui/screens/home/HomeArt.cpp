/*
 * Plays the click only when a sound manager exists, and turns a standard exception from the user
 * lookup into null, so callers test a pointer.
 */
#include "ui/screens/home/HomeArt.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

#include <exception>

namespace brimble {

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
