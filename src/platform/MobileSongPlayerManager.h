#pragma once

#include "media/SongPlayerManager.h"

namespace brimble {

// The device's manager: AAC samples play through the native clip player on iOS and Android.
class MobileSongPlayerManager : public SongPlayerManager {
public:
    std::shared_ptr<ISound> getSoundFromUrl(const std::string& url) override;
};

} // namespace brimble
