/*
 * Forwards analytics calls to the Flurry extension and keeps the session state and the count of
 * calls made. The tracker's public calls first leave a note in the class-wide recorder seam, then
 * act. Both init and startSession go through openSession, which does nothing until init has handed
 * over the keys. Closing an open session sets the count back to zero, so the event limit applies
 * per session.
 */
#include "platform/MobileFlurryTracker.h"

#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/Flurry.h"

namespace brimble {

native::RecorderSeam<std::string>& MobileFlurryTracker::recorderSeam()
{
    static native::RecorderSeam<std::string> seam;
    return seam;
}

namespace {

// Amazon devices run under the Android platform too, so the model text tells them apart: "Amazon"
// anywhere in it, in that exact case, selects the Amazon pair of keys.
const std::string& androidKey()
{
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    const bool premium = GameConstants::isPremium;
    if (AirCapabilities::instance().getDeviceModel().find("Amazon") != std::string::npos)
        return premium ? keys.FLURRY_PREMIUM_AMAZON_API_KEY : keys.FLURRY_AMAZON_API_KEY;
    return premium ? keys.FLURRY_PREMIUM_ANDROID_API_KEY : keys.FLURRY_ANDROID_API_KEY;
}

const std::string& iosKey()
{
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    return GameConstants::isPremium ? keys.FLURRY_PREMIUM_IOS_API_KEY : keys.FLURRY_IOS_API_KEY;
}

} // namespace

const std::string& MobileFlurryTracker::editionKey()
{
    return DeviceUtil::isAndroid() ? androidKey() : iosKey();
}

void MobileFlurryTracker::init()
{
    recorderSeam().record("init");
    Flurry& flurry = Flurry::getInstance();
    flurry.setLogEnabled(true);
    flurry.setIOSCrashReportingEnabled(true);
    // Both platforms' keys are handed over wherever the game runs; _apiKey keeps just the one that
    // applies here.
    flurry.setAndroidAPIKey(androidKey());
    flurry.setIOSAPIKey(iosKey());
    _apiKey = editionKey();
    // Must be set before openSession, which returns at once while it is false.
    _initialized = true;
    openSession();
}

void MobileFlurryTracker::startSession()
{
    recorderSeam().record("startSession");
    openSession();
}

void MobileFlurryTracker::openSession()
{
    // A second start while a session is open is ignored, so the extension sees one start per
    // session.
    if (!_initialized || _sessionStarted)
        return;
    Flurry::getInstance().startSession();
    _sessionStarted = true;
}

void MobileFlurryTracker::stopSession()
{
    recorderSeam().record("stopSession");
    // With no open session the count stays as it is, and the extension is not called.
    if (!_initialized || !_sessionStarted)
        return;
    _logEventCount = 0;
    Flurry::getInstance().stopSession();
    _sessionStarted = false;
}

void MobileFlurryTracker::logEvent(const std::string& type, const rt::Value& properties)
{
    // The joined text is built only while the seam is recording.
    if (recorderSeam().recording())
        recorderSeam().record("event:" + type);
    ++_logEventCount;
    Flurry& flurry = Flurry::getInstance();
    // The call is counted before the test: the 998th passes plainly, the 999th is preceded by the
    // warning. The warning itself is not counted.
    if (_logEventCount > 998)
        flurry.logEvent(TOO_MANY_EVENTS, rt::Value::newObject());
    flurry.logEvent(type, properties);
}

void MobileFlurryTracker::logError(const std::string& errorId, const std::string& message)
{
    recorderSeam().record("error:" + errorId);
    ++_logEventCount;
    Flurry& flurry = Flurry::getInstance();
    // The error is not a crash: the crash reporter stays out of it.
    flurry.setIOSCrashReportingEnabled(false);
    flurry.logError(errorId, message);
    flurry.setIOSCrashReportingEnabled(true);
}

void MobileFlurryTracker::startTimedEvent(const std::string& type)
{
    recorderSeam().record("startTimed:" + type);
    ++_logEventCount;
    Flurry::getInstance().startTimedEvent(type);
}

void MobileFlurryTracker::stopTimedEvent(const std::string& type)
{
    recorderSeam().record("stopTimed:" + type);
    Flurry::getInstance().stopTimedEvent(type);
}

void MobileFlurryTracker::setUserId(const std::string& userId)
{
    recorderSeam().record("userId");
    Flurry::getInstance().setUserId(userId);
}

void MobileFlurryTracker::setUserInfo(int age, const std::string& gender)
{
    recorderSeam().record("userInfo:" + std::to_string(age) + ":" + gender);
    // Only the exact text "female" selects the female constant; any other text, the empty one
    // included, selects the male one.
    Flurry::getInstance().setUserInfo(age, gender == "female" ? Flurry::FEMALE_GENDER : Flurry::MALE_GENDER);
}

} // namespace brimble
