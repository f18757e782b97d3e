#pragma once

#include <optional>
#include <string>

namespace brimble {

// The signed-in player as the running game knows it; the defaults when no game runs.
class CurrentPlayer {
public:
    CurrentPlayer() = delete;

    // The player's game id; "" without a player.
    static std::string id();
    static std::optional<std::string> facebookId();
    static bool isVip();
};

} // namespace brimble
