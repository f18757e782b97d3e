/*
 * Keeps the replaceable settings in function-local statics, each filled with its default on first
 * use. Getters return references to these objects and setters assign into the same objects, so a
 * reference held across a set sees the new value. The storage folders are derived together from
 * one root, and the default canvas host is derived from the product site's address.
 */
#include "core/settings/GameConfig.h"

#include "runtime/testing/ResetList.h"

#include <utility>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::GameConfig", &GameConfig::resetForTesting};

namespace {

GameConfig::ServiceKeys& keysInForce()
{
    static GameConfig::ServiceKeys keys = GameConfig::defaultServiceKeys();
    return keys;
}

std::string& checkVersionUrlInForce()
{
    static std::string url {GameConfig::DEFAULT_CHECK_VERSION_URL};
    return url;
}

std::vector<std::string>& gameServerHostsInForce()
{
    static std::vector<std::string> hosts;
    return hosts;
}

std::vector<std::string> defaultCanvasHosts()
{
    // Follows PRODUCT_SITE_URL through webHost(), so the host is not spelled out a second time.
    return {GameConfig::webHost()};
}

std::vector<std::string>& canvasHostsInForce()
{
    static std::vector<std::string> hosts = defaultCanvasHosts();
    return hosts;
}

struct StorageUrls {
    std::string samples;
    std::string pictures;
    std::string achievements;
    std::string covers;
};

StorageUrls storageUrlsFor(const std::string& root)
{
    // Each folder ends in a slash so that a file name can be appended directly. The root must come
    // without one: "r" gives "r/samples/", while "r/" would give "r//samples/".
    return {root + "/samples/", root + "/albums/", root + "/images/achievements/80x80/", root + "/images/facebook/"};
}

StorageUrls& storageUrlsInForce()
{
    static StorageUrls urls = storageUrlsFor(std::string(GameConfig::DEFAULT_STORAGE_URL));
    return urls;
}

} // namespace

const std::vector<std::string>& GameConfig::gameServerHosts()
{
    return gameServerHostsInForce();
}

void GameConfig::setGameServerHosts(std::vector<std::string> hosts)
{
    gameServerHostsInForce() = std::move(hosts);
}

const std::string& GameConfig::webHost()
{
    static const std::string host = [] {
        std::string_view site = PRODUCT_SITE_URL;
        site.remove_prefix(site.find("://") + 3);
        // Cuts at the first slash after the host. With no path, find returns npos and substr keeps
        // the whole rest.
        return std::string(site.substr(0, site.find('/')));
    }();
    return host;
}

const std::vector<std::string>& GameConfig::deepLinkCanvasHosts()
{
    return canvasHostsInForce();
}

void GameConfig::setDeepLinkCanvasHosts(std::vector<std::string> hosts)
{
    canvasHostsInForce() = std::move(hosts);
}

const std::string& GameConfig::SAMPLE_DIR_URL()
{
    return storageUrlsInForce().samples;
}

const std::string& GameConfig::PICTURE_DIR_URL()
{
    return storageUrlsInForce().pictures;
}

const std::string& GameConfig::ACHIEVEMENT_IMAGE_DIR_URL()
{
    return storageUrlsInForce().achievements;
}

const std::string& GameConfig::COVER_ART_DIR_URL()
{
    return storageUrlsInForce().covers;
}

void GameConfig::setStorageUrl(std::string root)
{
    // Strips every trailing slash, so "r//" becomes "r". The empty check must come first, since
    // back() on an empty string is undefined; a root of slashes alone ends up empty and gives
    // "/samples/".
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    // Replaces all four folders in one go, so they share a root. SOCIAL_COVER_BASE_URL is a
    // separate setting and does not follow.
    storageUrlsInForce() = storageUrlsFor(root);
}

const std::string& GameConfig::CHECK_VERSION_URL()
{
    return checkVersionUrlInForce();
}

void GameConfig::setCHECK_VERSION_URL(std::string url)
{
    checkVersionUrlInForce() = std::move(url);
}

