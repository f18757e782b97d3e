#pragma once

#include "core/seams/IPushNotificationManager.h"

#include <memory>
#include <string_view>

namespace brimble {

class PushNotificationEvent;

// The game's notifications: registers the device, remembering in two flag files whether it has
// ever asked and whether a token has ever come; keeps the latest device token in a file, where
// the session code reads it; turns a notification the player opened into a deep link; and passes
// badges and local notifications on to the notification extension. Its files are written through
// the game's storage manager.
class PushNotificationManager : public IPushNotificationManager {
public:
    static constexpr std::string_view HAS_ASKED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY
        = "HasAskedPushNotificationPermission.file";
    static constexpr std::string_view HAS_ACCEPTED_PUSH_NOTIFICATION_PERMISSION_STORAGE_KEY
        = "HasAcceptedPushNotificationPermission.file";
    static constexpr std::string_view PUSH_NOTIFICATION_TOKEN_STORAGE_KEY = "PushNotificationToken.file";
    static constexpr std::string_view TITLE = "Brimble";

    // Takes the extension's events, and asks for the notification the application was launched
    // from.
    PushNotificationManager();
    ~PushNotificationManager() override;
    PushNotificationManager(const PushNotificationManager&) = delete;
    PushNotificationManager& operator=(const PushNotificationManager&) = delete;

    std::optional<std::string> token() override;
    void registerForPushNotifications() override;
    void setBadgeNumberValue(int value) override;
    void sendLocalNotification(
        const std::string& message, std::int64_t timestamp, int recurrenceType = 0, int notificationId = 0) override;
    void cancelLocalNotification(int notificationId = 0) override;

    bool hasAskedPushNotificationPermission();
    void setHasAskedPushNotificationPermission(bool value);
    bool hasAcceptedPushNotificationPermission();
    void setHasAcceptedPushNotificationPermission(bool value);

    void onPushNotificationToken(PushNotificationEvent& event);
    void onNotificationReceived(bool inForeground, PushNotificationEvent& event);

private:
    // The extension lives as long as the process; its listeners find this manager gone.
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
