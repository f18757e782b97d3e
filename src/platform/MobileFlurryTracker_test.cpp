/*
 * Checks the tracker at two levels: the notes in its own recorder seam, and the calls that arrive
 * at the native Flurry half. The first tests cover key selection and the order of the notes. The
 * fixture then starts a tracker against the registered half to check the event limit, error
 * logging and user details. The last test leaves init out to show that the session calls stay
 * silent without it. Profiles, keys and registrations are shared between tests, so each test or
 * its fixture puts back what it changed.
 */
#include "platform/MobileFlurryTracker.h"

#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "platform/native/Flurry.h"
#include "platform/native/halves/AirFlurry.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Six distinct keys make a mix-up of edition or platform visible: premium on KindleFire must give
// "amazon-premium", not "android-premium".
TEST(MobileFlurryTrackerTest, StartsWithTheKeyOfTheEditionAndPlatform)
{
    rt::testing::ManualLoop loop;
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
    for (const Case& c : {Case {"iPhone5", false, "ios"}, Case {"iPadRetina", true, "ios-premium"},
             Case {"Android", false, "android"}, Case {"Android", true, "android-premium"},
             Case {"KindleFire", false, "amazon"}, Case {"KindleFire", true, "amazon-premium"}}) {
        // Profile and edition must be set before init, which reads both to choose the key.
        rt::Capabilities::useProfile(c.profile);
        GameConstants::isPremium = c.premium;
        MobileFlurryTracker tracker;
        tracker.init();
        EXPECT_TRUE(tracker.startedWithKeyForTesting(c.key)) << c.profile << " premium " << c.premium;
        EXPECT_TRUE(tracker.sessionActive());
    }
    rt::testing::resetAll();
}

TEST(MobileFlurryTrackerTest, RecordsSessionsAndEvents)
{
    rt::testing::ManualLoop loop;
    GameConfig::ServiceKeys keys = GameConfig::defaultServiceKeys();
    keys.FLURRY_IOS_API_KEY = "SECRETKEY";
    GameConfig::setServiceKeys(keys);
    rt::Capabilities::useProfile("iPhone5");
    // The seam belongs to the class, so the recorder can be in place before the tracker exists and
    // catches its init.
    auto calls = native::installRecorder(MobileFlurryTracker::recorderSeam());
    MobileFlurryTracker tracker;
    tracker.init();
    tracker.startSession();
    tracker.logEvent("Log Out", rt::Value::null());
    tracker.stopSession();
    EXPECT_FALSE(tracker.sessionActive());
    // init opens the session through openSession, not startSession, so the single "startSession"
    // note comes from the explicit call. That call is noted although the session is already open.
    EXPECT_EQ(calls->entries(), (std::vector<std::string> {"init", "startSession", "event:Log Out", "stopSession"}));
    // The seam outlives this test; a recorder left in it would go on collecting other trackers'
    // calls.
    MobileFlurryTracker::recorderSeam().install(nullptr);
    GameConfig::resetForTesting();
}

} // namespace
} // namespace brimble

namespace brimble {
namespace {

// Fixture with a tracker already started on an iPhone profile. The half is registered before init,
// so that the tracker's calls reach it.
class TrackerSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::Capabilities::useProfile("iPhone5");
        freshRecorder();
        native::AirFlurry::registerHalf();
        tracker.init();
    }
    void TearDown() override
    {
        Flurry::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }
    // The SDK forgets its calls, and a new recorder keeps those from now on.
    void freshRecorder()
    {
        native::AirFlurry::sharedInstance().reset();
        recorder = native::installRecorder(native::AirFlurry::sharedInstance().recorderSeam());
    }
    // Keeps only plain events, in order of arrival; timed events, errors and settings are recorded
    // under other kinds.
    std::vector<std::string> events()
    {
        std::vector<std::string> names;
        for (const auto& r : recorder->entries())
            if (r.kind == "event")
                names.push_back(r.name);
        return names;
    }

    // Declared first, so the loop is built before the recorder and the tracker and destroyed after
    // them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<native::TestRecorder<native::AirFlurry::Record>> recorder;
    MobileFlurryTracker tracker;
};

TEST_F(TrackerSessionTest, TheWarningComesFromThe999thCountedCallUntilTheSessionCloses)
{
    // 997 timed starts bring the count to 997. The stop below adds nothing, so the next event is
    // the 998th counted call and still goes out without a warning.
    for (int i = 0; i < 997; ++i)
        tracker.startTimedEvent("T");
    tracker.stopTimedEvent("T"); // not counted
    tracker.logEvent("998th", rt::Value::null());
    EXPECT_EQ(events(), std::vector<std::string> {"998th"});
    tracker.logEvent("999th", rt::Value::null());
    tracker.logEvent("1000th", rt::Value::null());
    EXPECT_EQ(events(),
        (std::vector<std::string> {
            "998th", MobileFlurryTracker::TOO_MANY_EVENTS, "999th", MobileFlurryTracker::TOO_MANY_EVENTS, "1000th"}));
    // The first stop closes the session and clears the count; the second finds no open session and
    // returns early.
    tracker.stopSession();
    tracker.stopSession();
    tracker.startSession();
    // Drops the earlier events from the record, so that the check below sees only what the new
    // session sends.
    freshRecorder();
    tracker.logEvent("fresh", rt::Value::null());
    EXPECT_EQ(events(), std::vector<std::string> {"fresh"});
    EXPECT_EQ(tracker.logEventCount(), 1);
}

TEST_F(TrackerSessionTest, ErrorsPauseCrashReportingAndGendersMapToTwoLetters)
{
    freshRecorder();
    tracker.logError("id", "message");
    tracker.setUserInfo(30, "female");
    // One setUserInfo call arrives as two records, age and then gender; the empty gender arrives
    // as "m".
    tracker.setUserInfo(30, "");
    std::vector<std::string> seen;
    for (const auto& r : recorder->entries())
        seen.push_back(r.kind + ":" + r.name);
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "crashReporting:false", "error:id", "crashReporting:true", "age:30", "gender:f", "age:30", "gender:m"}));
}

// Without init both session calls return before they touch the extension, so the half's record
// stays empty although the half is registered.
TEST(MobileFlurryTrackerGateTest, NothingOpensBeforeInit)
{
    rt::testing::ManualLoop loop;
    rt::Capabilities::useProfile("iPhone5");
    native::AirFlurry::sharedInstance().reset();
    auto recorder = native::installRecorder(native::AirFlurry::sharedInstance().recorderSeam());
    native::AirFlurry::registerHalf();
    MobileFlurryTracker tracker;
    tracker.startSession();
    tracker.stopSession();
    EXPECT_FALSE(tracker.sessionActive());
    EXPECT_TRUE(recorder->entries().empty());
    Flurry::resetForTesting();
    rt::NativeExtensionRegistry::clear();
    rt::Capabilities::useProfile("Desktop");
}

} // namespace
} // namespace brimble
