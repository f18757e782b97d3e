#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class ISound;

// Chooses a song's sample variant and the player for it, keeps the class-wide cache of AAC
// players for quiz preloading, and measures how long AAC samples take to load.
class SongPlayerManager {
public:
    static constexpr std::string_view FREE_LD_DIR_URL_SUFFIX = "free/";
    static constexpr std::string_view PAID_LD_DIR_URL_SUFFIX = "paid/20s/";
    static constexpr std::string_view PAID_HD_DIR_URL_SUFFIX = "paid/20sHD/";
    static constexpr int CACHE_LIMIT = 30;
    static constexpr int LOAD_TIME_COUNT_MAX = 5;
    static constexpr std::string_view MONO_10 = "aac-/mono/10s/";
    static constexpr std::string_view STEREO_10 = "aac-/stereo/10s/";
    static constexpr std::string_view MONO_15 = "aac-/mono/15s/";
    static constexpr std::string_view STEREO_15_SD = "aac-/stereo/15s/SD/";
    static constexpr std::string_view STEREO_15_HD = "aac-/stereo/15s/HD/";

    // The sample storage root (a setting; follows the program's storage-url).
    static const std::string& SAMPLE_DIR_URL();

    SongPlayerManager();
    virtual ~SongPlayerManager() = default;

    virtual std::int32_t averageLoadTime() const { return averageLoad; }
    // Null when the URL object offers no usable URL.
    virtual std::shared_ptr<ISound> getSound(const rt::Value& urlObject, bool hasVipBoost = false, bool cache = false);
    virtual std::shared_ptr<ISound> checkSoundCache(const std::string& url, bool cache = false);
    virtual std::shared_ptr<ISound> getSoundFromUrl(const std::string& url);
    virtual std::optional<std::string> getUrlString(const rt::Value& obj, bool hasVipBoost = false);
    virtual void adjustDownloadSpeed();
    virtual bool useHD();
    virtual bool isM4a(const std::string& url) const;
    virtual std::optional<std::string> getClassicUrl(const rt::Value& soundUrls, bool hasVipBoost = false);
    virtual bool isConnectionSlow() const;
    virtual bool isConnectionFast() const;
    virtual void logLoadingTime(std::int32_t time);

    // Pauses every cached player.
    static void pauseAll();
    // Drops the URL's cache entry (when `only` is given, only while it is that player).
    static void remove(const std::string& url, const ISound* only = nullptr);
    static void purgeOnCacheLimit();
    static void purgeSongCache();
    // How often pauseAll ran (for the application's focus tests).
    static int pauseAllCount() { return s_pauseAlls; }
    static std::size_t cacheSizeForTesting() { return cachedSounds().size(); }
    static std::shared_ptr<ISound> cachedForTesting(const std::string& url);
    static void resetForTesting();

    std::vector<std::int32_t> loadingTimes;
    std::int32_t vipSpeed {1};
    std::int32_t averageLoad;

protected:
    static std::map<std::string, std::shared_ptr<ISound>>& cachedSounds();

private:
    static void emptyCache();
    static inline int s_pauseAlls {0};
};

} // namespace brimble
