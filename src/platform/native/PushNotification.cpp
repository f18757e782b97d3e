/*
 * Carries calls to the native notification extension and turns its statuses into events. The
 * single object makes its context in the constructor and listens to it there. The instance methods
 * that reach the device go through call(), which drops them off a device or without a context.
 * Answers come back through onStatus, which looks the code up in STATUSES, reads the level as
 * token, error text or JSON payload, and dispatches the event on the object itself.
 */
#include "platform/native/PushNotification.h"

#include "platform/native/PushNotificationEvent.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <string_view>

namespace brimble {

namespace {

// Both statics are made on the first access, so the reset hook is registered before any object can
// be in the slot.
std::unique_ptr<PushNotification>& instanceSlot()
{
    static std::unique_ptr<PushNotification> instance;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::PushNotification", &PushNotification::resetForTesting};
    return instance;
}

struct StatusKind {
    std::string_view code;
    std::string_view type;
    bool notification;
};

constexpr StatusKind STATUSES[] = {
    {"TOKEN_SUCCESS", PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT, false},
    {"TOKEN_FAIL", PushNotificationEvent::PERMISSION_REFUSED_EVENT, false},
    {"NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND", PushNotificationEvent::NOTIFICATION_RECEIVED_WHEN_IN_FOREGROUND_EVENT,
        true},
    {"APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION",
        PushNotificationEvent::APP_BROUGHT_TO_FOREGROUND_FROM_NOTIFICATION_EVENT, true},
    {"APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION",
        PushNotificationEvent::APP_STARTED_IN_BACKGROUND_FROM_NOTIFICATION_EVENT, true},
    {"APP_STARTING_FROM_NOTIFICATION", PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT, true},
};

} // namespace

PushNotification& PushNotification::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new PushNotification());
    return *slot;
}

// Either early return leaves _extCtx null: the object still exists and takes listeners, but its
// calls do nothing.
PushNotification::PushNotification()
{
    if (!isPushNotificationSupported())
        return;
    _extCtx = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_extCtx) {
        rt::trace("extCtx is null.");
        return;
    }
    native::listenToStatusWhileAlive(*_extCtx, _alive, this, &PushNotification::onStatus);
}

PushNotification::~PushNotification() = default;

void PushNotification::resetForTesting()
{
    auto& slot = instanceSlot();
    // The context is disposed while the object it reports to still exists; only then is the object
    // destroyed. An empty slot is left as it is.
    if (slot && slot->_extCtx)
        slot->_extCtx->dispose();
    slot.reset();
}

bool PushNotification::isPushNotificationSupported()
{
    return native::manufacturerIsDevice();
}

template<typename... Args> void PushNotification::call(const char* name, Args&&... args)
{
    if (!isPushNotificationSupported() || !_extCtx)
        return;
    _extCtx->call(name, std::forward<Args>(args)...);
}

void PushNotification::registerForPushNotification(const std::optional<std::string>& projectId)
{
    // A missing project id is sent as an explicit null, so the native function gets one argument
    // either way.
    call("registerPush", projectId ? rt::Value(*projectId) : rt::Value::null());
}

void PushNotification::setBadgeNumberValue(int value)
{
    call("setBadgeNb", value);
}

void PushNotification::sendLocalNotification(const std::string& message, std::int64_t timestamp,
    const std::string& title, int recurrenceType, int notificationId)
{
    const double at = static_cast<double>(timestamp);
    // The default id 0 is left out of the call rather than sent, so the native function gets four
    // arguments instead of five.
    if (notificationId == DEFAULT_LOCAL_NOTIFICATION_ID)
        call("sendLocalNotification", message, at, title, recurrenceType);
    else
        call("sendLocalNotification", message, at, title, recurrenceType, notificationId);
}

void PushNotification::cancelLocalNotification(int notificationId)
{
    if (notificationId == DEFAULT_LOCAL_NOTIFICATION_ID)
        call("cancelLocalNotification");
    else
        call("cancelLocalNotification", notificationId);
}

void PushNotification::setIsAppInForeground(bool value)
{
    call("setIsAppInForeground", value);
}

void PushNotification::addListenerForStarterNotifications(std::function<void(PushNotificationEvent&)> listener)
{
    if (!isPushNotificationSupported())
        return;
    // Each call adds one more listener and asks once more; earlier listeners stay, so they hear
    // the later answers too. An empty function is registered but skipped when the event comes.
    addEventListener(PushNotificationEvent::APP_STARTING_FROM_NOTIFICATION_EVENT,
        [listener = std::move(listener)](PushNotificationEvent& event) {
            if (listener)
                listener(event);
        });
    call("fetchStarterNotification");
}

void PushNotification::onStatus(rt::StatusEvent& status)
{
    if (!isPushNotificationSupported())
        return;
    // Log lines from the native half share the status channel; they are traced and raise no event.
    if (status.code() == "LOGGING") {
        rt::trace(status.toString() + " " + status.level());
        return;
    }
    const StatusKind* kind = nullptr;
    for (const StatusKind& k : STATUSES) {
        if (status.code() == k.code)
            kind = &k;
    }
    // A code outside the table is dropped without a trace.
    if (!kind)
        return;
    auto event = std::make_shared<PushNotificationEvent>(kind->type);
    const std::string& level = status.level();
    if (kind->type == PushNotificationEvent::PERMISSION_GIVEN_WITH_TOKEN_EVENT) {
        event->token = level;
    } else if (kind->type == PushNotificationEvent::PERMISSION_REFUSED_EVENT) {
        event->errorCode = "NativeCodeError";
        event->errorMessage = level;
    } else {
        // A payload that does not parse still raises its event, with parameters left at null, so
        // listeners learn of the notification either way.
        try {
            event->parameters = rt::JSON::parse(level);
        } catch (const rt::JSONError&) {
            rt::trace("[PushNotification Error] cannot parse the params string " + level);
        }
    }
    dispatchEvent(event);
}

} // namespace brimble
