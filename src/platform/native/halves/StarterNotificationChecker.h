#pragma once

#include "runtime/values/Value.h"

namespace brimble::native {

// The launch record: whether the application was launched from a remote notification, and that
// notification's payload. The system sets it once, as the application finishes launching (the
// desktop shell, from --launch-notification); it is never cleared, so every later question gets
// the same answer.
class StarterNotificationChecker {
public:
    static constexpr const char* LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY
        = "UIApplicationLaunchOptionsRemoteNotificationKey";

    // The launch options: an object that may hold the notification under the key above.
    static void applicationDidFinishLaunching(const rt::Value& launchOptions);

    static bool applicationStartedWithNotification();
    // The launch payload; null when the application was not launched from a notification.
    static rt::Value getStarterNotification();

    static void resetForTesting();
};

} // namespace brimble::native
