// Stand-in for the push-notification extension, kept to the operations the start-up calls.
#pragma once

namespace brimble {

// The push extension; it only remembers whether it was told the application is in front.
class PushNotification {
public:
    static PushNotification& getInstance();

    void setIsAppInForeground(bool flag);
    bool isAppInForeground() const { return _isAppInForeground; }
    // How often it was told, for tests.
    int foregroundCallCount() const { return _foregroundCalls; }

    static void resetForTesting();

private:
    PushNotification() = default;

    bool _isAppInForeground {false};
    int _foregroundCalls {0};
};

} // namespace brimble
