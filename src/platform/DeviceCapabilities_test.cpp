/*
 * Checks what the device helpers report and which app or store page they open on a simulated
 * phone, an Android profile and a desktop. Launches into installed apps are read from the
 * simulated device, store addresses from the opener that the fixture installs, and analytics
 * events from the fake game. Tests switch the device by choosing a profile and by editing the list
 * of URL schemes that count as installed.
 */
#include "platform/MobileAirCapabilities.h"
#include "platform/MobileAppsUtil.h"
#include "platform/MobileDeviceUtil.h"

#include "platform/native/AirCapabilities.h"
#include "platform/native/halves/AirCapabilities.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using native::SimulatedDevice;

// Gives each test a fresh simulated device, a registered capabilities extension and a fake game
// that collects events, and undoes these global settings afterwards.
class DeviceCapabilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimulatedDevice::reset();
        // The opener captures this fixture, so TearDown must reset the device before the fixture
        // is destroyed.
        SimulatedDevice::current().opener = [this](const std::string& url) { argv.push_back(url); };
        native::AirCapabilities::registerHalf();
        AirCapabilities::resetForTesting();
        IGame::setInstance(&game);
    }
    void TearDown() override
    {
        IGame::setInstance(nullptr);
        AirCapabilities::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
        SimulatedDevice::reset();
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::vector<std::string> argv;
};

TEST_F(DeviceCapabilitiesTest, TheDeviceModelComesAfterASpaceAndTheExtrasAreAbsent)
{
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_EQ(MobileDeviceUtil().getDeviceModel(), " " + rt::Capabilities::model());
    MobileAirCapabilities caps;
    EXPECT_FALSE(caps.canSaveOnDisk());
    EXPECT_FALSE(caps.hasInstagramEnabled());
    EXPECT_EQ(caps.getDeviceModel(), rt::Capabilities::model());
    // Off a device the model is empty: the device type is the manufacturer and one blank.
    rt::Capabilities::useProfile("Desktop");
    EXPECT_EQ(MobileDeviceUtil().getDeviceModel(), " ");
}

TEST_F(DeviceCapabilitiesTest, TheMessagingAppOpensAtItsPathOrItsStorePage)
{
    rt::Capabilities::useProfile("iPhone5");
    SimulatedDevice::current().schemes = {"natterly"};
    MobileAppsUtil::launchNatterly(std::string("/profile/me"));
    // This path has no leading slash while the first one has; both must give an address with
    // exactly two slashes after the scheme.
    MobileAppsUtil::launchNatterly(std::string("chat/contact/7"));
    EXPECT_EQ(SimulatedDevice::current().openedInApps,
        (std::vector<std::string> {"natterly://profile/me", "natterly://chat/contact/7"}));
    // With no scheme installed the same call falls back to the store page, which arrives through
    // the opener.
    SimulatedDevice::current().schemes.clear();
    MobileAppsUtil::launchNatterly(std::string("/profile/me"));
    EXPECT_EQ(argv,
        std::vector<std::string> {MobileAppsUtil::APPLE_APP_STORE_URL_PREFIX + MobileAppsUtil::NATTERLY_FREE_APPLE_ID});
    rt::Capabilities::useProfile("Android");
    MobileAppsUtil::launchNatterly();
    EXPECT_EQ(argv.back(), MobileAppsUtil::GOOGLE_PLAY_STORE_URL_PREFIX + MobileAppsUtil::NATTERLY_FREE_GOOGLE_ID);
    // Two launches reached the app and two reached a store, one for each platform, in call order.
    EXPECT_EQ(game.events,
        (std::vector<std::string> {
            "Launch Natterly App", "Launch Natterly App", "Launch Natterly Store", "Launch Natterly Store"}));
}

TEST_F(DeviceCapabilitiesTest, ThePremiumMovieQuizIsPreferredAndOffDeviceNothingOpens)
{
    rt::Capabilities::useProfile("iPhone5");
    SimulatedDevice::current().schemes = {"flickory-premium"};
    EXPECT_TRUE(MobileAppsUtil::hasInstalledFlickory());
    EXPECT_FALSE(MobileAppsUtil::hasInstalledNatterly());
    MobileAppsUtil::launchFlickory();
    EXPECT_EQ(SimulatedDevice::current().openedInApps, std::vector<std::string> {"flickory-premium://"});
    rt::Capabilities::useProfile("Desktop");
    MobileAppsUtil::launchFlickory(std::string("/quiz"));
    // The one entry is left from the phone launch above, so the desktop launch added none.
    EXPECT_EQ(SimulatedDevice::current().openedInApps.size(), 1u);
    EXPECT_TRUE(argv.empty());
    // The store event is logged even though no page was opened.
    EXPECT_EQ(game.events.back(), "Launch Flickory Store");
}

} // namespace
} // namespace brimble
