#pragma once

// Stand-in of the challenge state machine, kept to what starting a game needs: it keeps the
// opponent data and the playlist-choice flag it was started with, and can be disposed.

#include "runtime/values/Value.h"

namespace brimble {

class PvpMachine {
public:
    PvpMachine(rt::Value opponentData, bool forcePickAPlaylist)
        : opponentData(std::move(opponentData))
        , forcePickAPlaylist(forcePickAPlaylist)
    {
    }

    // Called when a newer game replaces this one; it acts on nothing from then on.
    void dispose() { disposed = true; }

    rt::Value opponentData;
    bool forcePickAPlaylist {false};
    bool disposed {false};
};

} // namespace brimble
