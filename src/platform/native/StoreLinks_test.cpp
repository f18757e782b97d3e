/*
 * Tests the Spotify and Amazon MP3 link classes against a simulated device and a captured
 * navigation handler. The fixture registers both native halves and collects what leaves the
 * program in two lists, one for the device's opener and one for page navigations. Tests pick a
 * platform by profile, call the singletons and compare what was recorded. Profile, registry and
 * singletons are global, so teardown puts them back.
 */
#include "platform/native/AirAmazonMP3.h"
#include "platform/native/AirSpotify.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirAmazonMP3.h"
#include "platform/native/halves/AirSpotify.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class StoreLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        native::SimulatedDevice::reset();
        native::SimulatedDevice::current().opener = [this](const std::string& url) { argv.push_back(url); };
        native::AirSpotify::registerHalf();
        native::AirAmazonMP3::registerHalf();
        // This handler and the opener capture the fixture, so neither may stay in use once the
        // fixture is gone; teardown sets the handler to null for that reason.
        rt::setNavigationHandler([this](const rt::URLRequest& r, const std::string&) { navigated.push_back(r.url()); });
    }
    void TearDown() override
    {
        rt::testing::resetAll();
        native::SimulatedDevice::reset();
        rt::setNavigationHandler(nullptr);
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }

    rt::testing::ManualLoop loop;
    std::vector<std::string> argv;
    std::vector<std::string> navigated;
};

TEST_F(StoreLinksTest, SpotifyOpensOnlyPlainTrackReferencesWhenItsSchemeIsListed)
{
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_FALSE(AirSpotify::getInstance().isSpotifyInstalled());
    // The same singleton changes its answer once the scheme is listed, so the check may not be
    // cached from the first call.
    native::SimulatedDevice::current().schemes = {"spotify"};
    EXPECT_TRUE(AirSpotify::getInstance().isSpotifyInstalled());
    struct Case {
        const char* reference;
        bool opens;
    };
    for (const Case& c : {Case {"spotify:track:4uLU6hMCjMI75M1A2tKUQC", true}, Case {"a.b_c-d", true}, Case {"", false},
             Case {"x/../../etc", false}, Case {"x?y=1", false}, Case {"x y", false}, Case {"x\n", false}}) {
        auto& opened = native::SimulatedDevice::current().openedInApps;
        // Emptied for each case, so the count is 0 or 1 for that reference alone.
        opened.clear();
        AirSpotify::getInstance().openOnSpotify(c.reference);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.reference;
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], std::string("spotify://") + c.reference);
        }
    }
    // The openings went to the device's app list, and none came through the opener.
    EXPECT_TRUE(argv.empty());
}

TEST_F(StoreLinksTest, TheSpotifyHalfLogsItsFinalizer)
{
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_FALSE(AirSpotify::getInstance().isSpotifyInstalled());
    // The singleton opened by the call above is dropped before the extension is unregistered, and
    // the log is cleared so that earlier lines cannot be mistaken for the finalizer's.
    AirSpotify::resetForTesting();
    native::DeviceLog::clear();
    rt::NativeExtensionRegistry::unregisterExtension(AirSpotify::EXTENSION_ID);
    const auto& lines = native::DeviceLog::lines();
    // Stops the test here if there are too few lines, since stepping back two from the end would
    // otherwise leave the vector.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
        (std::vector<std::string> {"Entering AirSpotifyExtFinalizer()", "Exiting AirSpotifyExtFinalizer()"}));
}

TEST_F(StoreLinksTest, SpotifyMakesNoCallOffDevice)
{
    // The scheme is listed, so the desktop profile is what makes the answer false.
    native::SimulatedDevice::current().schemes = {"spotify"};
    rt::Capabilities::useProfile("Desktop");
    EXPECT_FALSE(AirSpotify::getInstance().isSpotifyInstalled());
    AirSpotify::getInstance().openOnSpotify("track");
    EXPECT_TRUE(native::SimulatedDevice::current().openedInApps.empty());
}

TEST_F(StoreLinksTest, TheStoreIsAndroidOnlyAndOpensItsWebPages)
{
    rt::Capabilities::useProfile("iPhone5");
    AirAmazonMP3::getInstance().showTrackDetails("B00TRACK01");
    EXPECT_TRUE(navigated.empty());

    rt::Capabilities::useProfile("Android");
    // Drops the instance obtained under the iPhone profile, so the next one is made under Android.
    AirAmazonMP3::resetForTesting();
    AirAmazonMP3& store = AirAmazonMP3::getInstance();
    EXPECT_FALSE(store.hasAmazonMP3App());
    // Separators are stripped and the album id is cut to ten characters: B0-0_AL-BUM-1234 becomes
    // B00ALBUM1234, then B00ALBUM12. The track id T_1 becomes T1.
    store.showAlbumDetails("B0-0_AL-BUM-1234", "T_1", "tag");
    store.showTrackDetails("B00TRACK01");
    store.search("Artist Title");
    store.showAlbumDetails(std::nullopt, "T1");
    store.search("");
    store.country = "ca";
    store.showTrackDetails("X");
    const std::string us = AirAmazonMP3::COUNTRY_TO_WEB_STORE().at("us");
    // Compares the whole list, so order counts and a call without an album id must add no entry.
    // The last address shows that country "ca" still leads to the us store.
    EXPECT_EQ(navigated,
        (std::vector<std::string> {
            us + "/gp/dmusic/device/mp3/store/album/B00ALBUM12/highlight:T1?tag=tag&utm_source=tag1&utm_campaign=tag",
            us + "/gp/dmusic/device/mp3/store/track/B00TRACK01",
            us + "/gp/dmusic/device/mp3/store/artist#search/Artist Title",
            us + "/gp/dmusic/device/mp3/store/track/X",
        }));
    EXPECT_EQ(AirAmazonMP3::sanitizeASIN(std::string("")), std::nullopt);
}

} // namespace
} // namespace brimble
