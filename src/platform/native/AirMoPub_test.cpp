/*
 * Runs banners and full-screen ads against the simulated SDK, a simulated device and a hand-driven
 * loop, then once more against the local ad server. In the fixture a load takes its creative from
 * the front of a queue, and its events arrive only when the test runs the loop. The SDK, the
 * device and the extension registry are shared by the whole process, so each test that touches
 * them resets them. Expected frames are in pixels, while creatives are given in points.
 */
#include "platform/native/AirMoPub.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirMoPub.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Stage.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/Error.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <deque>

namespace brimble {
namespace {

using native::AdCreative;
using native::AdRequest;
using native::MoPubSdk;
using native::TestRecorder;

// Width and height are points, so 300 x 50 covers 600 x 100 pixels at scale 2. Refresh and expiry
// times keep their defaults unless the test sets them.
AdCreative creative(double width, double height, std::string link = "https://ads.localhost/landing")
{
    AdCreative c;
    c.id = "c1";
    c.width = width;
    c.height = height;
    c.clickUrl = std::move(link);
    return c;
}

class AirMoPubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::Capabilities::useProfile("iPhone4"); // 320 x 480 points at scale 2
        // The reset comes before the recorder goes in, because a reset takes an installed recorder
        // out.
        MoPubSdk::shared().reset();
        sdkCalls = installRecorder(MoPubSdk::shared().recorderSeam());
        // One entry of fills answers one request, front first. An empty queue answers like a
        // std::nullopt entry: no fill. The answer is given at once, inside the request, so a test
        // that sees no events before it runs the loop has shown that the SDK defers them itself.
        MoPubSdk::shared().setFillSource([this](const AdRequest& request, MoPubSdk::Answer answer) {
            requests.push_back(request);
            std::optional<AdCreative> next;
            if (!fills.empty()) {
                next = fills.front();
                fills.pop_front();
            }
            answer(next);
        });
        native::SimulatedDevice::reset();
        // Set after the reset, on the device that it leaves as current. The stage receives the
        // native views, and the opener notes links in place of opening them.
        native::SimulatedDevice::current().stage = stage;
        native::SimulatedDevice::current().opener = [this](const std::string& url) { opened.push_back(url); };
    }
    void TearDown() override
    {
        // The fill source and the opener capture this fixture, while the SDK and the device are
        // shared objects that outlive it, so the resets run here, with the fixture still whole.
        native::MoPubInterstitialController::forgetAll();
        AirMoPub::resetForTesting();
        MoPubSdk::shared().reset();
        native::SimulatedDevice::reset();
        rt::NativeExtensionRegistry::clear();
    }
    // The events an ad dispatched, by type, in order.
    template<typename Ad> void listen(const std::shared_ptr<Ad>& ad, std::vector<std::string>& into)
    {
        // The vector is captured by reference and has to stay alive as long as the ad can still
        // dispatch.
        for (auto type : {MoPubEvent::AD_LOADED, MoPubEvent::AD_LOADING_FAILED, MoPubEvent::AD_CLICKED,
                 MoPubEvent::AD_CLOSED, MoPubEvent::INTERSTITIAL_EXPIRED})
            ad->addEventListener(type, [&into](rt::Event& e) { into.push_back(e.type()); });
    }
    // Stage coordinates, in pixels. Begin and end fall on the same point, so this is a tap and not
    // a drag.
    void tap(double x, double y)
    {
        stage->touchBegin(x, y);
        stage->touchEnd(x, y);
    }

    // Time stands still until a test calls advance(), which makes the refresh and expiry checks
    // exact to the millisecond.
    rt::testing::ManualLoop loop;
    // 320 x 480 points at scale 2.
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    std::deque<std::optional<AdCreative>> fills;
    std::vector<AdRequest> requests;
    std::vector<std::string> opened;
    std::shared_ptr<TestRecorder<std::string>> sdkCalls;
};

