/*
 * Looks the services up through the current game and live manager on each call and caches nothing,
 * so a result reflects what is set up at that moment.
 */
#include "live/controller/LiveServices.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"

namespace brimble {

IScreenManager* LiveServices::screens()
{
    auto* game = IGame::instance();
    // Callers get a plain pointer and no share in ownership.
    return game && game->screenManager() ? game->screenManager().get() : nullptr;
}

LiveEventService* LiveServices::liveEvents()
{
    auto* manager = BBLiveManager::current();
    return manager ? manager->liveEventService().get() : nullptr;
}

void LiveServices::showMainScreen()
{
    if (auto* game = IGame::instance())
        game->showMainScreen();
}

void LiveServices::showLiveEventsList()
{
    if (auto* manager = BBLiveManager::current())
        manager->showLiveEventsList();
}

} // namespace brimble
