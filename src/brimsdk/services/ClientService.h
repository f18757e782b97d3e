#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Timer;
}

namespace brim {

// Brings the model store up to date with the platform in one exchange: "/client/init" names the
// kinds wanted and its reply carries them all, each handed in a fixed order to the service that
// owns its models; the periodic refresh ("/client/refresh") sends back the server's last update
// time. For contacts, groups and pending reminders, a kind present in an init reply replaces the
// store's models of that kind; a kind absent is left alone. Reached through Brim; one instance.
class ClientService {
public:
    static ClientService& instance();
    // Throws "ClientService should only be accessed by the sdk." when the instance exists already.
    ClientService();
    ~ClientService();
    ClientService(const ClientService&) = delete;
    ClientService& operator=(const ClientService&) = delete;

    // `fields` gets "app" appended. Completes with the processed reply, or null when nobody was
    // signed in when it arrived.
    brimble::FuturePtr<rt::Value> clientInit(const rt::Value& fields, const std::optional<std::string>& pushToken);
    // One init or refresh reply; `data`, or null when nobody is signed in.
    rt::Value _onSuccess(const rt::Value& data, bool wipeOut = false);
    // The timer's tick, or a direct call (which also restarts the timer).
    void refresh(bool fromTimer = false);
    void setClientRefresh(bool enabled, std::uint32_t delay = 15000);
    void setClientRefreshRate(std::uint32_t delay = 15000);
    void setUpdateTime(const std::optional<std::string>& updateTime) { _updateTime = updateTime; }

    const std::optional<std::string>& updateTime() const { return _updateTime; }
    bool refreshEnabled() const { return _refreshEnabled; }
    std::uint32_t refreshDelay() const;
    bool refreshTimerRunning() const;
    // Minutes, UTC minus local time.
    double timezoneOffset() const { return _timezoneOffset; }

    static void resetForTesting();

private:
    void resetTimer();

    std::optional<std::string> _updateTime;
    bool _refreshEnabled {false};
    std::shared_ptr<rt::Timer> _refreshTimer;
    double _timezoneOffset {0};
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brim