// The simulated SDK keeps no record of its calls for a run without a test's recorder, and a
// recorder keeps the newest only: a banner refreshed every 30 s for a whole test does not grow it
// without end. A reset takes the recorder out.
TEST(MoPubSdkRecordTest, OnlyAnInstalledRecorderKeepsTheNewestCalls)
{
    MoPubSdk::shared().reset();
    // No recorder is in place yet, so this call must not turn up in the one installed next.
    MoPubSdk::shared().record("before");
    auto calls = installRecorder(MoPubSdk::shared().recorderSeam());
    EXPECT_TRUE(calls->entries().empty());
    // Records calls 0 to KEPT + 4, five more than fit, so calls 0 to 4 fall out and "call 5"
    // becomes the oldest one kept.
    for (std::size_t i = 0; i < TestRecorder<std::string>::KEPT + 5; ++i)
        MoPubSdk::shared().record("call " + std::to_string(i));
    const auto kept = calls->entries();
    ASSERT_EQ(kept.size(), TestRecorder<std::string>::KEPT);
    EXPECT_EQ(kept.front(), "call 5");
    EXPECT_EQ(kept.back(), "call " + std::to_string(TestRecorder<std::string>::KEPT + 4));
    MoPubSdk::shared().reset();
    // The test still holds the recorder but the SDK no longer does: the last entry stays what it
    // was before the reset.
    MoPubSdk::shared().record("after");
    EXPECT_EQ(calls->entries().back(), "call " + std::to_string(TestRecorder<std::string>::KEPT + 4));
}

TEST_F(AirMoPubTest, OffDeviceNothingIsMadeAndTheScaleIsOne)
{
    rt::Capabilities::useProfile("Desktop");
    EXPECT_FALSE(AirMoPub::isSupported());
    EXPECT_EQ(AirMoPub::createBanner("unit", MoPubBanner::BANNER_SIZE), nullptr);
    EXPECT_EQ(AirMoPub::createInterstitial("unit"), nullptr);
    EXPECT_EQ(AirMoPub::getAdScaleFactor(), 1);
    AirMoPub::setApplicationTracking("123");
    // An empty record shows that the tracking call stopped at the platform check and did not reach
    // the SDK.
    EXPECT_TRUE(sdkCalls->entries().empty());
    // Support is asked anew each time: the factor 1 given off device is not kept once the profile
    // changes.
    rt::Capabilities::useProfile("iPhone6Plus");
    EXPECT_EQ(AirMoPub::getAdScaleFactor(), 3);
}

TEST_F(AirMoPubTest, SizesAreInPixelsAtTheScreensScale)
{
    struct Case {
        int sizeId;
        int width, height;
    };
    // At scale 2 the four sizes are 320 x 50, 300 x 250, 728 x 90 and 160 x 600 points. Ids
    // outside 1 to 4, here 0, 5 and -1, get the frame of size 1.
    for (Case c : {Case {1, 640, 100}, Case {2, 600, 500}, Case {3, 1456, 180}, Case {4, 320, 1200}, Case {0, 640, 100},
             Case {5, 640, 100}, Case {-1, 640, 100}}) {
        SCOPED_TRACE(c.sizeId);
        auto banner = AirMoPub::createBanner("unit", c.sizeId);
        EXPECT_EQ(banner->width(), c.width);
        EXPECT_EQ(banner->height(), c.height);
        banner->setAdSize(MoPubBanner::BANNER_SIZE);
        EXPECT_EQ(banner->width(), 640);
        EXPECT_EQ(banner->height(), 100);
        EXPECT_EQ(banner->size(), MoPubBanner::BANNER_SIZE);
    }

    // 101 pixels are 50.5 points, and read back as 101.
    auto banner = AirMoPub::createBanner("unit", MoPubBanner::BANNER_SIZE);
    banner->setX(101);
    EXPECT_EQ(banner->x(), 101);
    banner->setY(-7);
    EXPECT_EQ(banner->y(), -7);

    // On the 320 x 480 point screen: centred at the bottom; a wider banner overflows both edges.
    banner->moveToDefaultPosition();
    // The banner is as wide as the screen, so x is 0, and y is 960 - 100 = 860.
    EXPECT_EQ(banner->x(), 0);
    EXPECT_EQ(banner->y(), 860);
    banner->setAdSize(MoPubBanner::LEADERBOARD_SIZE);
    banner->moveToDefaultPosition();
    // x is (640 - 1456) / 2 = -408 and y is 960 - 180 = 780.
    EXPECT_EQ(banner->x(), -408);
    EXPECT_EQ(banner->y(), 780);

    // At scale 3 a third of a point survives the round trip.
    rt::Capabilities::useProfile("iPhone6Plus");
    // 100 pixels are 33.33 points here; a getter that cut the product down would read 99.
    banner->setX(100);
    EXPECT_EQ(banner->x(), 100);
}

