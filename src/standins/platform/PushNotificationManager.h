// Stand-in of the push-notification manager, kept to the operations the start-up calls.
#pragma once

#include "platform/IPushNotificationManager.h"

#include <vector>

namespace brimble {

// No push service is reachable from this program: the registration and the icon badge are only
// recorded.
class PushNotificationManager : public IPushNotificationManager {
public:
    PushNotificationManager() = default;

    void registerForPushNotifications() override { ++_registrations; }
    void setBadgeNumberValue(int value) override { _badges.push_back(value); }

    int registrations() const { return _registrations; }
    // The badge values set, oldest first.
    const std::vector<int>& badges() const { return _badges; }

private:
    int _registrations {0};
    std::vector<int> _badges;
};

} // namespace brimble
