/*
 * Turns log lines and errors into events and hands them to the connected tracking callback. log
 * and error build the part that differs, and _track adds the device, app and milestone context.
 * log also moves the milestone record, which later events then carry.
 */
#include "core/log/BQLogger.h"

#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/anes/INetworkInfo.h"
#include "core/log/Milestones.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Text.h"

namespace brimble {

void BQLogger::init(
    std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider, std::shared_ptr<brim::IAirCapabilities> airCapabilities)
{
    _deviceIdProvider = std::move(deviceIdProvider);
    _airCapabilities = std::move(airCapabilities);
}

std::string_view BQLogger::_logLevelToCategory(int logLevel)
{
    switch (logLevel) {
    case 1:
        return LOG_CATEGORY_SERVER;
    case 3:
        return LOG_CATEGORY_WARN;
    case 4:
        return LOG_CATEGORY_ERROR;
    case 5:
        return LOG_CATEGORY_MILESTONE;
    default:
        // Level 0, level 2 and unknown levels all count as info.
        return LOG_CATEGORY_INFO;
    }
}

void BQLogger::log(const std::string& title, const std::string& additionalInfo, int logLevel)
{
    auto data = rt::Value::object({
        {"category", std::string(_logLevelToCategory(logLevel))},
        {"title", title},
        {"info", additionalInfo},
    });
    // Sent before the record moves, so a milestone's own event names the previous milestone and
    // the time since it. With the last one at 500 ms and this one at 1200 ms, the event carries
    // 700.
    std::uint32_t sentAt = _track(EVENT_NAME_LOG, data);
    // Once the game is ready, later milestone-level lines no longer move the record.
    if (logLevel == 5 && _lastMilestone != Milestones::GAME_READY) {
        _lastMilestone = title;
        _lastMilestoneTime = sentAt;
    }
}

void BQLogger::error(const ErrorReport& error)
{
    // The texts are cut by UTF-16 units to bound the size of the event.
    _track(EVENT_NAME_ERROR,
        rt::Value::object({
            {"errorID", error.errorID},
            {"name", rt::utf16Substring(error.name, 0, 500)},
            {"message", rt::utf16Substring(error.message, 0, 5000)},
            {"stack", rt::utf16Substring(error.stackTrace, 0, 500)},
        }));
}

// Returns the time stamped on the event, so log can record a milestone with exactly the time that
// was sent.
std::uint32_t BQLogger::_track(std::string_view eventName, rt::Value data)
{
    int elapsed = rt::getTimer();
    std::uint32_t now = elapsed > 0 ? static_cast<std::uint32_t>(elapsed) : 0;
    data.set("deviceModel", _airCapabilities ? rt::Value(_airCapabilities->getDeviceModel()) : rt::Value::null());
    data.set("os", rt::Capabilities::os());
    data.set("osVersion", _airCapabilities ? rt::Value(_airCapabilities->getOSVersion()) : rt::Value::null());
    std::optional<std::string> deviceId;
    if (_deviceIdProvider)
        deviceId = _deviceIdProvider->getID();
    // Without a provider or an ID the field is still present, as null; isWifi below is instead
    // left out when there is no game or network information.
    data.set("deviceId", deviceId ? rt::Value(*deviceId) : rt::Value::null());
    data.set("airVersion", rt::Capabilities::version());
    data.set("isPremium", GameConstants::isPremium);
    if (IGame* game = IGame::instance()) {
        if (brim::INetworkInfo* network = game->networkInfo())
            data.set("isWifi", network->isOnWifi() ? "true" : "false");
    }
    data.set("appTime", now);
    data.set("lastMilestone", _lastMilestone);
    // Subtracted as doubles, because an unsigned difference would wrap round if the record were
    // later than now.
    data.set("timeSinceLastMilestone", static_cast<double>(now) - static_cast<double>(_lastMilestoneTime));
    // Without a callback the event is dropped, but the time is still returned, so milestones
    // advance all the same.
    if (_trackEvent)
        _trackEvent(std::string(eventName), data);
    return now;
}

} // namespace brimble
