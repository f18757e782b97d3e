#include "shell/SimulatedPhone.h"

#include "platform/MobileAppsUtil.h"
#include "platform/native/AirAmazonMP3.h"
#include "platform/native/AppsFlyerInterface.h"
#include "platform/native/halves/AirFlurry.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/Keychain.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Trace.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(SimulatedPhoneTest, StorePagesLiveOnTheStoreDomainAtTheWebServersSchemeAndPort)
{
    struct Case {
        std::string domain;
        std::string webUrl;
        std::string apple;
        std::string google;
        std::string amazonUs;
    };
    const Case cases[] = {
        {"apps.localhost", "", "http://itunes.apps.localhost/app/id",
            "http://play.apps.localhost/store/apps/details?id=", "https://mp3-us.apps.localhost"},
        {"store.test", "https://127.0.0.1:4201", "https://itunes.store.test:4201/app/id",
            "https://play.store.test:4201/store/apps/details?id=", "https://mp3-us.store.test:4201"},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.storeDomain = c.domain;
        settings.webUrl = c.webUrl;
        setUpSimulatedPhone(settings, true);
        EXPECT_EQ(native::SimulatedDevice::current().storeDomain, c.domain);
        EXPECT_EQ(native::SimulatedDevice::current().storeReviewHost, "itunes." + c.domain);
        EXPECT_EQ(MobileAppsUtil::APPLE_APP_STORE_URL_PREFIX, c.apple);
        EXPECT_EQ(MobileAppsUtil::GOOGLE_PLAY_STORE_URL_PREFIX, c.google);
        EXPECT_EQ(AirAmazonMP3::COUNTRY_TO_WEB_STORE().at("us"), c.amazonUs);
    }
    Settings refusing;
    refusing.pushRegistration = "fail";
    setUpSimulatedPhone(refusing, true);
    EXPECT_TRUE(native::SimulatedDevice::current().pushRegistrationRefused);
    setUpSimulatedPhone(Settings {}, true);
    EXPECT_FALSE(native::SimulatedDevice::current().pushRegistrationRefused);
    native::SimulatedDevice::reset();
    native::AirPushNotification::sharedInstance().reset();
    native::AirFlurry::sharedInstance().reset();
    rt::NativeExtensionRegistry::clear();
    rt::Trace::setFilter(nullptr);
}

TEST(SimulatedPhoneTest, TheKeychainAndTheSdkServicesFollowTheSettings)
{
    Settings settings;
    settings.keychainDir = "/tmp/phone/keychain";
    settings.sdkUrl = "https://127.0.0.1:4240";
    setUpSimulatedPhone(settings, true);
    EXPECT_EQ(native::Keychain::shared().fileFor(std::nullopt).parent_path(), "/tmp/phone/keychain");
    EXPECT_EQ(AppsFlyerInterface::server(), "https://127.0.0.1:4240");

    setUpSimulatedPhone(Settings {}, true);
    EXPECT_EQ(native::Keychain::shared().fileFor(std::nullopt).parent_path(), "") << "no folder: nothing is kept";
    EXPECT_EQ(AppsFlyerInterface::server(), "");
    native::Keychain::shared().reset();
    native::SimulatedDevice::reset();
    native::AirFlurry::sharedInstance().reset();
    rt::NativeExtensionRegistry::clear();
    rt::Trace::setFilter(nullptr);
}

} // namespace
} // namespace brimble
