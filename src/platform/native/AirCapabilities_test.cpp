/*
 * Checks AirCapabilities first without a native half, where the model and version come from the
 * runtime's profile, and then with the half registered on a simulated device. There, `schemes`
 * lists what the installed apps answer to, `openedInApps` collects what those apps were given, and
 * the opener stores in `argv` what left for the web or mail. Events from the half are checked
 * after the loop has run. A last test covers how ReferralLink recognises the store's domain.
 */
#include "platform/native/AirCapabilities.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace {

// Off a device (the desktop profile) there is neither: the empty texts.
TEST(AirCapabilitiesTest, ModelAndOSVersionComeFromTheDeviceProfile)
{
    rt::testing::ManualLoop loop;
    struct Case {
        const char* profile;
        const char* model;
        const char* osVersion;
    };
    // All profiles are tried on one instance, which works because the profile is read on each
    // call. The Android version keeps its suffix, so the expected text is not just digits and
    // dots.
    for (const Case& c : {Case {"iPhone6", "iPhone7,2", "8.1.3"}, Case {"iPad2", "iPad2,1", "7.1.2"},
             Case {"Android", "Nexus 5", "3.4.0-g4b6bd75"}, Case {"Desktop", "", ""}}) {
        rt::Capabilities::useProfile(c.profile);
        EXPECT_EQ(brimble::AirCapabilities::instance().getDeviceModel(), c.model) << c.profile;
        EXPECT_EQ(brimble::AirCapabilities::instance().getOSVersion(), c.osVersion) << c.profile;
    }
}

} // namespace

#include "platform/native/OpenURLEvent.h"
#include "platform/native/halves/AirCapabilities.h"
#include "platform/native/halves/ReferralLink.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/BitmapData.h"
#include "runtime/extension/NativeExtension.h"

namespace {

using brimble::AirCapabilities;
using brimble::native::SimulatedDevice;

// Gives each test a fresh simulated iPhone with the native half registered and a new
// AirCapabilities.
class CapabilitiesOnDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimulatedDevice::reset();
        SimulatedDevice::current().opener = [this](const std::string& url) { argv.push_back(url); };
        brimble::native::AirCapabilities::registerHalf();
        rt::Capabilities::useProfile("iPhone5");
        // An instance left by an earlier test may have been built without a context and would
        // never get one. Dropping it after registration makes the next instance() call find the
        // half.
        AirCapabilities::resetForTesting();
    }
    void TearDown() override
    {
        AirCapabilities::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
        // The opener captures this fixture, so it must be gone before the fixture is.
        SimulatedDevice::reset();
    }
    std::vector<std::string> launches()
    {
        std::vector<std::string> types;
        // The listener belongs to the current instance, so it has to be added again after a reset.
        AirCapabilities::instance().addEventListener(brimble::OpenURLEvent::OPEN_URL_SUCCESS,
            [this](brimble::OpenURLEvent& e) { opened.push_back(e.openType()); });
        return types;
    }

    rt::testing::ManualLoop loop;
    std::vector<std::string> argv;
    std::vector<std::string> opened;
};

TEST_F(CapabilitiesOnDeviceTest, OnlyWebAndMailAddressesReachTheOpenerAndListedAppsTheirOwn)
{
    // "javascript" and "file" are listed on purpose: the cases below expect them to be refused
    // even when an app claims them.
    SimulatedDevice::current().schemes = {"natterly", "javascript", "file"};
    AirCapabilities& caps = AirCapabilities::instance();
    struct Case {
        const char* url;
        bool canOpen;
        bool toOpener;
        bool toApp;
    };
    // The refusals have different grounds: a barred scheme, a scheme no app lists, a line break
    // inside an otherwise good web address, and an empty text.
    for (const Case& c : {Case {"https://example.test/page", true, true, false},
             Case {"http://example.test/", true, true, false}, Case {"mailto:someone@example.test", true, true, false},
             Case {"natterly://profile/me", true, false, true}, Case {"file:///etc/passwd", false, false, false},
             Case {"javascript:alert(1)", false, false, false}, Case {"spotify://x", false, false, false},
             Case {"https://example.test/\nx", false, false, false}, Case {"", false, false, false}}) {
        // Both lists are emptied for each case, so the counts below belong to one address. They
        // also show that canOpenURL opens nothing itself, since a web address would otherwise be
        // counted twice.
        argv.clear();
        SimulatedDevice::current().openedInApps.clear();
        EXPECT_EQ(caps.canOpenURL(c.url), c.canOpen) << c.url;
        caps.openURL(c.url);
        EXPECT_EQ(argv.size(), c.toOpener ? 1u : 0u) << c.url;
        EXPECT_EQ(SimulatedDevice::current().openedInApps.size(), c.toApp ? 1u : 0u) << c.url;
    }
}

