#pragma once

// Stand-in of the ad service, kept to the operations the start-up calls.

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
    // Hands the player's age and gender to the ad targeting; counted.
    virtual void setupUserInfo() { ++userInfoSetups; }
    int userInfoSetups {0};

private:
    int _inits {0};
};

} // namespace brimble