TEST_F(AirMoPubTest, ABannerLoadsShowsAtItsFrameAndATapOpensOnlyWebLinks)
{
    auto banner = AirMoPub::createBanner("unit-b", MoPubBanner::BANNER_SIZE);
    std::vector<std::string> events;
    listen(banner, events);
    banner->setKeywords(std::nullopt);
    banner->setAutorefresh(false);
    EXPECT_FALSE(banner->autorefresh());
    banner->setTesting(true);
    EXPECT_TRUE(banner->testing());
    // Three answers for three requests, in order: the first load, the failing second load, and the
    // refresh.
    fills = {
        creative(300, 50, "https://ads.localhost/landing?c=1"), std::nullopt, creative(320, 50, "javascript:alert(1)")};
    banner->load();
    EXPECT_TRUE(events.empty()); // never inside the call
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"adLoaded"}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].format, "banner");
    // The request carries points: 320, not the 640 pixels that width() reports.
    EXPECT_EQ(requests[0].width, 320);
    EXPECT_FALSE(requests[0].keywords.has_value());
    EXPECT_TRUE(requests[0].testing);

    // What the ad manager does on "adLoaded".
    EXPECT_EQ(banner->creativeWidth(), 600);
    // The 300 x 50 point creative gives 600 x 100 pixels. Centred on the 640 pixel stage that
    // leaves 20 at each side, hence the frame at (20, 860) below.
    banner->setWidth(banner->creativeWidth());
    banner->setHeight(banner->creativeHeight());
    banner->moveToDefaultPosition();
    banner->remove(); // not shown: nothing happens
    EXPECT_TRUE(stage->nativeOverlays().empty());
    banner->show();
    ASSERT_EQ(stage->nativeOverlays().size(), 1u);
    rt::Rectangle frame = stage->nativeOverlays()[0]->frame();
    EXPECT_EQ(frame, rt::Rectangle(20, 860, 600, 100));

    events.clear();
    // Inside the frame, which spans x 20 to 620 and y 860 to 960.
    tap(100, 900);
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"adClicked", "adClosed"}));
    EXPECT_EQ(opened, (std::vector<std::string> {"https://ads.localhost/landing?c=1"}));

    // Removed and shown again without a new load.
    banner->remove();
    EXPECT_TRUE(stage->nativeOverlays().empty());
    banner->show();
    EXPECT_EQ(stage->nativeOverlays().size(), 1u);

    // A failed load, then an ad whose link is a script: tapped, it opens nothing.
    events.clear();
    banner->load();
    loop.runUntilIdle();
    banner->refresh();
    loop.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> {"adLoadingFailed", "adLoaded"}));
    tap(100, 900);
    loop.runUntilIdle();
    // The list is not cleared after the first tap, so a size of 1 means that the second tap added
    // nothing.
    EXPECT_EQ(opened.size(), 1u);
    auto log = native::DeviceLog::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "MoPub: refused to open an ad link of scheme javascript"), log.end());
}

