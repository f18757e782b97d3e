#pragma once

#include "platform/native/common/TestSeams.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class URLLoader;
}

namespace brimble::native {

// The notification extension's native half, on a simulated phone. Its context takes over the
// application delegate's three remote-notification callbacks (the token, a failed registration,
// a notification), which before that go to the delegate's own handling and are reported to no one.
//
// The phone's push service: a registration answers on a later turn with the device's token (32
// bytes kept in the device folder as "push-token"; without a folder, one per process), or fails
// when the device refuses (push-registration = fail). Once registered, the phone waits on the
// push gateway ("/push/wait" on the sdk service) for its pushes, each delivered with the state
// the gateway names (else the application's own) through the delivery with a fetch completion.
// Local notifications are the phone's schedule (LocalNotifications). The badge is kept. The token
// reaches the device log as a fingerprint only. Script thread.
class AirPushNotification {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirPushNotification";
    static constexpr const char* TOKEN_FILE = "push-token";
    static constexpr std::size_t TOKEN_BYTES = 32;
    // After a failed wait the next comes this much later. After one that took no new push (none,
    // or only pushes already taken or without a sequence number) the next waits IDLE_POLL_MS,
    // twice that after a second such wait, and so on up to RETRY_MS; one that took a push asks
    // again at once.
    static constexpr double RETRY_MS = 5000;
    static constexpr double IDLE_POLL_MS = 1000;
    // The most a push's payload (as JSON text) may hold, as on the phones' push services; a bigger
    // one is dropped, and the log names its size only.
    static constexpr std::size_t MAX_PAYLOAD_BYTES = 4096;

    using State = rt::NativeApplication::ApplicationState;
    enum class BackgroundFetchResult : std::uint8_t { NewData, NoData, Failed };
    using FetchCompletion = std::function<void(BackgroundFetchResult)>;

    static AirPushNotification& sharedInstance();
    static void registerHalf();

    // The push gateway's base URL (empty: no pushes come). Starts waiting once registered.
    void setGateway(std::string baseUrl);
    bool polling() const { return _loader != nullptr; }

    // The application delegate's callbacks.
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token);
    void didFailToRegisterForRemoteNotificationsWithError(const std::string& description);
    void didReceiveRemoteNotification(const rt::Value& payload, State state);
    // A remote notification delivered with a fetch completion goes on to the plain callback
    // above; in the background the completion is then called, once, with no new data.
    void didReceiveRemoteNotificationWithFetchCompletion(
        const rt::Value& payload, State state, const FetchCompletion& completion);

    bool delegateTakenOver() const { return _delegateTakenOver; }
    // The icon's badge; each value it is set to also goes to a test's recorder.
    int badgeNumber() const { return _badgeNumber; }
    RecorderSeam<int>& badgeRecorderSeam() { return _badgeChanges; }
    // What the game last said of the application being in front; none before.
    std::optional<bool> appInForeground() const { return _appInForeground; }
    int registrationRequests() const { return _registrationRequests; }
    // Where a test's recorder of the completions the gateway's deliveries got goes.
    RecorderSeam<BackgroundFetchResult>& fetchRecorderSeam() { return _fetchResults; }
    // The device's token; empty until it has registered once.
    const std::vector<std::uint8_t>& deviceToken() const { return _token; }

    // The token as the platform describes it: "<" lower-case hex in groups of four bytes ">".
    static std::string tokenText(const std::vector<std::uint8_t>& token);
    // The payload as compact JSON; "{}" without one or when it cannot be written.
    static std::string payloadText(const rt::Value& payload);

    // Forgets everything but the kept files, and stops waiting on the gateway.
    void reset();

private:
    AirPushNotification() = default;
    void answerRegistration();
    std::vector<std::uint8_t> keptToken();
    void poll();
    void pollLater(double ms);
    void received();
    void waitFailed();
    // Whether the push was new to the phone (its sequence number above the last taken).
    bool deliver(const rt::Value& push);

    bool _delegateTakenOver {false};
    int _badgeNumber {0};
    RecorderSeam<int> _badgeChanges;
    std::optional<bool> _appInForeground;
    int _registrationRequests {0};
    RecorderSeam<BackgroundFetchResult> _fetchResults;
    std::vector<std::uint8_t> _token;
    std::vector<std::uint8_t> _processToken;
    std::string _gateway;
    bool _registered {false};
    double _lastSeq {0};
    double _idleWaitMs {0}; // the last wait after a poll that took nothing; 0 after one that took a push
    std::shared_ptr<rt::URLLoader> _loader;
    std::shared_ptr<rt::URLLoader> _spentLoader;
    // Work queued on the loop before a reset finds its token gone.
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble::native
