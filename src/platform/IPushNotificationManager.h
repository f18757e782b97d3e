#pragma once

namespace brimble {

// Push and local notifications of the device.
class IPushNotificationManager {
public:
    virtual ~IPushNotificationManager() = default;

    // Asks for the permission to show notifications and registers the device for them.
    virtual void registerForPushNotifications() = 0;
    // The number shown on the application icon; 0 hides it.
    virtual void setBadgeNumberValue(int value) = 0;
};

} // namespace brimble
