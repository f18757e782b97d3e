#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

// The game's advertising: a banner and a full-screen ad. This base records the requests and has no
// ads; the device's ad manager (platform/MobileAdManager) serves them.

namespace brimble {

class AdManager {
public:
    AdManager() = default;
    virtual ~AdManager() = default;

    // Sets up the ad mediation; here it only notes that it was asked.
    virtual void init() { ++_inits; }
    int inits() const { return _inits; }

    // Shows and hides the advertising banner; counted.
    virtual void showBanner() { ++bannerShows; }
    virtual void hideBanner() { ++bannerHides; }
    int bannerShows {0};
    int bannerHides {0};
    // Pre-loads an interstitial ad for the end of the game; counted.
    virtual void cacheInterstitialIfNecessary() { ++interstitialCaches; }
    int interstitialCaches {0};
    // Targets the ads with keywords about the player.
    virtual void setupUserInfo() { }
    // Whether a full-screen ad is loaded and ready to show.
    virtual bool isInterstitialPreCached() { return false; }
    // Shows the loaded full-screen ad; the future completes when it is closed and fails when
    // there was none to show.
    virtual FuturePtr<rt::Value> showInterstitial() { return Future<rt::Value>::failed(); }

private:
    int _inits {0};
};

} // namespace brimble
