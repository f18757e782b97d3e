#include "app/game/FrontendLog.h"

#include "app/game/GameControllers.h"
#include "async/FutureTimer.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/services/TrackingService.h"
#include "core/log/Logger.h"
#include "logic/controller/ABTestingController.h"
#include "runtime/values/Text.h"
#include "ui/generic/Subscriptions.h"

#include <string>

namespace brimble {

namespace {

// How long the callback stays installed after start: two hours.
constexpr double LOG_CALLBACK_LIFETIME_MS = 7200000;
// Texts sent with a line are cut to this many UTF-16 units.
constexpr double FRONTEND_LOG_MESSAGE_LIMIT = 5000;

} // namespace

FrontendLog::FrontendLog(const GameControllers& controllers)
    : _controllers(controllers)
{
}

FrontendLog::~FrontendLog()
{
    if (_installed)
        Logger::logCallback = nullptr;
}

void FrontendLog::install()
{
    std::weak_ptr<FrontendLog> self = weakSelf(this);
    Logger::logCallback = [self](const std::string& title, const std::string& additionalInfo, int level) {
        auto log = self.lock();
        if (!log)
            return;
        const auto& abTesting = log->_controllers.abTesting();
        bool enabled = brim::Brim::environment().value_or(std::string()) == brim::Brim::ENVIRONMENT_STAGE
            || (abTesting && abTesting->isTestEnabled("trackFrontendLogs"));
        if (!enabled)
            return;
        // The logger hands over its texts masked already: no secret reaches the event.
        std::string message = additionalInfo.empty()
            ? std::string()
            : rt::utf16Substring(additionalInfo, 0, FRONTEND_LOG_MESSAGE_LIMIT);
        brim::Brim::tracking().trackEvent(
            "Frontend Log", rt::Value::object({{"title", title}, {"message", message}, {"level", level}}), false);
    };
    _installed = true;
    FutureTimer::delay(LOG_CALLBACK_LIFETIME_MS)->onSuccess([self] {
        auto log = self.lock();
        if (!log)
            return;
        Logger::logCallback = nullptr;
        log->_installed = false;
    });
}

} // namespace brimble
