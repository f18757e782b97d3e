/*
 * Shows the profile screen for the id the game holds, since the path carries none. Until that id
 * is non-empty canExecuteNow() answers false, which keeps the link from running too early.
 */
#include "logic/controller/deeplinks/DeepLinkMyProfile.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/ProfileId.h"

namespace brimble {

bool DeepLinkMyProfile::canExecuteNow() const
{
    auto* game = IGame::instance();
    return DeepLink::canExecuteNow() && game && !game->getUserId().empty();
}

void DeepLinkMyProfile::execute()
{
    auto* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    game->screenManager()->showProfileScreen(std::make_shared<ProfileId>(ProfileId::createFromId(game->getUserId())));
}

} // namespace brimble
