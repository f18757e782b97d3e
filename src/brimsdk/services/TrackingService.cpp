#include "brimsdk/services/TrackingService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

TrackingService& TrackingService::instance()
{
    return ServiceSingleton<TrackingService>::instance();
}

TrackingService::TrackingService()
{
    ServiceSingleton<TrackingService>::claim("TrackingService is a singleton");
}

void TrackingService::preInitConfig(
    const std::string& appId, const std::string& appEnvironment, const std::string& appVersion)
{
    _appId = appId;
    _appEnvironment = appEnvironment;
    _appVersion = appVersion;
}

TrackingService& TrackingService::sdkConfig(
    const std::string& appId, brimble::FuturePtr<rt::Value> configured, LoginService& loginService, Store& store)
{
    _appId = appId;
    _configured = std::move(configured);
    _loginService = &loginService;
    _store = &store;
    return *this;
}

void TrackingService::setBatchTimer(bool enabled, std::uint32_t delay)
{
    _batchTimerEnabled = enabled;
    _batchTimerDelay = delay;
}

void TrackingService::setSendBatchOnFocusOut(bool enabled)
{
    _sendBatchOnFocusOut = enabled;
}

void TrackingService::trackEvent(const std::string& name, const rt::Value& data, bool forceSend)
{
    _batch.push_back({name, data, forceSend});
}

void TrackingService::resetForTesting()
{
    ServiceSingleton<TrackingService>::reset();
}

} // namespace brim
