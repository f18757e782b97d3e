#pragma once

namespace brimble {

// The recurrence codes of local notifications.
struct PushNotificationRecurrenceType {
    static constexpr int NONE = 0;
    static constexpr int DAILY = 1;
    static constexpr int WEEKLY = 2;
    static constexpr int MONTHLY = 3;
    static constexpr int YEARLY = 4;
};

} // namespace brimble
