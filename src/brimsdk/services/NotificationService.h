#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brim {

// Registers the device's push token with the platform.
class NotificationService {
public:
    NotificationService() = default;

    // Until the platform round trip is in place, the token is recorded and the future fails
    // (with a null error): nothing was registered.
    brimble::FuturePtr<rt::Value> setPushToken(const std::string& token);

    const std::optional<std::string>& lastPushToken() const { return _lastPushToken; }

private:
    std::optional<std::string> _lastPushToken;
};

} // namespace brim
