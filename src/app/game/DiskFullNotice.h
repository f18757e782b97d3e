#pragma once

// Tells the player once a run that a local file could not be stored for want of room.

#include "ui/generic/Subscriptions.h"

namespace brimble {

class Game;

class DiskFullNotice {
public:
    // The popup goes through the game, which outlives the notice.
    explicit DiskFullNotice(Game& game);

    void listen();

private:
    Game& _game;
    bool _shown {false};
    Subscriptions _subscriptions;
};

} // namespace brimble