TEST_F(AirMoPubTest, AutorefreshAsksAgainOnTheFillsClock)
{
    auto banner = AirMoPub::createBanner("unit-r", MoPubBanner::BANNER_SIZE);
    std::vector<std::string> events;
    listen(banner, events);
    AdCreative quick = creative(320, 50);
    quick.refreshMs = 2000;
    fills = {quick, quick};
    banner->load();
    loop.runUntilIdle();
    // One millisecond short of the 2000 ms period, so only the first load has asked.
    loop.advance(1999);
    EXPECT_EQ(requests.size(), 1u);
    loop.advance(2);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string> {"adLoaded", "adLoaded"}));
    banner->setAutorefresh(false);
    // More than two periods go by without a request.
    loop.advance(5000);
    EXPECT_EQ(requests.size(), 2u);
    // Turned on again, as the ad manager does once the banner shows: the clock starts over.
    fills = {quick};
    banner->setAutorefresh(true);
    EXPECT_TRUE(banner->autorefresh());
    // A full period has to pass again: the 5000 ms spent switched off do not count towards it.
    loop.advance(1999);
    EXPECT_EQ(requests.size(), 2u);
    loop.advance(2);
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(AirMoPubTest, LevelsBecomeEventsOnTheAdThatOwnsTheContext)
{
    // A half that only keeps its contexts, so the test can send their statuses.
    std::vector<std::shared_ptr<rt::NativeContext>> contexts;
    rt::NativeExtension half;
    // Contexts are collected in the order of creation: 0 is the first banner, 1 the second, 2 the
    // full-screen ad.
    half.contextInitializer = [&](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        contexts.push_back(context);
        // Both init functions are needed because the factories call them before they hand out an
        // ad.
        table.emplace_back(
            "banner_init", [](rt::NativeContext&, const std::vector<rt::Value>&) { return rt::Value(); });
        table.emplace_back(
            "interstitial_init", [](rt::NativeContext&, const std::vector<rt::Value>&) { return rt::Value(); });
    };
    // Registered before the first create call, so newContext() finds the id taken and leaves the
    // real half out.
    rt::NativeExtensionRegistry::registerExtension(std::string(AirMoPub::EXTENSION_ID), half);
    auto first = AirMoPub::createBanner("a", 1);
    auto second = AirMoPub::createBanner("b", 1);
    auto full = AirMoPub::createInterstitial("c");
    ASSERT_EQ(contexts.size(), 3u);
    std::vector<std::string> one, two, three;
    listen(first, one);
    listen(second, two);
    listen(full, three);

    struct Case {
        std::size_t context;
        const char* level;
        const char* event; // empty: none
    };
    // Levels of the other kind of ad and unknown ones are among the cases, with an empty event:
    // they must dispatch nothing.
    const Case cases[] = {{0, "bannerLoaded", "adLoaded"}, {0, "bannerFailedToLoad", "adLoadingFailed"},
        {0, "bannerAdClicked", "adClicked"}, {0, "bannerAdClosed", "adClosed"}, {0, "bannerAdExpanded", "adClosed"},
        {0, "bannerAdCollapsed", "adClosed"}, {0, "interstitialLoaded", ""}, {0, "somethingElse", ""},
        {2, "interstitialLoaded", "adLoaded"}, {2, "interstitialFailedToLoad", "adLoadingFailed"},
        {2, "interstitialClicked", "adClicked"}, {2, "interstitialClosed", "adClosed"},
        {2, "interstitialExpired", "interstitialExpired"}, {2, "bannerLoaded", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        one.clear();
        two.clear();
        three.clear();
        // Statuses are queued, not delivered in the call, so the loop has to run before the lists
        // are read.
        contexts[c.context]->dispatchStatusEventAsync("", c.level);
        loop.runUntilIdle();
        auto& got = c.context == 0 ? one : three;
        EXPECT_EQ(got, c.event[0] ? std::vector<std::string> {c.event} : std::vector<std::string> {});
        // The second banner shares the extension id and the table with the first, yet stays
        // silent, as listeners belong to one context.
        EXPECT_TRUE(two.empty());
    }
    // The code is not what counts.
    contexts[1]->dispatchStatusEventAsync("bannerLoaded", "");
    loop.runUntilIdle();
    EXPECT_TRUE(two.empty());

    // Disposed, an ad hears nothing more.
    first->dispose();
    // The test still holds the native side, so it can send a status after the ad is gone. The list
    // was cleared in the last round of the loop above and must stay empty.
    contexts[0]->dispatchStatusEventAsync("", "bannerLoaded");
    loop.runUntilIdle();
    EXPECT_TRUE(one.empty());
}

TEST_F(AirMoPubTest, DisposingOneBannerLeavesTheOtherOnScreen)
{
    fills = {creative(320, 50), creative(320, 50)};
    auto first = AirMoPub::createBanner("a", 1);
    auto second = AirMoPub::createBanner("b", 1);
    first->load();
    second->load();
    loop.runUntilIdle();
    first->show();
    second->show();
    EXPECT_EQ(stage->nativeOverlays().size(), 2u);
    // Disposing takes the view off the stage without a remove() first.
    first->dispose();
    EXPECT_EQ(stage->nativeOverlays().size(), 1u);
    EXPECT_EQ(second->width(), 640);
    EXPECT_THROW(first->width(), rt::IllegalOperationError);
}

TEST_F(AirMoPubTest, AContextWithoutItsNativeObjectThrowsTheHalfsError)
{
    // These contexts are made directly, not through the factories, so the half has to be
    // registered by hand and no init call runs.
    native::AirMoPub::registerHalf();
    auto bare = rt::ExtensionContext::createExtensionContext(AirMoPub::EXTENSION_ID, "banner");
    MoPubBanner banner(bare, "unit", 1);
    try {
        (void)banner.x();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "Context does not have a Banner");
    }
    auto bareAd = rt::ExtensionContext::createExtensionContext(AirMoPub::EXTENSION_ID, "interstitial");
    MoPubInterstitial ad(bareAd, "unit");
    EXPECT_THROW(ad.load(), rt::Error);
    // The main context answers the scale.
    EXPECT_EQ(AirMoPub::getMoPubContext()->call("getAdScaleFactor").toNumber(), 2);
}

