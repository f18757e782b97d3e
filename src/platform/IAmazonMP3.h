#pragma once

namespace brimble {

// The music-store link service. The game holds it for the song-detail screens, which bring its
// operations; nothing of the start-up calls it.
class IAmazonMP3 {
public:
    virtual ~IAmazonMP3() = default;
};

} // namespace brimble
