#pragma once

#include "platform/native/common/TestSeams.h"

#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The maker's other apps, the messaging app and the movie quiz (free and premium): whether they
// are installed, and opening them at a path, or their store page when they are missing.
class MobileAppsUtil {
public:
    MobileAppsUtil() = delete;

    static constexpr const char* FLICKORY_FREE_URL_SCHEME = "flickory://";
    static constexpr const char* FLICKORY_PREMIUM_URL_SCHEME = "flickory-premium://";
    static constexpr const char* FLICKORY_FREE_GOOGLE_ID = "air.com.corvane.games.Flickory";
    static constexpr const char* NATTERLY_FREE_URL_SCHEME = "natterly://";
    static constexpr const char* NATTERLY_FREE_GOOGLE_ID = "air.com.corvane.apps.Natterly";
    // Settings of the deployment: the apps' App Store ids and the two stores' page prefixes.
    static inline std::string FLICKORY_FREE_APPLE_ID {"1000000002"};
    static inline std::string NATTERLY_FREE_APPLE_ID {"1000000001"};
    static inline std::string APPLE_APP_STORE_URL_PREFIX {"http://itunes.apps.localhost/app/id"};
    static inline std::string GOOGLE_PLAY_STORE_URL_PREFIX {"http://play.apps.localhost/store/apps/details?id="};

    static bool hasInstalledFlickory();
    static bool hasInstalledNatterly();
    static void launchFlickory(const std::optional<std::string>& path = std::nullopt);
    // Opens the messaging app on `path`, or its store page when it is not installed; whether
    // either opened.
    static bool launchNatterly(const std::optional<std::string>& path = std::nullopt);
    static bool launchApp(const std::string& urlScheme, const std::optional<std::string>& path,
        const std::string& appleId, const std::string& googleId);

    // Where a test's recorder of the messaging app's launches goes: each launch's path (the empty
    // text for none).
    static native::RecorderSeam<std::string>& natterlyLaunchSeam()
    {
        static native::RecorderSeam<std::string> launches;
        return launches;
    }
};

} // namespace brimble
