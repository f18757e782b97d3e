/*
 * Chooses the sound class for a song from its url and the platform. M4a urls go to the iOS or
 * Android class, or to the general M4aSound elsewhere; other urls become an Mp3Sound.
 */
#include "platform/MobileSongPlayerManager.h"

#include "core/util/DeviceUtil.h"
#include "media/M4aSound.h"
#include "media/Mp3Sound.h"
#include "platform/M4aSoundAndroid.h"
#include "platform/M4aSoundiOS.h"

namespace brimble {

std::shared_ptr<ISound> MobileSongPlayerManager::getSoundFromUrl(const std::string& url)
{
    if (isM4a(url)) {
        if (DeviceUtil::isiOS())
            return M4aSoundiOS::create(url);
        if (DeviceUtil::isAndroid())
            return M4aSoundAndroid::create(url);
        return M4aSound::create(url);
    }
    return Mp3Sound::create(url);
}

} // namespace brimble
