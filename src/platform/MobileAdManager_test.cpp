/*
 * Drives the ad manager against a simulated ad network under a manually advanced clock. The
 * fixture records SDK calls, ad requests and log lines, and the script queue decides which loads
 * are filled. Tests move time in steps that stop just before and just after the 5 s retry and the
 * 3 s close, so they check when something happens as well as that it does. Device profile, stage
 * width and the SDK are shared state, which is why TearDown resets them.
 */
#include "platform/MobileAdManager.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/AirMoPub.h"
#include "platform/native/halves/AirMoPub.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/Stage.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace brimble {
namespace {

// Lets a test refuse the banner at the moment the manager asks, after the load has finished.
class BannerScreens : public testing::RecordingScreenManager {
public:
    bool shouldDisplayBanner() override { return allowBanner; }
    bool allowBanner {true};
};

class MobileAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collects the log lines for logged(), which compares whole lines, level and tag included.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::Capabilities::useProfile("iPhone5");
        game.screens = screens;
        native::SimulatedDevice::current().stage = stage;
        // The ad network fills each load, or not by the next scripted answers; a full-screen ad
        // closes 3 s after it is shown.
        native::MoPubSdk::shared().reset();
        sdkCalls = native::installRecorder(native::MoPubSdk::shared().recorderSeam());
        native::MoPubSdk::shared().setFillSource(
            [this](const native::AdRequest& request, native::MoPubSdk::Answer answer) {
                // Recorded before the script is consulted, so unfilled loads count in requests
                // too.
                requests.push_back(request);
                // An empty script means the load is filled. Otherwise each load uses up one entry:
                // {false, true} fails the first, fills the second and fills all later ones.
                bool fills = script.empty() || script.front();
                if (!script.empty())
                    script.pop_front();
                if (!fills)
                    return answer(std::nullopt);
                native::AdCreative creative;
                creative.id = "c";
                // The ad comes back at exactly the requested size, so the banner's width after
                // loading can be predicted.
                creative.width = request.width;
                creative.height = request.height;
                creative.clickUrl = "https://ads.localhost/";
                creative.closeAfterMs = 3000;
                answer(creative);
            });
    }
    void TearDown() override
    {
        native::MoPubInterstitialController::forgetAll();
        native::MoPubSdk::shared().reset();
        native::SimulatedDevice::reset();
        rt::NativeExtensionRegistry::clear();
        // A static value that the unit-selection test changes; left set, it would carry over into
        // the next test.
        UIUtils::stageWidth = 0;
        rt::testing::resetAll();
    }
    int count(const std::string& call) const
    {
        const auto calls = sdkCalls->entries();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    bool logged(const std::string& line) const
    {
        return std::find(printed.begin(), printed.end(), "[Info] - MobileAdManager - " + line) != printed.end();
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<BannerScreens> screens {std::make_shared<BannerScreens>()};
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 1136)};
    std::deque<bool> script;
    std::shared_ptr<native::TestRecorder<std::string>> sdkCalls;
    std::vector<native::AdRequest> requests;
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
    // The two Android rows differ by one pixel to pin down the 728-unit limit. The iOS rows depend
    // on the device type and not on the width.
    const Case cases[] = {{"iPhone5", 640, keys.MOPUB_IOS_PHONE_BANNER_ZONE_ID},
        {"iPadRetina", 1536, keys.MOPUB_IOS_TABLET_BANNER_ZONE_ID},
        {"Android", 1456, keys.MOPUB_ANDROID_TABLET_BANNER_ZONE_ID},
        {"Android", 1455, keys.MOPUB_ANDROID_PHONE_BANNER_ZONE_ID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.stageWidth));
        rt::DeviceProfile profile = *rt::Capabilities::findProfile(c.profile);
        // Makes the divisor 320 / 160 = 2, so 1456 becomes 728 units and 1455 becomes 727.5.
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
    // A profile on which the extension is not supported, so each call below returns before it
    // reaches the SDK.
    rt::Capabilities::useProfile("Desktop");
    MobileAdManager ads;
    ads.init();
    ads.showBanner();
    ads.cacheInterstitialIfNecessary();
    ads.setupUserInfo();
    EXPECT_FALSE(ads.isInterstitialPreCached());
    bool failed = false;
    ads.showInterstitial()->onError([&] { failed = true; });
    // Read without advancing the loop: the future has already failed when it is returned.
    EXPECT_TRUE(failed);
    EXPECT_TRUE(sdkCalls->entries().empty());
}

