#pragma once

namespace brimble {

class Song;

// The music-store link service of the song-detail screens.
class IAmazonMP3 {
public:
    virtual ~IAmazonMP3() = default;

    // Opens the song in the music store: its album, else its track, else a search.
    virtual void openSong(const Song& song) = 0;
};

} // namespace brimble
