#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// Push and local notifications of the device.
class IPushNotificationManager {
public:
    virtual ~IPushNotificationManager() = default;

    // The device token kept from the latest registration, as the device gave it; none before one
    // ever arrived.
    virtual std::optional<std::string> token() = 0;
    // Asks for the permission to show notifications and registers the device for them.
    virtual void registerForPushNotifications() = 0;
    // The number shown on the application icon; 0 hides it.
    virtual void setBadgeNumberValue(int value) = 0;
    // Schedules a local notification at `time` (whole seconds since 1970); `recurrence` 2 repeats it
    // weekly; a notification under an id replaces the one scheduled under the same id, and no other.
    virtual void sendLocalNotification(const std::string& text, std::int64_t time, int recurrence = 0, int id = 0) = 0;
    // Cancels the pending local notifications under that id.
    virtual void cancelLocalNotification(int id = 0) = 0;
};

} // namespace brimble
