#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Timer;
}

namespace brim {

class BrimStandardEvents;
class BrimTrackingEvent;
class LoginService;
class Store;

// The platform's event tracker: named events stamped with their time, queued (and kept in the
// model store until delivered), posted in batches to "/tracking/event/batch", and tracking
// sessions with a grace period for a short trip to the background. Usable before the library is
// configured: the application root records the application first, and the facade completes the
// set-up with sdkConfig.
class TrackingService {
public:
    static constexpr std::string_view INSTALL_ID = "brimsdkTrackingInstallId.txt";
    static constexpr std::string_view EVENT_SESSION_START = "sessionStart";
    // Seconds in the background after which a return begins a new session.
    static constexpr std::int64_t SESSION_TIME_OUT = 10;

    using EventPtr = std::shared_ptr<BrimTrackingEvent>;

    static TrackingService& instance();
    // Throws "TrackingService is a singleton" when the instance exists already.
    TrackingService();
    ~TrackingService();
    TrackingService(const TrackingService&) = delete;
    TrackingService& operator=(const TrackingService&) = delete;

    // Dispatched with the new session id whenever a session begins.
    const std::shared_ptr<brimble::Signal<std::string>> sessionStarted;

    // The first call keeps the application id and loads (or makes) the install id; every call
    // sets the environment and version of requests made before configuration.
    void preInitConfig(const std::optional<std::string>& appId, const std::optional<std::string>& appEnvironment,
        const std::optional<std::string>& appVersion);
    TrackingService& sdkConfig(
        const std::string& appId, brimble::FuturePtr<rt::Value> configured, LoginService& loginService, Store& store);
    void setBatchTimer(bool enabled, std::uint32_t delay = 10000);
    void setSendBatchOnFocusOut(bool enabled);
    // Null before sdkConfig.
    BrimStandardEvents* events() const { return _standardEvents.get(); }
    // The caller's data object gets "eventName" and "eventTime" (a new object when null).
    void trackEvent(const std::string& name, const rt::Value& data = rt::Value::null(), bool forceSend = false);

    // The batch parameters of the queue, which is emptied; the request's outcome then removes
    // the events from the store or puts them back at the end of the queue. Null for an empty queue.
    rt::Value batchParams(const brimble::FuturePtr<rt::Value>& request);

    const std::optional<std::string>& appId() const { return _appId; }
    const std::optional<std::string>& installId() const { return _installId; }
    const std::optional<std::string>& sessionId() const { return _sessionId; }
    const std::optional<std::string>& userId() const { return _userId; }
    const std::vector<EventPtr>& queue() const { return _events; }
    bool batchTimerEnabled() const { return _batchTimerEnabled; }
    std::uint32_t batchTimerDelay() const;
    bool sendBatchOnFocusOut() const { return _sendBatchOnFocusOut; }

    // Whole seconds since 1970 on the loop's clock.
    static std::int64_t _getTime();
    // The first space becomes an underscore.
    static std::string _getNormalizedName(std::string_view name);

    // Tests that look at events as they were tracked switch this record on: each event's name as
    // given, its record and whether it forced a batch.
    struct Event {
        std::string name;
        rt::Value data;
        bool forceSend {false};
    };
    void recordForTesting() { _recordForTesting = true; }
    const std::vector<Event>& trackedForTesting() const { return _trackedForTesting; }

    static void resetForTesting();

private:
    void _startSession();
    void _sendBatch();
    void _onDeactivate();
    void _onConfigured(const rt::Value& me);

    std::optional<std::string> _appId;
    std::optional<std::string> _installId;
    std::optional<std::string> _userId;
    std::optional<std::string> _sessionId;
    std::int64_t _focusOutTime {-SESSION_TIME_OUT};
    bool _sendBatchOnFocusOut {false};
    bool _batchTimerEnabled {false};
    std::shared_ptr<rt::Timer> _batchTimer;
    bool _hasStore {false};
    std::vector<EventPtr> _events;
    // Handed to a batch whose outcome is not known yet.
    std::vector<EventPtr> _inFlight;
    std::unique_ptr<BrimStandardEvents> _standardEvents;
    bool _recordForTesting {false};
    std::vector<Event> _trackedForTesting;
    // Callbacks held by signals, futures and the application object outlive a test's instance.
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brim
