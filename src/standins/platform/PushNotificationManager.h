// Stand-in of the push-notification manager, kept to the operations the start-up calls.
#pragma once

#include "app/log/Logger.h"
#include "platform/IPushNotificationManager.h"

#include <algorithm>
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
    // A notification under an id already pending replaces it; each request is logged, none fires.
    void sendLocalNotification(const std::string& text, std::int64_t time, int recurrence, int id = 0) override
    {
        Logger::info("PushNotificationManager.sendLocalNotification",
            "#" + std::to_string(id) + " at " + std::to_string(time) + ": " + text);
        std::erase_if(notifications, [id](const Notification& n) { return n.id == id; });
        notifications.push_back({text, time, recurrence, id});
    }
    void cancelLocalNotification(int id = 0) override
    {
        Logger::info("PushNotificationManager.cancelLocalNotification", "#" + std::to_string(id));
        std::erase_if(notifications, [id](const Notification& n) { return n.id == id; });
    }
    struct Notification {
        std::string text;
        std::int64_t time;
        int recurrence;
        int id;
    };
    // The pending local notifications, in the order they were scheduled.
    std::vector<Notification> notifications;

    int registrations() const { return _registrations; }
    // The badge values set, oldest first.
    const std::vector<int>& badges() const { return _badges; }

private:
    int _registrations {0};
    std::vector<int> _badges;
};

} // namespace brimble
