#pragma once

// Stand-in of the song sample player, kept to the operations the start-up calls.

namespace brimble {

class SongPlayerManager {
public:
    SongPlayerManager() = default;
    virtual ~SongPlayerManager() = default;

    // Pauses every song player it tracks; here it only counts the requests.
    static void pauseAll() { ++s_pauseAlls; }
    static int pauseAllCount() { return s_pauseAlls; }

    static void resetForTesting() { s_pauseAlls = 0; }

private:
    static inline int s_pauseAlls {0};
};

} // namespace brimble