TEST_F(AirMoPubTest, AFullScreenAdIsReadyTillShownExpiredOrClosed)
{
    auto ad = AirMoPub::createInterstitial("unit-i");
    std::vector<std::string> events;
    listen(ad, events);
    ad->setKeywords(std::string("appVersion:3121"));

    // Not ready: nothing is shown, nothing dispatched, and the half answers false.
    ad->show();
    loop.runUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(stage->nativeOverlays().empty());
    // show() drops the half's answer, so a raw context is used to see the false.
    auto raw = rt::ExtensionContext::createExtensionContext(AirMoPub::EXTENSION_ID, "interstitial");
    raw->call("interstitial_init", "unit-other");
    EXPECT_EQ(raw->call("interstitial_showInterstitial"), rt::Value(false));

    AdCreative expiring = creative(320, 480, "https://ads.localhost/full");
    expiring.expiresInMs = 60000;
    // One creative to let expire and one to show.
    fills = {expiring, expiring};
    ad->load();
    loop.runUntilIdle();
    EXPECT_EQ(requests.at(0).format, "interstitial");
    EXPECT_EQ(requests.at(0).keywords, std::optional<std::string>("appVersion:3121"));
    EXPECT_TRUE(ad->isReady());
    // One millisecond past the expiry time.
    loop.advance(60001);
    EXPECT_FALSE(ad->isReady());
    EXPECT_EQ(events, (std::vector<std::string> {"adLoaded", "interstitialExpired"}));

    events.clear();
    ad->load();
    loop.runUntilIdle();
    ad->show();
    // Showing uses the ad up: another show needs another load.
    EXPECT_FALSE(ad->isReady());
    ASSERT_EQ(stage->nativeOverlays().size(), 1u);
    EXPECT_EQ(stage->nativeOverlays()[0]->frame(), rt::Rectangle(0, 0, 640, 960));
    // The tap opens the link and leaves the ad on screen until the close box is hit. The events
    // checked below hold no "adClicked" for it.
    tap(320, 480); // the ad itself: its link
    EXPECT_EQ(opened, (std::vector<std::string> {"https://ads.localhost/full"}));
    tap(630, 10); // the close box
    loop.runUntilIdle();
    EXPECT_TRUE(stage->nativeOverlays().empty());
    EXPECT_EQ(events, (std::vector<std::string> {"adLoaded", "adClosed"}));
    // Shown ads do not expire.
    loop.advance(60001);
    EXPECT_EQ(events.size(), 2u);
}

// Through the local ad server: its creatives, a scripted no fill and an answer that is no creative.
TEST(AirMoPubServerTest, AdsFillFromTheLocalAdServer)
{
    rt::testing::ManualLoop loop;
    auto& server = testing::DevServer::shared();
    server.clearScripts("sdk");
    rt::URLRequestDefaults::setCAFile(server.caFile());
    rt::Capabilities::useProfile("iPhone5");
    MoPubSdk::shared().reset();
    // Takes the place of the fixture's queue: requests now go to the local server.
    MoPubSdk::shared().setServer(server.url("sdk"));
    auto banner = AirMoPub::createBanner("unit-s", MoPubBanner::BANNER_SIZE);
    auto ad = AirMoPub::createInterstitial("unit-t");
    std::vector<std::string> events;
    for (auto type : {MoPubEvent::AD_LOADED, MoPubEvent::AD_LOADING_FAILED}) {
        banner->addEventListener(type, [&](rt::Event& e) { events.push_back("banner " + e.type()); });
        ad->addEventListener(type, [&](rt::Event& e) { events.push_back("ad " + e.type()); });
    }
    // The two scripted replies serve the first two loads. Each load is awaited before the next
    // starts, so a reply cannot go to another request.
    server.script(testing::ScriptedReply("sdk", "/ads/fill").withBody(R"({"noFill": true})"));
    server.script(testing::ScriptedReply("sdk", "/ads/fill").withBody(R"({"id": 7})"));
    banner->load();
    ASSERT_TRUE(loop->runUntil([&] { return events.size() == 1; }));
    banner->load();
    ASSERT_TRUE(loop->runUntil([&] { return events.size() == 2; }));
    // Both are under way together and may finish in either order, so the checks below search the
    // list and do not index it.
    banner->load();
    ad->load();
    ASSERT_TRUE(loop->runUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events[0], "banner adLoadingFailed");
    EXPECT_EQ(events[1], "banner adLoadingFailed");
    EXPECT_NE(std::find(events.begin(), events.end(), "banner adLoaded"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "ad adLoaded"), events.end());
    EXPECT_EQ(banner->creativeWidth(), 640);
    EXPECT_TRUE(ad->isReady());

    // The ads go first, while the SDK and the registry they were made with are still set up.
    // Without the fixture, the test does its own clean-up.
    banner.reset();
    ad.reset();
    native::MoPubInterstitialController::forgetAll();
    AirMoPub::resetForTesting();
    MoPubSdk::shared().reset();
    rt::URLRequestDefaults::setCAFile("");
    rt::NativeExtensionRegistry::clear();
}

} // namespace
} // namespace brimble