GameConfig::ServiceKeys GameConfig::defaultServiceKeys()
{
    // Every field is assigned below; one added to the struct stays empty until it gets a line
    // here.
    ServiceKeys k;
    k.FLURRY_IOS_API_KEY = "BRIMIOSFREE000000001";
    k.FLURRY_PREMIUM_IOS_API_KEY = "BRIMIOSPAID000000002";
    k.FLURRY_ANDROID_API_KEY = "BRIMANDFREE000000003";
    k.FLURRY_PREMIUM_ANDROID_API_KEY = "BRIMANDPAID000000004";
    k.FLURRY_AMAZON_API_KEY = "BRIMAMZFREE000000005";
    k.FLURRY_PREMIUM_AMAZON_API_KEY = "BRIMAMZPAID000000006";
    k.MOPUB_IOS_PHONE_BANNER_ZONE_ID = "00000000000000000000000000000001";
    k.MOPUB_IOS_PHONE_INTERSTITIAL_ZONE_ID = "00000000000000000000000000000002";
    k.MOPUB_IOS_TABLET_BANNER_ZONE_ID = "00000000000000000000000000000003";
    k.MOPUB_IOS_TABLET_INTERSTITIAL_ZONE_ID = "00000000000000000000000000000004";
    k.MOPUB_ANDROID_PHONE_BANNER_ZONE_ID = "00000000000000000000000000000005";
    k.MOPUB_ANDROID_PHONE_INTERSTITIAL_ZONE_ID = "00000000000000000000000000000006";
    k.MOPUB_ANDROID_TABLET_BANNER_ZONE_ID = "00000000000000000000000000000007";
    k.MOPUB_ANDROID_TABLET_INTERSTITIAL_ZONE_ID = "00000000000000000000000000000008";
    k.TAPJOY_IOS_APP_ID = "00000000-0000-4000-8000-000000000001";
    k.TAPJOY_ANDROID_APP_ID = "00000000-0000-4000-8000-000000000002";
    k.TAPJOY_IOS_APP_SECRET_KEY = "BrimIosOfferWall0001";
    k.TAPJOY_ANDROID_APP_SECRET_KEY = "BrimAndOfferWall0002";
    k.APPS_FLYER_DEV_KEY = "BrimAttributionKey0001";
    return k;
}

const GameConfig::ServiceKeys& GameConfig::serviceKeys()
{
    return keysInForce();
}

void GameConfig::setServiceKeys(ServiceKeys keys)
{
    // The set is replaced whole, not merged: a field the caller leaves empty becomes empty here
    // too. To change one key, start from a copy of serviceKeys() or defaultServiceKeys().
    keysInForce() = std::move(keys);
}

// Needs a line for each replaceable setting; one left out would carry its value from one test into
// the next.
void GameConfig::resetForTesting()
{
    checkVersionUrlInForce() = std::string(DEFAULT_CHECK_VERSION_URL);
    keysInForce() = defaultServiceKeys();
    gameServerHostsInForce().clear();
    canvasHostsInForce() = defaultCanvasHosts();
    storageUrlsInForce() = storageUrlsFor(std::string(DEFAULT_STORAGE_URL));
    // From here on the settings are public strings without a setter, which callers assign
    // directly, so each is restored from its own DEFAULT_ constant.
    VIDEO_WATCH_ROOT = std::string(DEFAULT_VIDEO_WATCH_ROOT);
    MAP_SEARCH_ROOT = std::string(DEFAULT_MAP_SEARCH_ROOT);
    LIVE_GROUP_URL = std::string(DEFAULT_LIVE_GROUP_URL);
    FRENCH_RIGHTS_SOCIETY_URL = std::string(DEFAULT_FRENCH_RIGHTS_SOCIETY_URL);
    BRITISH_RIGHTS_SOCIETY_URL = std::string(DEFAULT_BRITISH_RIGHTS_SOCIETY_URL);
    VIDEO_SEARCH_ROOT = std::string(DEFAULT_VIDEO_SEARCH_ROOT);
    STREAMING_SEARCH_ROOT = std::string(DEFAULT_STREAMING_SEARCH_ROOT);
    GRAPH_URL = std::string(DEFAULT_GRAPH_URL);
    SOCIAL_COVER_BASE_URL = std::string(DEFAULT_SOCIAL_COVER_BASE_URL);
    CONCERT_APP_IOS_STORE_URL = std::string(DEFAULT_CONCERT_APP_IOS_STORE_URL);
    CONCERT_APP_ANDROID_STORE_URL = std::string(DEFAULT_CONCERT_APP_ANDROID_STORE_URL);
}

} // namespace brimble
