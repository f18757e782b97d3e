#include "logic/controller/deeplinks/DeepLinkMyProfile.h"

#include "core/seams/IGame.h"
#include "logic/ProfileId.h"
#include "core/seams/IScreenManager.h"

namespace brimble {

void DeepLinkMyProfile::execute()
{
    auto* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    game->screenManager()->showProfileScreen(std::make_shared<ProfileId>(ProfileId::createFromId(game->getUserId())));
}

} // namespace brimble
