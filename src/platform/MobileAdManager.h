#pragma once

#include "async/TriggerFuture.h"
#include "logic/interstitials/AdManager.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class MoPubBanner;
class MoPubInterstitial;

// The device's ads through the ad-mediation extension: one banner and one full-screen ad, their
// units chosen by platform and screen size, loads retried every 5 s. Where the extension is not
// supported every operation does nothing and showInterstitial fails.
class MobileAdManager : public AdManager {
public:
    static constexpr std::string_view LOG_TAG = "MobileAdManager";
    static constexpr double DELAY_RETRY_LOADING_AD = 5;

    MobileAdManager() = default;
    ~MobileAdManager() override;

    void init() override;
    void setupMediation();
    void setupUserInfo() override;
    void loadBanner(bool forceNewBanner = false);
    void showBanner() override;
    void hideBanner() override;
    bool isInterstitialPreCached() override;
    void cacheInterstitialIfNecessary() override;
    FuturePtr<rt::Value> showInterstitial() override;

    const std::shared_ptr<MoPubBanner>& banner();
    void setBanner(std::shared_ptr<MoPubBanner> value);
    const std::shared_ptr<MoPubInterstitial>& interstitial();
    void setInterstitial(std::shared_ptr<MoPubInterstitial> value);

    const std::string& bannerZoneId() const { return _bannerZoneId; }
    const std::string& interstitialZoneId() const { return _interstitialZoneId; }
    const std::optional<std::string>& userData() const { return _userData; }

private:
    void onLoadingSucceeded();
    void onLoadingFailed();
    void removeLoadListeners();

    std::shared_ptr<TriggerFuture<rt::Value>> _bannerLoadingFuture;
    std::shared_ptr<MoPubBanner> _banner;
    std::shared_ptr<MoPubInterstitial> _interstitial;
    std::string _bannerZoneId;
    std::string _interstitialZoneId;
    std::optional<std::string> _userData;
    // The load listeners on the current full-screen ad, one pair at most.
    rt::ListenerId _loadedListener {0};
    rt::ListenerId _failedListener {0};
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
