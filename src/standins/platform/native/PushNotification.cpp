/*
 * Keeps one shared object that records the foreground flag and counts the calls that set it.
 */
#include "platform/native/PushNotification.h"

namespace brimble {

PushNotification& PushNotification::getInstance()
{
    static PushNotification instance;
    return instance;
}

void PushNotification::setIsAppInForeground(bool flag)
{
    _isAppInForeground = flag;
    // Counts calls, not changes: passing true twice adds two.
    ++_foregroundCalls;
}

void PushNotification::resetForTesting()
{
    getInstance() = PushNotification();
}

} // namespace brimble
