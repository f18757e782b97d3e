#pragma once

#include "runtime/loop/Event.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// What the notification extension reports: the device token, a refused registration, or a remote
// notification with the state the application was in when it came.
class PushNotificationEvent : public rt::Event {
public:
    static constexpr std::string_view PERMISSION_GIVEN_WITH_TOKEN_EVENT = "permissiongivenwithtokenevent";
    static constexpr std::string_view PERMISSION_REFUSED_EVENT = "permissionRefusedEvent";
    static constexpr std::string_view APP_STARTING_FROM_NOTIFICATION_EVENT = "startingFromNotificationEvent";
    static constexpr std::string_view APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT
        = "BroughtToForegroundFromNotificationEvent";
    static constexpr std::string_view APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT
        = "StartedInBackgroundFromNotificationEvent";
    static constexpr std::string_view NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT
        = "NotificationReceivedWhenInForegroundEvent";

    explicit PushNotificationEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
    {
    }

    // The device token's text.
    std::optional<std::string> token;
    // A refused registration: always "NativeCodeError", and the device's own text.
    std::optional<std::string> errorCode;
    std::optional<std::string> errorMessage;
    // The notification's payload; null when there was none or it did not parse.
    rt::Value parameters {rt::Value::null()};

    std::shared_ptr<rt::Event> clone() const override
    {
        auto copy = std::make_shared<PushNotificationEvent>(type(), bubbles(), cancelable());
        copy->token = token;
        copy->errorCode = errorCode;
        copy->errorMessage = errorMessage;
        copy->parameters = parameters;
        return copy;
    }
};

} // namespace brimble
