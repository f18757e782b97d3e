#pragma once

// Stand-in of the device's song sample player, kept to the operations the start-up calls.

#include "media/SongPlayerManager.h"

namespace brimble {

class MobileSongPlayerManager : public SongPlayerManager {
public:
    MobileSongPlayerManager() = default;
};

} // namespace brimble
