/*
 * Shows the profile screen for the digits the path captured, so the signed-in player's own id
 * plays no part. Nothing happens without a screen manager or an argument.
 */
#include "logic/controller/deeplinks/DeepLinkUserProfile.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/ProfileId.h"

namespace brimble {

void DeepLinkUserProfile::execute()
{
    auto* game = IGame::instance();
    if (!game || !game->screenManager() || arguments().empty())
        return;
    game->screenManager()->showProfileScreen(std::make_shared<ProfileId>(ProfileId::createFromId(arguments().front())));
}

} // namespace brimble
