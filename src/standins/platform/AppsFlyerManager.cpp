/*
 * Builds the single manager on the first call and returns that same object until it is reset.
 */
#include "platform/AppsFlyerManager.h"

namespace brimble {

AppsFlyerManager& AppsFlyerManager::instance()
{
    if (!s_instance)
        s_instance.reset(new AppsFlyerManager());
    return *s_instance;
}

} // namespace brimble
