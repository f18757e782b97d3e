/*
 * Replaces the held manager on each call, which destroys the previous one and ends references to
 * it.
 */
#include "platform/GameCenterManager.h"

namespace brimble {

GameCenterManager& GameCenterManager::create()
{
    s_instance.reset(new GameCenterManager());
    return *s_instance;
}

} // namespace brimble
