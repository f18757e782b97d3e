#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The game's behaviour settings with their built-in defaults, a few fixed constants and the facts
// about the running build. Readers read the fields at the moment they need them, so what update()
// changes takes effect from the next read. Nothing here is written to the device.
class GameConstants {
public:
    GameConstants() = delete;

    // Fixed constants.
    static constexpr int POWER_UP_AMOUNT_BONUS = 5;
    static constexpr int POWER_UP_AMOUNT_FB_BONUS = 3;
    static constexpr int MAX_PVP_AS_BEGINNER = 3;
    static inline const std::string BRIMBLE_APP_ID_IN_GRANDWELL {"Brimble"};
    static inline const std::string LOCAL_DISCOVERY_SERVICE_NAME {"brimdiscovery"};
    static inline const std::string URL_SCHEME_FREE {"brimble://"};
    static inline const std::string URL_SCHEME_PREMIUM {"brimble-premium://"};
    static inline const std::string ITUNES_APP_ID {"912345670"};
    static inline const std::string PREMIUM_ITUNES_APP_ID {"912345671"};
    static inline const std::string ANDROID_APP_ID {"com.quillbrooke.brimble"};
    static inline const std::string PREMIUM_ANDROID_APP_ID {"com.quillbrooke.brimble.premium"};
    static inline const std::string FREE_ITUNES_APP_URL {"itms-apps://itunes.apple.com/app/id912345670"};
    static inline const std::string PREMIUM_ITUNES_APP_URL {"itms-apps://itunes.apple.com/app/id912345671"};
    static inline const std::string FREE_GOOGLE_PLAY_APP_URL {"market://details?id=com.quillbrooke.brimble"};
    static inline const std::string PREMIUM_GOOGLE_PLAY_APP_URL {"market://details?id=com.quillbrooke.brimble.premium"};
    static inline const std::string FREE_AMAZON_APP_URL {"amzn://apps/android?p=com.quillbrooke.brimble"};
    static inline const std::string PREMIUM_AMAZON_APP_URL {"amzn://apps/android?p=com.quillbrooke.brimble.premium"};
    static inline const std::string YOUTUBE_LINK_ROOT_PATH {"https://www.brimble.example/song/"};
    static inline const std::string FB_PAGE_ID {"100000000000001"};

    // Build facts, set once at start by the application root; update() never touches them.
    static std::optional<std::string> bundleId;
    static bool isPremium;
    static bool isDev;
    static bool isInHouse;
    static bool isMobile;
    static std::optional<std::string> mobileDeviceModel;
    static bool isTrial;

    // Server-driven settings (see update()).
    static std::int32_t shopHomeScreenCount;
    static bool showPlaylistTrialsOnPlaylistSelect;
    static std::optional<std::string> termsOfUseRawUrl;
    static std::optional<std::string> privacyPolicyRawUrl;
    static std::int32_t facebookFriendDisplayCount;
    static bool useM4aLoading;
    static bool useM4aOnAndroid;
    static std::vector<std::string> noM4aDevices;
    static std::int32_t slowSongLoadingTime;
    static std::int32_t fastSongLoadingTime;
    static std::int32_t scoreVersion;
    static rt::Value scoreParams;
    static bool isChatActivated;
    static std::int32_t randomVersion;
    static std::int32_t maxDisplayedChallengesFree;
    static std::int32_t maxDisplayedChallengesVip;
    static std::int32_t maxDisplayedChallengesPremium;
    static std::int32_t nextChallengeVersion;
    static bool isYouTubeActivated;
    static bool isBandsInTownActivated;
    static bool showLocationDuringLoading;
    static std::int32_t secondsBeforeVIPExpiration;
    static std::int32_t secondsAfterVIPExpiration;
    static bool displayVipAnimationDuringLoading;
    static std::int32_t nudgeVersion;
    static double newUserTimeFrame;
    static std::int32_t capForSameInterstitialTimeFrame;
    static bool facebookIOS6FlowActivated;
    static bool facebookAskPublishPermissionsOnSignup;
    static bool facebookAskPublishPermissionsOnLogin;
    static bool facebookAskPublishPermissionsOnFirstChallenge;
    static std::vector<std::string> facebookReadPermissions;
    static std::vector<std::string> facebookPublishPermissions;
    static std::vector<std::string> facebookPhotoPermissions;
    static std::optional<std::string> deviceIdSalt;
    static std::int32_t intervalBetweenShopPopUps;
    static bool isNatterlyOut;
    static bool isFlickoryOut;
    // False on iOS, isFlickoryOut elsewhere. Worked out when read, so that it follows the device
    // profile (which the program sets after the defaults, and tests switch) as well as isFlickoryOut.
    static bool isSharedVIPAdvertised();
    static std::int32_t messagesBetweenNatterlyPowerUpPopUp;
    static std::int32_t gamesBetweenValidateEmailPopUp;
    static std::int32_t rewardForEmailValidation;
    static bool showPickAPlaylistPopup;
    static std::int32_t gamesBeforePickAPlaylistPopup;
    static std::int32_t intervalBetweenKiipRewards;
    static std::int32_t playlistDeactivationPrice;
    static double powerUpButtonFlashDelay;
    static double carouselAutoScrollInterval;
    static rt::Value localRetentionParams;
    static rt::Value facebookRequestsParams;
    static std::int32_t discountedPlaylistPrice;
    static bool quizPreloadingEnabled;
    static bool loadInterstitialAfterQuiz;
    static bool disableAdInterstitialsOnIOS5;

    // Overwrites the server-driven settings from the version-check answer: only the keys the answer
    // has as its own members (null counts as present), each converted to the setting's type. A value
    // of the wrong shape for a list setting leaves that setting as it was.
    static void update(const rt::Value& data);

    // Every setting and build fact back to its default.
    static void resetToDefaults();
};

} // namespace brimble
