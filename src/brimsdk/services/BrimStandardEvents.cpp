#include "brimsdk/services/BrimStandardEvents.h"

#include "brimsdk/services/TrackingService.h"
#include "runtime/values/Value.h"

namespace brim {

namespace {

rt::Value text(const std::optional<std::string>& s)
{
    return s ? rt::Value(*s) : rt::Value::null();
}

} // namespace

BrimStandardEvents::BrimStandardEvents(TrackingService& trackingService)
    : _trackingService(trackingService)
{
}

void BrimStandardEvents::loginAttempt(const std::string& loginMethod)
{
    _trackingService.trackEvent("loginAttempt",
        rt::Value::object(
            {{"installId", text(_trackingService.installId())}, {"loginMethod", rt::Value(loginMethod)}}));
}

void BrimStandardEvents::loginSuccess(const std::string& loginMethod, const std::string& userId)
{
    _trackingService.trackEvent("loginSuccess",
        rt::Value::object({{"installId", text(_trackingService.installId())}, {"loginMethod", rt::Value(loginMethod)},
            {"userId", rt::Value(userId)}}));
}

void BrimStandardEvents::loginError(const std::string& loginMethod, const std::optional<std::string>& loginErrorMessage)
{
    _trackingService.trackEvent("loginError",
        rt::Value::object({{"installId", text(_trackingService.installId())}, {"loginMethod", rt::Value(loginMethod)},
            {"loginErrorMessage", text(loginErrorMessage)}}));
}

} // namespace brim
