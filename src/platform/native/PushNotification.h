#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

class PushNotificationEvent;

// The push and local notification extension: registers the device for remote notifications and
// reports its token (or the refusal), every remote notification by the application's state, and
// the one the application was launched from; sets the icon's badge; schedules and cancels local
// notifications by numeric id. Its events (PushNotificationEvent) are dispatched on the object
// itself. Off a device, or without its native half, it makes no native call and reports nothing.
class PushNotification : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirPushNotification";

    static constexpr int RECURRENCE_NONE = 0;
    static constexpr int RECURRENCE_DAILY = 1;
    static constexpr int RECURRENCE_WEEK = 2;
    static constexpr int RECURRENCE_MONTH = 3;
    static constexpr int RECURRENCE_YEAR = 4;
    static constexpr int DEFAULT_LOCAL_NOTIFICATION_ID = 0;

    // The one object, made with its context on first use; it lives as long as the process.
    static PushNotification& getInstance();
    ~PushNotification() override;

    static bool isPushNotificationSupported();

    // The project id is handed on; the device does not read it.
    void registerForPushNotification(const std::optional<std::string>& projectId = std::nullopt);
    void setBadgeNumberValue(int value);
    // `timestamp` in seconds since 1970; the title is not part of the notification on iOS.
    void sendLocalNotification(const std::string& message, std::int64_t timestamp, const std::string& title,
        int recurrenceType = RECURRENCE_NONE, int notificationId = DEFAULT_LOCAL_NOTIFICATION_ID);
    void cancelLocalNotification(int notificationId = DEFAULT_LOCAL_NOTIFICATION_ID);
    void setIsAppInForeground(bool value);
    // Listens for "startingFromNotificationEvent", then asks the device for the notification the
    // application was launched from; the answer comes on a later turn, so the listener hears it.
    void addListenerForStarterNotifications(std::function<void(PushNotificationEvent&)> listener);

    bool hasContext() const { return _extCtx != nullptr; }

    // A fresh object on the next getInstance(), with a fresh context.
    static void resetForTesting();

private:
    PushNotification();
    template<typename... Args> void call(const char* name, Args&&... args);
    void onStatus(rt::StatusEvent& event);

    std::shared_ptr<rt::ExtensionContext> _extCtx;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
