#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Stage;
}

namespace brimble::native {

// What the native halves take from the desktop they run on in place of a phone: the settings the
// program was started with, and the opener through which addresses leave the program. Set before
// the halves are registered; tests set their own.
struct SimulatedDevice {
    // URL schemes ("spotify", "natterly") that an app of the simulated device answers to.
    std::vector<std::string> schemes;
    // The interface reported as "en0" (empty: the one that carries the default route) and the
    // one reported as "pdp_ip0" (empty: none).
    std::string wifiInterface;
    std::string cellularInterface;
    // The interface whose hardware address derives the device id (empty: the Wi-Fi one).
    std::string macInterface;
    // Where the vendor and advertising ids are kept (empty: no id is kept).
    std::filesystem::path deviceDir;
    // Ad tracking limited: the advertising id is all zeros.
    bool adTrackingLimited {false};
    // The button index a headless run taps on every alert; negative: none.
    int alertAnswer {0};
    // The web domain of the app store, the only place a referral link may lead to; the store's
    // review host, and the web hosts of the social network and of Twitter.
    std::string storeDomain {"apps.localhost"};
    std::string storeReviewHost {"itunes.apps.localhost"};
    std::string socialWebHost {"facebook.localhost"};
    std::string twitterWebHost {"twitter.localhost"};
    // Hands an http, https or mailto address to the desktop; the default is the runtime's opener.
    std::function<void(const std::string& url)> opener;
    // The stage the device's soft keyboard comes up over (its measures on Android); none: nothing
    // is measured.
    std::weak_ptr<rt::Stage> stage;
    // Addresses of listed schemes the simulated apps received, oldest first.
    std::vector<std::string> openedInApps;
    // The phone refuses to register for remote notifications (push-registration = fail).
    bool pushRegistrationRefused {false};

    static SimulatedDevice& current();
    static void reset();

    bool hasScheme(const std::string& scheme) const;
    // Whether open() would open the address.
    bool canOpen(const std::string& url) const;
    // An address for the device to open: http, https and mailto go to the opener, an address of a
    // listed scheme is handed to its app (recorded); anything else is refused and logged. Whether
    // something opened (false too when the desktop has no opener for it).
    bool open(const std::string& url);

private:
    bool appSchemeOf(const std::string& url) const;
};

} // namespace brimble::native
