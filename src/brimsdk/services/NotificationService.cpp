/*
 * Keeps the latest push token in memory and returns a failed future.
 */
#include "brimsdk/services/NotificationService.h"

namespace brim {

brimble::FuturePtr<rt::Value> NotificationService::setPushToken(const std::string& token)
{
    _lastPushToken = token;
    return brimble::Future<rt::Value>::failed();
}

} // namespace brim
