/*
 * Times a load from startLoading() to finishLoading(), and counts holders down so that a player's
 * close() knows whether to end it.
 */
#include "media/BaseSound.h"

#include "core/seams/IGame.h"
#include "media/SongPlayerManager.h"
#include "runtime/loop/Loop.h"

namespace brimble {

void BaseSound::startLoading()
{
    loadStart = rt::getTimer();
}

void BaseSound::finishLoading()
{
    std::int32_t elapsed = rt::getTimer() - loadStart;
    if (!isM4a())
        return;
    if (auto* game = IGame::instance(); game && game->songPlayerManager())
        game->songPlayerManager()->logLoadingTime(elapsed);
}

// With two holders the first call gives false and the second true; with none it gives true at
// once.
bool BaseSound::releaseHold()
{
    if (_holders > 1) {
        --_holders;
        return false;
    }
    _holders = 0;
    return true;
}

} // namespace brimble
