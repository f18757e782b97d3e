#pragma once

// Stand-in of the in-game messages controller, kept to the operations the start-up calls.

#include "runtime/values/Value.h"

#include <vector>

namespace brimble {

class InGameMsgController {
public:
    InGameMsgController() = default;

    // The messages the game server sent with the player's data; recorded.
    void updateFromBackend(const rt::Value& data) { updates.push_back(data); }
    // Shows the next message due on the challenge list; counted.
    void showInGameMsg() { ++shows; }

    std::vector<rt::Value> updates;
    int shows {0};
};

} // namespace brimble
