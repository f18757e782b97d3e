#pragma once

// The keys of test builds that print the counts of the header's displays (1) and of the data
// proxies' listeners (2) to the console, past the logger.

#include "ui/generic/Subscriptions.h"

#include <memory>

namespace rt {
class KeyboardEvent;
class Stage;
} // namespace rt

namespace brimble {

class Game;

class DebugKeys {
public:
    // The proxies are read through the game, which outlives the keys.
    explicit DebugKeys(Game& game);

    void listen(const std::shared_ptr<rt::Stage>& stage);

private:
    void onKey(rt::KeyboardEvent& event);

    Game& _game;
    Subscriptions _subscriptions;
};

} // namespace brimble
