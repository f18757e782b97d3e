/*
 * Answers questions about the player by asking the running game each time, so nothing is kept here
 * that could go stale.
 */
#include "logic/CurrentPlayer.h"

#include "core/seams/IGame.h"

namespace brimble {

std::string CurrentPlayer::id()
{
    IGame* game = IGame::instance();
    return game ? game->getUserId() : std::string();
}

std::optional<std::string> CurrentPlayer::facebookId()
{
    IGame* game = IGame::instance();
    return game ? game->getUserFacebookId() : std::nullopt;
}

bool CurrentPlayer::isVip()
{
    IGame* game = IGame::instance();
    return game && game->isCurrentUserVip();
}

} // namespace brimble
