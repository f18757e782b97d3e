#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Identifiers and addresses of the outside services and the version-check address. The version-check
// address, the service keys and the ad-unit ids are settings, not constants: the program sets them at
// start-up from its deployment configuration (setCHECK_VERSION_URL, setServiceKeys); until then they
// hold the built-in defaults. No key is ever written to a log line.
class GameConfig {
public:
    GameConfig() = delete;

    // The built-in version-check address.
    static constexpr std::string_view DEFAULT_CHECK_VERSION_URL = "https://api.brimble.example/version/";
    // The version-check address in force; read it at the moment it is needed.
    static const std::string& CHECK_VERSION_URL();
    static void setCHECK_VERSION_URL(std::string url);
    // The hosts that may serve as the game server's root URL and receive its tokens ("game-server-hosts");
    // empty: the version-check address's host alone.
    static const std::vector<std::string>& gameServerHosts();
    static void setGameServerHosts(std::vector<std::string> hosts);
    static inline const std::string BRIM_ENVIRONMENT {"prod"};
    static inline const std::string FB_APP_ID {"100000000000002"};
    static inline const std::string FB_APP_NAMESPACE {"brimble"};
    static inline const std::string OPEN_GRAPH_OBJECT_DIRECTORY_URL {"https://api.brimble.example/facebook/opengraph/"};
    static inline const std::string FACEBOOK_APP_PAGE_URL {"https://apps.facebook.com/brimble/"};
    static inline const std::string FLICKORY_FB_URL {"https://apps.facebook.com/flickory/"};
    static inline const std::string FB_REQUESTS_OGTYPEID_CHALLENGE {"100000000000003"};
    static inline const std::string FB_REQUESTS_OGTYPEID_NUDGE {"100000000000004"};
    static constexpr bool FB_REQUESTS_SEND_TO_NON_FRIENDS = false;
    static inline const std::string AMAZON_MP3_REFERRER_NAME {"brimble-20"};
    // The push service's sender id, handed on with each registration.
    static inline const std::string PUSH_SENDER_ID {"100000000005"};

    // The service keys and ids, as one set the program hands over at start-up.
    struct ServiceKeys {
        std::string FLURRY_IOS_API_KEY;
        std::string FLURRY_PREMIUM_IOS_API_KEY;
        std::string FLURRY_ANDROID_API_KEY;
        std::string FLURRY_PREMIUM_ANDROID_API_KEY;
        std::string FLURRY_AMAZON_API_KEY;
        std::string FLURRY_PREMIUM_AMAZON_API_KEY;
        std::string MOPUB_IOS_PHONE_BANNER_ZONE_ID;
        std::string MOPUB_IOS_PHONE_INTERSTITIAL_ZONE_ID;
        std::string MOPUB_IOS_TABLET_BANNER_ZONE_ID;
        std::string MOPUB_IOS_TABLET_INTERSTITIAL_ZONE_ID;
        std::string MOPUB_ANDROID_PHONE_BANNER_ZONE_ID;
        std::string MOPUB_ANDROID_PHONE_INTERSTITIAL_ZONE_ID;
        std::string MOPUB_ANDROID_TABLET_BANNER_ZONE_ID;
        std::string MOPUB_ANDROID_TABLET_INTERSTITIAL_ZONE_ID;
        std::string TAPJOY_IOS_APP_ID;
        std::string TAPJOY_ANDROID_APP_ID;
        std::string TAPJOY_IOS_APP_SECRET_KEY;
        std::string TAPJOY_ANDROID_APP_SECRET_KEY;
        // The install-attribution service's developer key ("attribution-dev-key").
        std::string APPS_FLYER_DEV_KEY;
    };

    // The built-in defaults of the keys.
    static ServiceKeys defaultServiceKeys();
    // The keys in force; read them at the moment they are needed.
    static const ServiceKeys& serviceKeys();
    // The start-up hook: replaces the keys in force.
    static void setServiceKeys(ServiceKeys keys);

