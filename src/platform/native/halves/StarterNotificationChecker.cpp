#include "platform/native/halves/StarterNotificationChecker.h"

#include "runtime/testing/ResetList.h"

#include <mutex>

namespace brimble::native {

namespace {

struct LaunchRecord {
    std::mutex mutex;
    bool startedWithNotification {false};
    rt::Value payload {rt::Value::null()};
};

LaunchRecord& record()
{
    static LaunchRecord r;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::native::StarterNotificationChecker", &StarterNotificationChecker::resetForTesting};
    return r;
}

} // namespace

void StarterNotificationChecker::applicationDidFinishLaunching(const rt::Value& launchOptions)
{
    LaunchRecord& r = record();
    std::lock_guard lock(r.mutex);
    r.startedWithNotification
        = launchOptions.isObject() && launchOptions.hasOwn(LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY);
    r.payload
        = r.startedWithNotification ? launchOptions.get(LAUNCH_OPTIONS_REMOTE_NOTIFICATION_KEY) : rt::Value::null();
}

bool StarterNotificationChecker::applicationStartedWithNotification()
{
    LaunchRecord& r = record();
    std::lock_guard lock(r.mutex);
    return r.startedWithNotification;
}

rt::Value StarterNotificationChecker::getStarterNotification()
{
    LaunchRecord& r = record();
    std::lock_guard lock(r.mutex);
    return r.payload;
}

void StarterNotificationChecker::resetForTesting()
{
    applicationDidFinishLaunching(rt::Value::null());
}

} // namespace brimble::native
