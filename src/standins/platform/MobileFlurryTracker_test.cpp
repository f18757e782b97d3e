/*
 * Checks that the tracker starts with the key matching the device profile and edition, and that it
 * records its calls in order while following the session state. Both tests install their own
 * service keys and reset the global configuration at the end.
 */
#include "platform/MobileFlurryTracker.h"

#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(MobileFlurryTrackerTest, StartsWithTheKeyOfTheEditionAndPlatform)
{
    rt::testing::ManualLoop loop;
    // Each key has a different value, so a wrong choice cannot match by chance.
    GameConfig::ServiceKeys keys;
    keys.FLURRY_IOS_API_KEY = "ios";
    keys.FLURRY_PREMIUM_IOS_API_KEY = "ios-premium";
    keys.FLURRY_ANDROID_API_KEY = "android";
    keys.FLURRY_PREMIUM_ANDROID_API_KEY = "android-premium";
    keys.FLURRY_AMAZON_API_KEY = "amazon";
    keys.FLURRY_PREMIUM_AMAZON_API_KEY = "amazon-premium";
    GameConfig::setServiceKeys(keys);
    struct Case {
        const char* profile;
        bool premium;
        const char* key;
    };
    // Covers each of the six keys once, pairing both editions with iOS, Android and Amazon
    // profiles.
    for (const Case& c : {Case {"iPhone5", false, "ios"}, Case {"iPadRetina", true, "ios-premium"},
             Case {"Android", false, "android"}, Case {"Android", true, "android-premium"},
             Case {"KindleFire", false, "amazon"}, Case {"KindleFire", true, "amazon-premium"}}) {
        // Profile and edition are set before init, because the key is chosen there and not looked
        // up again.
        rt::Capabilities::useProfile(c.profile);
        GameConstants::isPremium = c.premium;
        MobileFlurryTracker tracker;
        tracker.init();
        EXPECT_TRUE(tracker.startedWithKeyForTesting(c.key)) << c.profile << " premium " << c.premium;
        EXPECT_TRUE(tracker.sessionActive());
    }
    // The loop leaves the premium flag set from its last case, so it is put back for other tests.
    GameConstants::resetToDefaults();
    GameConfig::resetForTesting();
}

TEST(MobileFlurryTrackerTest, RecordsSessionsAndEvents)
{
    rt::testing::ManualLoop loop;
    GameConfig::ServiceKeys keys = GameConfig::defaultServiceKeys();
    keys.FLURRY_IOS_API_KEY = "SECRETKEY";
    GameConfig::setServiceKeys(keys);
    rt::Capabilities::useProfile("iPhone5");
    MobileFlurryTracker tracker;
    tracker.init();
    tracker.startSession();
    tracker.logEvent("Log Out", rt::Value::null());
    tracker.stopSession();
    EXPECT_FALSE(tracker.sessionActive());
    // init opens a session without a "startSession" entry of its own, so the single one here comes
    // from the explicit call.
    EXPECT_EQ(tracker.calls(), (std::vector<std::string> {"init", "startSession", "event:Log Out", "stopSession"}));
    GameConfig::resetForTesting();
}

} // namespace
} // namespace brimble
