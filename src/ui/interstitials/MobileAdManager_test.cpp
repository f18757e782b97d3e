/*
 * Drives the ad manager against a recording ad extension and a loop that moves only when a test
 * advances it, so retries and closes can be checked to within a few milliseconds. AirMoPub::script
 * lists the outcomes of coming loads in order, and AirMoPub::calls collects what was asked as
 * text. Both are static, as are the device profile, the stage width and the game constants, so the
 * fixture sets up or resets this shared state around the tests.
 */
#include "ui/interstitials/MobileAdManager.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "logic/User.h"
#include "platform/native/AirMoPub.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

// Lets a test refuse banners through allowBanner, to tell a banner that loaded from one that may
// be shown.
class BannerScreens : public testing::RecordingScreenManager {
public:
    bool shouldDisplayBanner() override { return allowBanner; }
    bool allowBanner {true};
};

class MobileAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The console sink holds this fixture, so TearDown resets the logger before printed is
        // destroyed.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        AirMoPub::resetForTesting();
        rt::Capabilities::useProfile("iPhone5");
        game.screens = screens;
    }
    void TearDown() override
    {
        AirMoPub::resetForTesting();
        GameConstants::resetToDefaults();
        UIUtils::stageWidth = 0;
        Logger::resetForTesting();
    }
    int count(const std::string& call) const
    {
        // The whole call text must match, ad unit id included, so a call for another unit is not
        // counted.
        return static_cast<int>(std::count(AirMoPub::calls.begin(), AirMoPub::calls.end(), call));
    }
    bool logged(const std::string& line) const
    {
        return std::find(printed.begin(), printed.end(), "[Info] - MobileAdManager - " + line) != printed.end();
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<BannerScreens> screens {std::make_shared<BannerScreens>()};
    std::vector<std::string> printed;
};

TEST_F(MobileAdManagerTest, AdUnitsByPlatformAndWidth)
{
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    struct Case {
        const char* profile;
        int stageWidth;
        std::string banner;
    };
    // The two Android rows sit on either side of the boundary: at 320 DPI a stage 1456 wide gets
    // the tablet banner and 1455 the phone one.
    const Case cases[] = {{"iPhone5", 640, keys.MOPUB_IOS_PHONE_BANNER_ZONE_ID},
        {"iPadRetina", 1536, keys.MOPUB_IOS_TABLET_BANNER_ZONE_ID},
        {"Android", 1456, keys.MOPUB_ANDROID_TABLET_BANNER_ZONE_ID},
        {"Android", 1455, keys.MOPUB_ANDROID_PHONE_BANNER_ZONE_ID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.stageWidth));
        rt::DeviceProfile profile = *rt::Capabilities::findProfile(c.profile);
        // The density is the same in all rows, so the profile and the stage width alone make the
        // difference. Both must be in place before init.
        profile.screenDPI = 320;
        rt::Capabilities::setProfile(profile);
        UIUtils::stageWidth = c.stageWidth;
        MobileAdManager ads;
        ads.init();
        EXPECT_EQ(ads.bannerZoneId(), c.banner);
    }
}