TEST_F(MobileAdManagerTest, FullScreenAdLoadsRetriesShowsAndCloses)
{
    MobileAdManager ads;
    ads.init();
    EXPECT_FALSE(ads.isInterstitialPreCached());
    // init chooses the unit ids but creates and requests nothing.
    EXPECT_TRUE(sdkCalls->entries().empty());
    // Two failures and then a fill, which makes the manager go through its retry twice.
    script = {false, false, true};
    ads.cacheInterstitialIfNecessary();
    // One millisecond is enough to deliver the scripted answer.
    loop.advance(1);
    EXPECT_TRUE(logged("Failed to load interstitial. Will retry in 5 seconds"));
    const std::string loads = "load interstitial " + ads.interstitialZoneId();
    // Brings the clock to 4991 ms, short of the 5 s delay, so there is still one load. The next 20
    // ms reach 5011 and the second load has gone out.
    loop.advance(4990);
    EXPECT_EQ(count(loads), 1);
    loop.advance(20);
    EXPECT_EQ(count(loads), 2);
    loop.advance(5010);
    EXPECT_EQ(count(loads), 3);
    EXPECT_TRUE(ads.isInterstitialPreCached());
    // Ready: nothing more is loaded.
    ads.cacheInterstitialIfNecessary();
    EXPECT_EQ(requests.size(), 3u);

    // Holding the old ad keeps its address in use, so the comparison at the end cannot be fooled
    // by a new ad placed at the same address.
    auto shown = ads.interstitial();
    bool closed = false;
    ads.showInterstitial()->onSuccess([&] { closed = true; });
    // The ad closes itself after 3000 ms: at 2990 the future is still pending, and 20 ms later it
    // has completed.
    loop.advance(2990);
    EXPECT_FALSE(closed);
    loop.advance(20);
    EXPECT_TRUE(closed);
    EXPECT_EQ(count("show interstitial " + ads.interstitialZoneId()), 1);
    EXPECT_FALSE(ads.isInterstitialPreCached());
    EXPECT_NE(ads.interstitial(), shown); // the closed one was let go
}

TEST_F(MobileAdManagerTest, NoFullScreenAdsForVipPremiumOrTheTest)
{
    // Pass 0 is a VIP user, pass 1 a premium build and pass 2 the named test, so each reason has
    // to block by itself.
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        native::MoPubSdk::shared().reset();
        game.vip = block == 0;
        // This is a static flag; the last pass sets it back to false.
        GameConstants::isPremium = block == 1;
        game.enabledTests
            = block == 2 ? std::vector<std::string> {"disableAdInterstitials"} : std::vector<std::string> {};
        MobileAdManager ads;
        ads.init();
        ads.cacheInterstitialIfNecessary();
        EXPECT_TRUE(sdkCalls->entries().empty());
    }
}

TEST_F(MobileAdManagerTest, BannerShownWhenLoadedAndAllowedAndKeywords)
{
    MobileAdManager ads;
    ads.init();
    // No banner load has started yet, so hiding must not cause one.
    ads.hideBanner();
    EXPECT_TRUE(sdkCalls->entries().empty());
    ads.showBanner();
    // The second call joins the load begun by the first. Both callbacks run when it completes,
    // hence two show calls.
    ads.showBanner();
    loop.advance(1);
    // setupUserInfo has not run yet, so the first request carries no keywords at all, not an empty
    // string.
    EXPECT_EQ(requests.at(0).keywords, std::nullopt);
    EXPECT_EQ(count("show banner " + ads.bannerZoneId()), 2);
    EXPECT_EQ(ads.banner()->width(), 640);
    // On the 1136-high stage this puts the banner's top 100 above the bottom edge.
    EXPECT_EQ(ads.banner()->y(), 1036);

    game.version = "3.12.1";
    game.user = std::make_shared<User>();
    ads.setupUserInfo();
    // The new user has no id and no genres, so neither "sid" nor "nbPlaylists" appears.
    EXPECT_EQ(ads.userData(), std::optional<std::string>("appVersion:3121,isPremium:false,natterly:0,flickory:0"));
    // The quiz app installed (either edition): "flickory" says so.
    for (const char* scheme : {MobileAppsUtil::FLICKORY_FREE_URL_SCHEME, MobileAppsUtil::FLICKORY_PREMIUM_URL_SCHEME}) {
        AirCapabilities::instance().scriptForTesting().openableURLs = {scheme};
        ads.setupUserInfo();
        EXPECT_EQ(ads.userData(), std::optional<std::string>("appVersion:3121,isPremium:false,natterly:0,flickory:1"))
            << scheme;
    }
    AirCapabilities::instance().scriptSeam().install(nullptr);
    ads.setupUserInfo();

    // Hiding replaces the banner; a failed load is retried with a new one 5 s later. The new
    // banner and the full-screen ad carry the keywords.
    script = {false, true};
    // The reload takes the false entry and the full-screen ad below takes the true one. By the
    // time of the banner's retry the script is empty, so that load is filled.
    ads.hideBanner();
    loop.advance(1);
    EXPECT_EQ(requests.back().keywords, ads.userData());
    ads.cacheInterstitialIfNecessary();
    loop.advance(1);
    EXPECT_EQ(requests.back().format, "interstitial");
    EXPECT_EQ(requests.back().keywords, ads.userData());
    // Refused from here on, so the retried banner loads but is not shown.
    screens->allowBanner = false;
    ads.showBanner();
    loop.advance(1);
    loop.advance(5010);
    // Three loads: the first, the one after hiding, and its retry. The show count stays at the two
    // from the start of the test.
    EXPECT_EQ(count("load banner " + ads.bannerZoneId()), 3);
    EXPECT_EQ(count("show banner " + ads.bannerZoneId()), 2);
}

} // namespace
} // namespace brimble
