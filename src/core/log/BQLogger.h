#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brim {
class IDeviceIdProvider;
class IAirCapabilities;
} // namespace brim

namespace brimble {

// What a raised error reports: the runtime error's number, name, message and stack excerpt.
struct ErrorReport {
    int errorID {0};
    std::string name {"Error"};
    std::string message;
    std::string stackTrace; // empty when there is none
};

// Sends log lines and errors as remote events through the platform's event tracking, each with
// the device context and the last start-up milestone reached.
class BQLogger {
public:
    static constexpr std::string_view EVENT_NAME_LOG = "log";
    static constexpr std::string_view EVENT_NAME_ERROR = "error";
    static constexpr std::string_view LOG_CATEGORY_INFO = "info";
    static constexpr std::string_view LOG_CATEGORY_SERVER = "server";
    static constexpr std::string_view LOG_CATEGORY_MILESTONE = "milestone";
    static constexpr std::string_view LOG_CATEGORY_WARN = "warn";
    static constexpr std::string_view LOG_CATEGORY_ERROR = "error";

    // The platform tracking service's trackEvent(eventName, data, force = false); the event joins
    // the next tracking batch. Connected where the tracking service is built; without it nothing
    // leaves the device.
    using TrackEvent = std::function<void(const std::string& eventName, const rt::Value& data)>;

    void init(std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider,
        std::shared_ptr<brim::IAirCapabilities> airCapabilities);
    void setTrackEvent(TrackEvent trackEvent) { _trackEvent = std::move(trackEvent); }

    void log(const std::string& title, const std::string& additionalInfo, int logLevel);
    void error(const ErrorReport& error);

    const std::string& lastMilestone() const { return _lastMilestone; }

private:
    std::uint32_t _track(std::string_view eventName, rt::Value data);
    static std::string_view _logLevelToCategory(int logLevel);

    std::string _lastMilestone {"---"};
    std::uint32_t _lastMilestoneTime {0};
    std::shared_ptr<brim::IDeviceIdProvider> _deviceIdProvider;
    std::shared_ptr<brim::IAirCapabilities> _airCapabilities;
    TrackEvent _trackEvent;
};

} // namespace brimble
