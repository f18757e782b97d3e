/*
 * Ties construction and teardown to ServiceSingleton: the constructor claims the type, so a second
 * object throws, and resetForTesting() gives the claim back for a fresh instance().
 */
#include "brimsdk/services/MultiplayerGameService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

MultiplayerGameService& MultiplayerGameService::instance()
{
    return ServiceSingleton<MultiplayerGameService>::instance();
}

MultiplayerGameService::MultiplayerGameService()
{
    ServiceSingleton<MultiplayerGameService>::claim(
        "MultiplayerGameService should only be accessed via Brim.multiplayerGameService");
}

void MultiplayerGameService::resetForTesting()
{
    ServiceSingleton<MultiplayerGameService>::reset();
}

} // namespace brim