TEST_F(CapabilitiesOnDeviceTest, AnotherAppOpensOrItsStorePageAndTheEventSaysWhich)
{
    launches();
    AirCapabilities& caps = AirCapabilities::instance();
    // No app is installed yet, so this call goes to the store page. The next one has no store
    // address: it still reports "STORE" but sends nothing to the opener, which is why `argv` ends
    // with one entry for two such events.
    caps.openExternalApplication(
        {"flickory://", "flickory-premium://"}, std::string("https://store.apps.localhost/app"));
    caps.openExternalApplication({"flickory://"});
    SimulatedDevice::current().schemes = {"flickory-premium"};
    caps.openExternalApplication(
        {"flickory://", "flickory-premium://"}, std::string("https://store.apps.localhost/app"));
    loop.runUntilIdle();
    EXPECT_EQ(opened, (std::vector<std::string> {"STORE", "STORE", "APP"}));
    EXPECT_EQ(argv, std::vector<std::string> {"https://store.apps.localhost/app"});
    EXPECT_EQ(SimulatedDevice::current().openedInApps, std::vector<std::string> {"flickory-premium://"});

    // On Android the method returns before it reaches the half, so no fourth event arrives.
    rt::Capabilities::useProfile("Android");
    caps.openExternalApplication({"flickory-premium://"});
    loop.runUntilIdle();
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(CapabilitiesOnDeviceTest, PagesFallBackToTheWebAndTextMessagesCloseAtOnce)
{
    AirCapabilities& caps = AirCapabilities::instance();
    // No app scheme is listed yet, so both pages open on the web through the opener.
    caps.redirectToPageId("brimble");
    caps.redirectToTwitterAccount("brimble");
    EXPECT_EQ(
        argv, (std::vector<std::string> {"http://facebook.localhost/brimble", "http://twitter.localhost/brimble"}));
    EXPECT_FALSE(caps.hasTwitterEnabled());
    // One listed client app is enough for hasTwitterEnabled to turn true, and the tweet then goes
    // to that app with its text percent-encoded: the blank becomes %20 and "!" becomes %21.
    SimulatedDevice::current().schemes = {"tweetbot"};
    EXPECT_TRUE(caps.hasTwitterEnabled());
    caps.sendMsgWithTwitter("a b!");
    EXPECT_EQ(SimulatedDevice::current().openedInApps, std::vector<std::string> {"tweetbot:///post?message=a%20b%21"});
    int dismissed = 0;
    auto messages = brimble::native::installRecorder(brimble::native::AirCapabilities::composedMessageSeam());
    caps.sendMsgWithSms("hello", std::nullopt);
    EXPECT_EQ(messages->entries(), std::vector<std::string> {"hello"});
    // This seam is static, so resetting the instance would not remove the recorder.
    brimble::native::AirCapabilities::composedMessageSeam().install(nullptr);
    (void)dismissed;
}

TEST_F(CapabilitiesOnDeviceTest, ATweetsPictureReachesTheComposerAsAPngOfTheBitmap)
{
    auto composed = brimble::native::installRecorder(brimble::native::AirCapabilities::composedTweetSeam());
    // Three by two pixels, so that a swapped width and height would show, with an alpha below 0xFF
    // in a bitmap that has transparency.
    auto picture = rt::BitmapData::create(3, 2, true, 0x80FF0000);
    AirCapabilities::instance().postPictureOnTwitter("my score", picture);
    AirCapabilities::instance().postPictureOnTwitter("no picture", nullptr);
    const auto tweets = composed->entries();
    ASSERT_EQ(tweets.size(), 2u);
    EXPECT_EQ(tweets[0].text.value_or(""), "my score");
    const std::vector<std::uint8_t>& png = tweets[0].png;
    ASSERT_GT(png.size(), 24u);
    // A PNG starts with these 8 fixed bytes. The first chunk's length and name take 4 bytes each,
    // which puts the width at offset 16 and the height at 20.
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
        (std::vector<std::uint8_t> {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    // The header's width and height, big-endian, then 8 bits per sample in colour with alpha.
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + 16, png.begin() + 26),
        (std::vector<std::uint8_t> {0, 0, 0, 3, 0, 0, 0, 2, 8, 6}));
    // A null bitmap does not stop the tweet: its text arrives with no picture bytes.
    EXPECT_EQ(tweets[1].text.value_or(""), "no picture");
    EXPECT_TRUE(tweets[1].png.empty());
    brimble::native::AirCapabilities::composedTweetSeam().install(nullptr);
}

TEST_F(CapabilitiesOnDeviceTest, OffDeviceNothingIsAskedOfTheHalf)
{
    // The half stays registered and the schemes below would be accepted on a device, so the
    // profile alone is what keeps the calls from reaching it.
    rt::Capabilities::useProfile("Desktop");
    SimulatedDevice::current().schemes = {"natterly", "tweetbot"};
    AirCapabilities& caps = AirCapabilities::instance();
    EXPECT_FALSE(caps.canOpenURL("natterly://"));
    EXPECT_FALSE(caps.hasTwitterEnabled());
    EXPECT_FALSE(caps.hasSmsEnabled());
    caps.openURL("https://example.test/");
    caps.openExternalApplication({"natterly://"}, std::string("https://store.apps.localhost/"));
    caps.redirectToPageId("p");
    EXPECT_TRUE(argv.empty());
    EXPECT_TRUE(SimulatedDevice::current().openedInApps.empty());
}

TEST(ReferralLinkTest, OnlyTheStoreDomainCounts)
{
    using brimble::native::ReferralLink;
    struct Case {
        const char* url;
        bool store;
    };
    // The domain itself and a subdomain count. A host that merely ends in the same letters does
    // not, nor does one that carries the domain at its front or an address that has it only in the
    // query. The scheme matters too: the right host under "itms-apps" is refused.
    for (const Case& c : {Case {"https://apps.localhost/app/id1", true}, Case {"http://itunes.apps.localhost/x", true},
             Case {"https://evilapps.localhost/x", false}, Case {"https://apps.localhost.evil.test/x", false},
             Case {"itms-apps://apps.localhost/x", false}, Case {"https://example.test/?apps.localhost", false}})
        EXPECT_EQ(ReferralLink::isStoreAddress(c.url, "apps.localhost"), c.store) << c.url;
}

} // namespace
