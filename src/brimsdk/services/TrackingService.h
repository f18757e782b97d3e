#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brim {

class LoginService;
class Store;

// Platform tracking. Usable before the library is configured: the application root records the
// application before configuring the library, which later completes the set-up with sdkConfig.
class TrackingService {
public:
    static TrackingService& instance();
    // Throws "TrackingService is a singleton" when the instance exists already.
    TrackingService();
    TrackingService(const TrackingService&) = delete;
    TrackingService& operator=(const TrackingService&) = delete;

    struct Event {
        std::string name;
        rt::Value data;
        bool forceSend {false};
    };

    void preInitConfig(const std::string& appId, const std::string& appEnvironment, const std::string& appVersion);
    TrackingService& sdkConfig(
        const std::string& appId, brimble::FuturePtr<rt::Value> configured, LoginService& loginService, Store& store);
    void setBatchTimer(bool enabled, std::uint32_t delay = 10000);
    void setSendBatchOnFocusOut(bool enabled);
    void trackEvent(const std::string& name, const rt::Value& data = rt::Value::null(), bool forceSend = false);

    const std::optional<std::string>& appId() const { return _appId; }
    const std::optional<std::string>& appEnvironment() const { return _appEnvironment; }
    const std::optional<std::string>& appVersion() const { return _appVersion; }
    bool sdkConfigured() const { return _store != nullptr; }
    const brimble::FuturePtr<rt::Value>& configured() const { return _configured; }
    bool batchTimerEnabled() const { return _batchTimerEnabled; }
    std::uint32_t batchTimerDelay() const { return _batchTimerDelay; }
    bool sendBatchOnFocusOut() const { return _sendBatchOnFocusOut; }
    // The events of the current batch, oldest first.
    const std::vector<Event>& batch() const { return _batch; }

    static void resetForTesting();

private:
    std::optional<std::string> _appId;
    std::optional<std::string> _appEnvironment;
    std::optional<std::string> _appVersion;
    brimble::FuturePtr<rt::Value> _configured;
    LoginService* _loginService {nullptr};
    Store* _store {nullptr};
    bool _batchTimerEnabled {false};
    std::uint32_t _batchTimerDelay {10000};
    bool _sendBatchOnFocusOut {false};
    std::vector<Event> _batch;
};

} // namespace brim