    // The cloud storage: the song samples ("samples/") and cover pictures ("albums/") under one root.
    static constexpr std::string_view DEFAULT_STORAGE_URL = "https://storage.brimble.example";
    static const std::string& SAMPLE_DIR_URL();
    static const std::string& PICTURE_DIR_URL();
    // The achievement pictures, under the same root.
    static const std::string& ACHIEVEMENT_IMAGE_DIR_URL();
    // The playlist covers of the cloud storage, to which a cover's path is appended.
    static const std::string& COVER_ART_DIR_URL();
    // The program's storage-url (no trailing slash): both folders follow it.
    static void setStorageUrl(std::string root);
    // Store links: the redirector's proxy and its affiliate parameter, the music store and its
    // affiliate tag, the store's home page, and the product web site.
    static inline const std::string GEO_RIOT_BASE_URL {"https://target.georiot.example/Proxy.ashx?"};
    static inline const std::string GEO_RIOT_SUFFIX_URL {"tsid=10001&GR_URL="};
    static inline const std::string AMAZON_STORE_URL {"https://www.amazon.example"};
    static inline const std::string AMAZON_AFFILIATE_TAG {"brimble-20"};
    static inline const std::string ITUNES_HOME_URL {"https://itunes.apple.example/"};
    static inline const std::string PRODUCT_SITE_URL {"https://www.brimble.example"};
    // The page of the live tournament players' group on the social network, which the live
    // mode's disclaimer names; the program's live-group-url replaces it.
    static constexpr std::string_view DEFAULT_LIVE_GROUP_URL = "https://www.facebook.com/groups/brimbletournament";
    static inline std::string LIVE_GROUP_URL {DEFAULT_LIVE_GROUP_URL};
    // The web pages of the French and the British music-rights societies, which the legal page
    // links to on the regions whose art offers the link.
    static constexpr std::string_view DEFAULT_FRENCH_RIGHTS_SOCIETY_URL = "https://www.sacem.fr";
    static constexpr std::string_view DEFAULT_BRITISH_RIGHTS_SOCIETY_URL = "https://www.prsformusic.com";
    static inline std::string FRENCH_RIGHTS_SOCIETY_URL {DEFAULT_FRENCH_RIGHTS_SOCIETY_URL};
    static inline std::string BRITISH_RIGHTS_SOCIETY_URL {DEFAULT_BRITISH_RIGHTS_SOCIETY_URL};

    // The web site's host, whose "/open" address leads into the game.
    static const std::string& webHost();
    // The hosts whose "/facebook/canvas" page leads into the game ("deep-link-canvas-hosts");
    // by default the web host alone.
    static const std::vector<std::string>& deepLinkCanvasHosts();
    static void setDeepLinkCanvasHosts(std::vector<std::string> hosts);

    // The video service's mobile watch pages (scheme and host; "/watch?v=" and the id follow).
    static constexpr std::string_view DEFAULT_VIDEO_WATCH_ROOT = "https://m.youtube.com";
    static inline std::string VIDEO_WATCH_ROOT {DEFAULT_VIDEO_WATCH_ROOT};
    // The web map search that shows a concert venue (scheme and host; "/?q=" and the query follow).
    static constexpr std::string_view DEFAULT_MAP_SEARCH_ROOT = "https://maps.google.com";
    static inline std::string MAP_SEARCH_ROOT {DEFAULT_MAP_SEARCH_ROOT};

    // The music services (scheme and host): the video search ("/feeds/api/videos" follows), the
    // streaming service's track search ("/search/1/track.json" follows) and the social network's
    // graph API (the graph paths follow after a "/"); the program's music-url and graph-url set them.
    static constexpr std::string_view DEFAULT_VIDEO_SEARCH_ROOT = "https://gdata.youtube.com";
    static inline std::string VIDEO_SEARCH_ROOT {DEFAULT_VIDEO_SEARCH_ROOT};
    static constexpr std::string_view DEFAULT_STREAMING_SEARCH_ROOT = "https://ws.spotify.com";
    static inline std::string STREAMING_SEARCH_ROOT {DEFAULT_STREAMING_SEARCH_ROOT};
    static constexpr std::string_view DEFAULT_GRAPH_URL = "https://graph.facebook.com";
    static inline std::string GRAPH_URL {DEFAULT_GRAPH_URL};
    // The covers the social network shows beside a published playlist (the cover's name follows).
    static constexpr std::string_view DEFAULT_SOCIAL_COVER_BASE_URL
        = "https://storage.brimble.example/images/facebook/";
    static inline std::string SOCIAL_COVER_BASE_URL {DEFAULT_SOCIAL_COVER_BASE_URL};
    // The concert service's own application on the two stores.
    static constexpr std::string_view DEFAULT_CONCERT_APP_IOS_STORE_URL = "https://itunes.apple.com/app/id471394851";
    static inline std::string CONCERT_APP_IOS_STORE_URL {DEFAULT_CONCERT_APP_IOS_STORE_URL};
    static constexpr std::string_view DEFAULT_CONCERT_APP_ANDROID_STORE_URL
        = "https://play.google.com/store/apps/details?id=com.bandsintown";
    static inline std::string CONCERT_APP_ANDROID_STORE_URL {DEFAULT_CONCERT_APP_ANDROID_STORE_URL};

    // The developer teams whose keychain access groups the maker's apps share (in-house builds
    // use the second), and the store application number the install attribution reports.
    static inline const std::string KEYCHAIN_TEAM_ID {"BRIMTEAM01"};
    static inline const std::string KEYCHAIN_INHOUSE_TEAM_ID {"BRIMTEAM02"};
    static inline const std::string APPS_FLYER_APPLE_ID {"1000000000"};

    // Every setting back to its built-in default.
    static void resetForTesting();
};

} // namespace brimble
