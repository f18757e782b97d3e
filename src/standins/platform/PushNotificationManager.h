// Stand-in of the push-notification manager, kept to the operations the start-up calls.
#pragma once

#include "platform/IPushNotificationManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brimble {

// No push service is reachable from this program: the registration and the icon badge are only
// recorded.
class PushNotificationManager : public IPushNotificationManager {
public:
    PushNotificationManager() = default;

    void registerForPushNotifications() override { ++_registrations; }
    void setBadgeNumberValue(int value) override { _badges.push_back(value); }
    void sendLocalNotification(const std::string& text, std::int64_t time, int recurrence, int id = 0) override
    {
        notifications.push_back({text, time, recurrence, id});
    }
    struct Notification {
        std::string text;
        std::int64_t time;
        int recurrence;
        int id;
    };
    std::vector<Notification> notifications;

    int registrations() const { return _registrations; }
    // The badge values set, oldest first.
    const std::vector<int>& badges() const { return _badges; }

private:
    int _registrations {0};
    std::vector<int> _badges;
};

} // namespace brimble
