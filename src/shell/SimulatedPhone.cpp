#include "shell/SimulatedPhone.h"

#include "shell/PhoneAlert.h"

#include "brimsdk/server/LogMask.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/AirAmazonMP3.h"
#include "platform/native/AppsFlyerInterface.h"
#include "platform/native/GameCenter.h"
#include "platform/native/halves/AirAlert.h"
#include "platform/native/halves/AirFacebook.h"
#include "platform/native/halves/AirFlurry.h"
#include "platform/native/halves/AirMoPub.h"
#include "platform/native/halves/AirMultiPeerConnectivity.h"
#include "platform/native/halves/AirPushNotification.h"
#include "platform/native/halves/Keychain.h"
#include "platform/native/halves/NativeHalves.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/URLAddress.h"

#include <cstdlib>

namespace brimble {

namespace {

// The platform's alert, drawn over the game on the phone's screen; the tap comes back as the
// half's status.
void drawOnThePhone(const native::AirAlert::Shown& shown)
{
    auto stage = native::SimulatedDevice::current().stage.lock();
    if (!stage)
        return;
    PhoneAlert::show(stage, shown, [](unsigned pressed) { native::AirAlert::sharedInstance().tap(pressed); });
}

// The store pages' hosts under the store's domain; with a web URL they take its scheme and port,
// so that they reach the server it names.
void setUpStoreHosts(const Settings& settings, native::SimulatedDevice& device)
{
    const std::string domain = settings.storeDomain.empty() ? std::string("apps.localhost") : settings.storeDomain;
    std::string scheme = "http";
    std::string secureScheme = "https";
    std::string port;
    if (auto web = rt::URLAddress::parse(settings.webUrl)) {
        scheme = secureScheme = web->scheme;
        port = ":" + std::to_string(web->port);
    }
    device.storeDomain = domain;
    device.storeReviewHost = "itunes." + domain;
    MobileAppsUtil::APPLE_APP_STORE_URL_PREFIX = scheme + "://itunes." + domain + port + "/app/id";
    MobileAppsUtil::GOOGLE_PLAY_STORE_URL_PREFIX = scheme + "://play." + domain + port + "/store/apps/details?id=";
    for (auto& [country, store] : AirAmazonMP3::COUNTRY_TO_WEB_STORE())
        store = secureScheme + "://mp3-" + country + "." + domain + port;
}

} // namespace

void setUpSimulatedPhone(const Settings& settings, bool headless)
{
    rt::Trace::setFilter([](std::string_view line) { return brim::LogMask::mask(line); });
    native::SimulatedDevice& device = native::SimulatedDevice::current();
    device.schemes = Settings::splitHosts(settings.deviceSchemes);
    device.wifiInterface = settings.wifiInterface;
    device.cellularInterface = settings.cellularInterface;
    device.macInterface = settings.macInterface;
    device.deviceDir = settings.deviceDir;
    device.adTrackingLimited = settings.adTracking == "limited";
    device.alertAnswer = settings.alertAnswer == "none" ? -1 : std::atoi(settings.alertAnswer.c_str());
    setUpStoreHosts(settings, device);
    native::AirFlurry::sharedInstance().setCollector(settings.sdkUrl);
    native::Keychain::shared().configure(settings.keychain == "secret-service"
            ? native::Keychain::Backend::SecretService
            : native::Keychain::Backend::Files,
        settings.keychainDir);
    GameCenter::setServer(settings.sdkUrl);
    AppsFlyerInterface::setServer(settings.sdkUrl);
    native::AirFacebook::sharedInstance().setGraphUrl(settings.graphUrl);
    native::MoPubSdk::shared().setServer(settings.sdkUrl);
    native::MoPubSdk::shared().setFills(settings.adsFill != "false");
    std::vector<int> discoveryPorts;
    for (const std::string& port : Settings::splitHosts(settings.discoveryPorts))
        discoveryPorts.push_back(std::atoi(port.c_str()));
    native::AirMultiPeerConnectivity::shared().setPorts(std::move(discoveryPorts));
    device.pushRegistrationRefused = settings.pushRegistration == "fail";
    native::AirPushNotification::sharedInstance().setGateway(settings.sdkUrl);
    // A headless run without a player taps the set button at once; otherwise the alert waits on
    // the screen for a tap.
    if (headless && device.alertAnswer >= 0) {
        const auto answer = static_cast<unsigned>(device.alertAnswer);
        native::AirAlert::sharedInstance().setResponder(
            [answer](const native::AirAlert::Shown&) { return std::optional<unsigned>(answer); });
    } else {
        native::AirAlert::sharedInstance().setResponder([](const native::AirAlert::Shown& shown) {
            drawOnThePhone(shown);
            return std::optional<unsigned>();
        });
    }
    native::registerNativeHalves();
}

} // namespace brimble