TEST_F(MobileAdManagerTest, WithoutTheExtensionNothingIsAsked)
{
    rt::Capabilities::useProfile("Desktop");
    MobileAdManager ads;
    ads.init();
    ads.showBanner();
    ads.cacheInterstitialIfNecessary();
    ads.setupUserInfo();
    EXPECT_FALSE(ads.isInterstitialPreCached());
    bool failed = false;
    // The failure is there without the loop being advanced, so a caller off the device is not left
    // waiting.
    ads.showInterstitial()->onError([&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(AirMoPub::calls.empty());
}

TEST_F(MobileAdManagerTest, FullScreenAdLoadsRetriesShowsAndCloses)
{
    MobileAdManager ads;
    ads.init();
    EXPECT_FALSE(ads.isInterstitialPreCached());
    EXPECT_TRUE(AirMoPub::calls.empty());
    // Two failures, then a success. It must be set before the first load is asked for, and init
    // alone asks for none.
    AirMoPub::script = {false, false, true};
    ads.cacheInterstitialIfNecessary();
    loop.advance(1);
    EXPECT_TRUE(logged("Failed to load interstitial. Will retry in 5 seconds"));
    // The retry is bracketed: 4991 ms after the start there is still one load, at 5011 there are
    // two. Another 5010 ms brings the third, which succeeds.
    loop.advance(4990);
    EXPECT_EQ(ads.interstitial()->loads, 1);
    loop.advance(20);
    EXPECT_EQ(ads.interstitial()->loads, 2);
    loop.advance(5010);
    EXPECT_EQ(ads.interstitial()->loads, 3);
    EXPECT_TRUE(ads.isInterstitialPreCached());
    // Ready: nothing more is loaded.
    ads.cacheInterstitialIfNecessary();
    EXPECT_EQ(ads.interstitial()->loads, 3);

    bool closed = false;
    ads.showInterstitial()->onSuccess([&] { closed = true; });
    // The shown ad ends between 2990 and 3010 ms. Its end resolves the promise, disposes of the ad
    // once and leaves nothing cached.
    loop.advance(2990);
    EXPECT_FALSE(closed);
    loop.advance(20);
    EXPECT_TRUE(closed);
    EXPECT_EQ(count("dispose interstitial " + ads.interstitialZoneId()), 1);
    EXPECT_FALSE(ads.isInterstitialPreCached());
}

TEST_F(MobileAdManagerTest, NoFullScreenAdsForVipPremiumOrTheTest)
{
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        AirMoPub::calls.clear();
        // Each pass sets one of the three blocks and clears the other two, so each is shown to be
        // enough by itself.
        game.vip = block == 0;
        GameConstants::isPremium = block == 1;
        game.enabledTests = block == 2 ? std::vector<std::string> {"disableAdInterstitials"} : std::vector<std::string> {};
        MobileAdManager ads;
        ads.init();
        ads.cacheInterstitialIfNecessary();
        EXPECT_TRUE(AirMoPub::calls.empty());
    }
}

TEST_F(MobileAdManagerTest, BannerShownWhenLoadedAndAllowedAndKeywords)
{
    MobileAdManager ads;
    ads.init();
    // Hiding before anything was shown must not reach the extension. Two requests made before the
    // load ends then give two shows but a single load.
    ads.hideBanner();
    EXPECT_TRUE(AirMoPub::calls.empty());
    ads.showBanner();
    ads.showBanner();
    EXPECT_EQ(ads.banner()->keywords, std::nullopt);
    loop.advance(1);
    EXPECT_EQ(count("show banner " + ads.bannerZoneId()), 2);
    EXPECT_EQ(ads.banner()->width, 320);

    game.version = "3.12.1";
    game.user = std::make_shared<User>();
    ads.setupUserInfo();
    // The dots are dropped from the version, so "3.12.1" becomes 3121. The same string must reach
    // the banner and the full-screen ad, both of which existed before the user's data was known.
    EXPECT_EQ(ads.userData(), std::optional<std::string>("appVersion:3121,isPremium:false,natterly:0,flickory:0"));
    EXPECT_EQ(ads.banner()->keywords, ads.userData());
    EXPECT_EQ(ads.interstitial()->keywords, ads.userData());

    // Hiding replaces the banner; a failed load is retried with a new one 5 s later.
    AirMoPub::script = {false, true};
    ads.hideBanner();
    screens->allowBanner = false;
    ads.showBanner();
    loop.advance(1);
    loop.advance(5010);
    // Three loads in all: the first banner, its replacement that fails, and the retry that
    // succeeds. The shows stay at two because the screens now refuse a banner.
    EXPECT_EQ(count("load banner " + ads.bannerZoneId()), 3);
    EXPECT_EQ(count("show banner " + ads.bannerZoneId()), 2);
}

} // namespace
} // namespace brimble
