/*
 * Chooses the analytics key for the running edition and device, tracks whether a session is
 * active, and turns each tracker call into a short text entry. init fixes the key and opens the
 * session; startSession and stopSession then only switch the session flag.
 */
#include "platform/MobileFlurryTracker.h"

#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "app/util/DeviceUtil.h"
#include "platform/native/AirCapabilities.h"

namespace brimble {

const std::string& MobileFlurryTracker::editionKey()
{
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    const bool premium = GameConstants::isPremium;
    if (DeviceUtil::isAndroid()) {
        // Amazon devices are told apart by model name within the Android branch. An Android model
        // containing "Amazon" in the premium edition gets FLURRY_PREMIUM_AMAZON_API_KEY; without
        // that word it gets FLURRY_PREMIUM_ANDROID_API_KEY.
        if (AirCapabilities::instance().getDeviceModel().find("Amazon") != std::string::npos)
            return premium ? keys.FLURRY_PREMIUM_AMAZON_API_KEY : keys.FLURRY_AMAZON_API_KEY;
        return premium ? keys.FLURRY_PREMIUM_ANDROID_API_KEY : keys.FLURRY_ANDROID_API_KEY;
    }
    return premium ? keys.FLURRY_PREMIUM_IOS_API_KEY : keys.FLURRY_IOS_API_KEY;
}

void MobileFlurryTracker::init()
{
    _calls.emplace_back("init");
    // Takes a copy, so service keys or an edition changed later do not affect a tracker already
    // started.
    _apiKey = editionKey();
    _started = true;
    _sessionActive = true;
}

void MobileFlurryTracker::startSession()
{
    _calls.emplace_back("startSession");
    _sessionActive = true;
}

void MobileFlurryTracker::stopSession()
{
    _calls.emplace_back("stopSession");
    _sessionActive = false;
}

void MobileFlurryTracker::logEvent(const std::string& type, const rt::Value&)
{
    // Only the type is kept; the properties are dropped.
    _calls.push_back("event:" + type);
}

void MobileFlurryTracker::logError(const std::string& errorId, const std::string&)
{
    _calls.push_back("error:" + errorId);
}

void MobileFlurryTracker::startTimedEvent(const std::string& type)
{
    _calls.push_back("startTimed:" + type);
}

void MobileFlurryTracker::stopTimedEvent(const std::string& type)
{
    _calls.push_back("stopTimed:" + type);
}

void MobileFlurryTracker::setUserId(const std::string&)
{
    // The entry shows that an id was set, without the id itself.
    _calls.emplace_back("userId");
}

void MobileFlurryTracker::setUserInfo(int age, const std::string& gender)
{
    _calls.push_back("userInfo:" + std::to_string(age) + ":" + gender);
}

} // namespace brimble
