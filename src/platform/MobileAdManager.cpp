/*
 * Keeps one banner and one full-screen ad, created lazily by banner() and interstitial() from the
 * unit ids that init has chosen, so init must come first. _bannerLoadingFuture stands for the
 * current banner load: showBanner waits on it and hideBanner replaces it. The full-screen ad is
 * loaded ahead of time, and showInterstitial uses it up. Delayed callbacks and ad listeners that
 * touch the manager hold a weak pointer to _alive and do nothing once the manager is gone.
 */
#include "platform/MobileAdManager.h"

#include "async/FutureTimer.h"
#include "core/display/StageMetrics.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "logic/User.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/AirMoPub.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"

#include <utility>
#include <vector>

namespace brimble {

namespace {

void info(std::string_view text)
{
    Logger::info(MobileAdManager::LOG_TAG, text);
}

} // namespace

MobileAdManager::~MobileAdManager()
{
    // Uses the members and not the getters, which would create an ad just to dispose of it.
    if (_banner)
        _banner->dispose();
    if (_interstitial)
        _interstitial->dispose();
}

void MobileAdManager::init()
{
    AdManager::init();
    // Without the extension both unit ids stay empty, and the operations below return before they
    // need them.
    if (AirMoPub::isSupported())
        setupMediation();
}

void MobileAdManager::setupMediation()
{
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    if (DeviceUtil::isiOS()) {
        const bool tablet = DeviceUtil::isiPad();
        _bannerZoneId = tablet ? keys.MOPUB_IOS_TABLET_BANNER_ZONE_ID : keys.MOPUB_IOS_PHONE_BANNER_ZONE_ID;
        _interstitialZoneId
            = tablet ? keys.MOPUB_IOS_TABLET_INTERSTITIAL_ZONE_ID : keys.MOPUB_IOS_PHONE_INTERSTITIAL_ZONE_ID;
        return;
    }
    // Converts the stage width to units of 1/160 inch. At 320 dpi the divisor is 2, so a width of
    // 1456 gives 728 and the tablet units, while 1455 gives 727.5 and the phone units.
    const double units = StageMetrics::stageWidth / (rt::Capabilities::screenDPI() / 160);
    const bool tablet = units >= 728;
    _bannerZoneId = tablet ? keys.MOPUB_ANDROID_TABLET_BANNER_ZONE_ID : keys.MOPUB_ANDROID_PHONE_BANNER_ZONE_ID;
    _interstitialZoneId
        = tablet ? keys.MOPUB_ANDROID_TABLET_INTERSTITIAL_ZONE_ID : keys.MOPUB_ANDROID_PHONE_INTERSTITIAL_ZONE_ID;
}

const std::shared_ptr<MoPubBanner>& MobileAdManager::banner()
{
    // Creation can yield null, and then the next call tries again; callers therefore test the
    // result before using it.
    if (!_banner) {
        _banner = AirMoPub::createBanner(_bannerZoneId, MoPubBanner::BANNER_SIZE);
        if (_banner) {
            // The banner stores this listener itself, so a strong pointer here would keep the
            // banner alive for good.
            std::weak_ptr<MoPubBanner> weak = _banner;
            _banner->addEventListener("adLoaded", [weak](rt::Event&) {
                if (auto b = weak.lock()) {
                    b->setWidth(b->creativeWidth());
                    b->setHeight(b->creativeHeight());
                    b->moveToDefaultPosition();
                }
            });
            _banner->setKeywords(_userData);
        }
    }
    return _banner;
}

void MobileAdManager::setBanner(std::shared_ptr<MoPubBanner> value)
{
    if (_banner)
        _banner->dispose();
    _banner = std::move(value);
}

const std::shared_ptr<MoPubInterstitial>& MobileAdManager::interstitial()
{
    if (!_interstitial) {
        _interstitial = AirMoPub::createInterstitial(_interstitialZoneId);
        // Keywords built before this ad existed are applied now; setupUserInfo covers the case
        // where the ad came first.
        if (_interstitial && _userData && !_userData->empty())
            _interstitial->setKeywords(_userData);
        // Listener ids belong to one ad object. Zeroing them makes cacheInterstitialIfNecessary
        // register a pair on the new ad.
        _loadedListener = _failedListener = 0;
    }
    return _interstitial;
}

void MobileAdManager::setInterstitial(std::shared_ptr<MoPubInterstitial> value)
{
    if (_interstitial)
        _interstitial->dispose();
    _interstitial = std::move(value);
    // Ids left from the disposed ad would make the next load skip registering its listeners.
    _loadedListener = _failedListener = 0;
}

void MobileAdManager::loadBanner(bool forceNewBanner)
{
    if (!AirMoPub::isSupported())
        return;
    std::shared_ptr<TriggerFuture<rt::Value>> previous;
    if (forceNewBanner) {
        // Takes the old future out of the member, which also lets the check below pass so that a
        // new load starts.
        previous = std::exchange(_bannerLoadingFuture, nullptr);
        setBanner(nullptr);
    }
    // A future that is set, whether pending or settled, counts as the current load, so repeated
    // showBanner calls share one request.
    if (_bannerLoadingFuture)
        return;
    auto future = TriggerFuture<rt::Value>::create();
    // Stored before the banner is made, because showBanner dereferences it right after loadBanner,
    // even when no banner could be created.
    _bannerLoadingFuture = future;
    std::weak_ptr<int> alive = _alive;
    // Each failure schedules a forced reload, which makes a new future with this same handler, so
    // retries go on until a load succeeds.
    future->onError([this, alive] {
        FutureTimer::delay(DELAY_RETRY_LOADING_AD * 1000)->onSuccess([this, alive] {
            if (!alive.expired())
                loadBanner(true);
        });
    });
    // A showBanner callback still waiting on a replaced load is carried over: it runs when the new
    // load succeeds.
    if (previous)
        future->onSuccess([previous] { previous->complete(rt::Value::null()); });
    const std::shared_ptr<MoPubBanner>& b = banner();
    if (!b)
        return;
    // Holds the future by value and not the manager, so it needs no _alive check of its own.
    auto settle = [future](rt::Event& event) {
        if (event.type() == "adLoaded")
            future->complete(rt::Value::null());
        else
            future->fail();
    };
    b->addEventListener("adLoaded", settle);
    b->addEventListener("adLoadingFailed", settle);
    b->load();
    // Refreshing stays off while the banner is loaded but not on screen; showBanner turns it on.
    b->setAutorefresh(false);
}

void MobileAdManager::showBanner()
{
    AdManager::showBanner();
    if (!AirMoPub::isSupported())
        return;
    if (!_bannerLoadingFuture)
        loadBanner(false);
    std::weak_ptr<int> alive = _alive;
    _bannerLoadingFuture->onSuccess([this, alive] {
        if (alive.expired())
            return;
        IGame* game = IGame::instance();
        // Asked when the load completes and not when showBanner is called, since the current
        // screen may have changed while the ad was loading.
        const auto& screens = game ? game->screenManager() : nullptr;
        if (!screens || !screens->shouldDisplayBanner() || !banner())
            return;
        info("Showing banner");
        _banner->show();
        _banner->setAutorefresh(true);
    });
}

void MobileAdManager::hideBanner()
{
    AdManager::hideBanner();
    // With no load ever started there is nothing on screen to hide, and no request is made.
    if (!AirMoPub::isSupported() || !_bannerLoadingFuture)
        return;
    info("Hiding banner");
    if (banner()) {
        _banner->remove();
        _banner->setAutorefresh(false);
    }
    // Disposes of the hidden banner and fetches another at once, so the next showBanner can find
    // one loaded.
    loadBanner(true);
}

bool MobileAdManager::isInterstitialPreCached()
{
    // Reads the member directly, so asking does not create an ad.
    return _interstitial && _interstitial->isReady();
}

void MobileAdManager::cacheInterstitialIfNecessary()
{
    AdManager::cacheInterstitialIfNecessary();
    if (!AirMoPub::isSupported())
        return;
    IGame* game = IGame::instance();
    // These checks come before interstitial(), so a blocked user causes neither an ad object nor a
    // request.
    const bool ios5Block = GameConstants::disableAdInterstitialsOnIOS5 && DeviceUtil::isiOS5();
    const bool testBlock = game && game->isTestEnabled("disableAdInterstitials");
    const bool noAdsBlock = GameConstants::isPremium || (game && game->isCurrentUserVip());
    if (ios5Block || testBlock || noAdsBlock || isInterstitialPreCached())
        return;
    const std::shared_ptr<MoPubInterstitial>& ad = interstitial();
    if (!ad)
        return;
    // One pair of listeners at most: a call during a load adds no second pair (the load is asked again).
    if (!_loadedListener) {
        std::weak_ptr<int> alive = _alive;
        _failedListener = ad->addEventListener("adLoadingFailed", [this, alive](rt::Event&) {
            if (!alive.expired())
                onLoadingFailed();
        });
        _loadedListener = ad->addEventListener("adLoaded", [this, alive](rt::Event&) {
            if (!alive.expired())
                onLoadingSucceeded();
        });
    }
    info("Loading interstitial");
    ad->load();
}

void MobileAdManager::removeLoadListeners()
{
    // The two ids are set and cleared together, so testing one is enough.
    if (_interstitial && _loadedListener) {
        _interstitial->removeEventListener("adLoaded", _loadedListener);
        _interstitial->removeEventListener("adLoadingFailed", _failedListener);
    }
    _loadedListener = _failedListener = 0;
}

void MobileAdManager::onLoadingSucceeded()
{
    info("Interstitial loaded");
    removeLoadListeners();
}

void MobileAdManager::onLoadingFailed()
{
    info("Failed to load interstitial. Will retry in 5 seconds");
    removeLoadListeners();
    std::weak_ptr<int> alive = _alive;
    // The retry goes through every check again, so a user who has become VIP within the 5 seconds
    // gets no further load.
    FutureTimer::delay(DELAY_RETRY_LOADING_AD * 1000)->onSuccess([this, alive] {
        if (!alive.expired())
            cacheInterstitialIfNecessary();
    });
}

FuturePtr<rt::Value> MobileAdManager::showInterstitial()
{
    if (isInterstitialPreCached()) {
        auto future = TriggerFuture<rt::Value>::create();
        std::weak_ptr<int> alive = _alive;
        // The returned future completes when the ad is closed, not when it appears. The used ad is
        // dropped first, so code waiting on the future finds none cached and can ask for the next.
        _interstitial->addEventListener("adClosed", [this, alive, future](rt::Event&) {
            if (alive.expired())
                return;
            info("Interstitial closed");
            setInterstitial(nullptr);
            future->complete(rt::Value::null());
        });
        info("Showing interstitial");
        _interstitial->show();
        return future;
    }
    info("Intertitial not loaded yet, destroying it");
    // This also discards an ad that is still loading; the next cacheInterstitialIfNecessary starts
    // over with a new one.
    setInterstitial(nullptr);
    return Future<rt::Value>::failed();
}

void MobileAdManager::setupUserInfo()
{
    if (!AirMoPub::isSupported())
        return;
    IGame* game = IGame::instance();
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string version = game ? game->appVersion() : std::string();
    if (!version.empty()) {
        std::string digits;
        // Dots are removed, so "3.12.1" is sent as "3121".
        for (char c : version)
            if (c != '.')
                digits += c;
        pairs.emplace_back("appVersion", digits);
    }
    pairs.emplace_back("isPremium", GameConstants::isPremium ? "true" : "false");
    pairs.emplace_back("natterly", game && game->hasInstalledNatterly() ? "1" : "0");
    pairs.emplace_back("flickory", MobileAppsUtil::hasInstalledFlickory() ? "1" : "0");
    // The user id and playlist count are left out entirely when unknown, instead of being sent
    // empty or as zero.
    if (auto user = game ? game->getUser() : nullptr) {
        if (!user->getUserId().empty())
            pairs.emplace_back("sid", user->getUserId());
        if (user->getGenres())
            pairs.emplace_back("nbPlaylists", std::to_string(user->getGenres()->size()));
    }
    std::string joined;
    // Joins the pairs as key:value with commas, for example "appVersion:3121,isPremium:false".
    // Nothing is escaped, so a comma or colon inside a value would read as a separator.
    for (const auto& [key, value] : pairs) {
        if (!joined.empty())
            joined += ',';
        joined += key + ":" + value;
    }
    // Must be set before the getters below run. They create a missing ad, without loading it, and
    // apply these keywords as they do so.
    _userData = joined;
    if (banner())
        _banner->setKeywords(_userData);
    if (interstitial())
        _interstitial->setKeywords(_userData);
}

} // namespace brimble
