/*
 * Turns a song's URL object into a player. getSound() first has getUrlString() pick one address,
 * an AAC variant by device and measured load time or else the classic path, then checkSoundCache()
 * returns a cached or new player for it. Load times fed to logLoadingTime() set the average that
 * steers later choices, and these belong to one manager, while the player cache and the pause
 * counter are shared by the whole class. The cache is trimmed only when checkSoundCache(),
 * remove() or purgeOnCacheLimit() is called, not by a timer.
 */
#include "media/SongPlayerManager.h"

#include "brimsdk/anes/INetworkInfo.h"
#include "brimsdk/utils/BrimTools.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "media/ISound.h"
#include "media/M4aSound.h"
#include "media/Mp3Sound.h"
#include "media/SampleUrl.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <numeric>

namespace brimble {

const std::string& SongPlayerManager::SAMPLE_DIR_URL()
{
    return GameConfig::SAMPLE_DIR_URL();
}

// Starting 5 above the fast limit means a manager with no measurements doesn't count as fast, so a
// boosted song isn't moved up to HD before a real load was timed.
SongPlayerManager::SongPlayerManager()
    : averageLoad(GameConstants::fastSongLoadingTime + 5)
{
}

std::map<std::string, std::shared_ptr<ISound>>& SongPlayerManager::cachedSounds()
{
    // The map is built on first use, so it doesn't depend on the order in which other statics are
    // initialised. The reset hook is registered at the same moment, as there is nothing to clear
    // before that.
    static std::map<std::string, std::shared_ptr<ISound>> cache;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::SongPlayerManager", &SongPlayerManager::resetForTesting};
    return cache;
}

std::shared_ptr<ISound> SongPlayerManager::getSound(const rt::Value& urlObject, bool hasVipBoost, bool cache)
{
    auto url = getUrlString(urlObject, hasVipBoost);
    if (!url)
        return nullptr;
    return checkSoundCache(*url, cache);
}

std::optional<std::string> SongPlayerManager::getUrlString(const rt::Value& obj, bool hasVipBoost)
{
    const auto& noM4a = GameConstants::noM4aDevices;
    // A device with no known model counts as not listed and may still use AAC.
    bool listed = GameConstants::mobileDeviceModel
        && std::find(noM4a.begin(), noM4a.end(), *GameConstants::mobileDeviceModel) != noM4a.end();
    bool aac
        = GameConstants::useM4aLoading && !listed && (!brim::BrimTools::isAndroid() || GameConstants::useM4aOnAndroid);
    if (aac) {
        std::string_view key;
        if (hasVipBoost) {
            // The speed class moves before it is read, so a change shows in this very choice: from
            // the initial 1, a fast average gives 2 and the HD key. Each boosted request moves it,
            // even if the object then lacks the variant.
            adjustDownloadSpeed();
            key = vipSpeed == 1 ? STEREO_15_SD : vipSpeed == 2 ? STEREO_15_HD : MONO_15;
        } else {
            key = isConnectionSlow() ? MONO_10 : STEREO_10;
        }
        // A missing variant isn't replaced by another AAC one; the choice falls through to the
        // classic address.
        if (obj.isObject() && obj.hasOwn(key))
            return obj.get(key).toString();
    }
    return getClassicUrl(obj, hasVipBoost);
}

// Moves by at most one step per call and keeps vipSpeed within 0 to 2, so one change in the
// average can't jump from HD to mono.
void SongPlayerManager::adjustDownloadSpeed()
{
    if (isConnectionSlow() && vipSpeed != 0)
        --vipSpeed;
    else if (isConnectionFast() && vipSpeed != 2)
        ++vipSpeed;
}

bool SongPlayerManager::useHD()
{
    auto* game = IGame::instance();
    if (!GameConstants::isPremium && !(game && game->isCurrentUserVip()))
        return false;
    // Without a game there is no network information, so even a premium build gets the LD folder.
    auto* network = game ? game->networkInfo() : nullptr;
    return network && network->isOnWifi();
}

bool SongPlayerManager::isM4a(const std::string& url) const
{
    // Compares the last three characters with case, so "a.M4A" or an address with a query after
    // the extension is treated as MP3.
    return url.size() >= 3 && url.compare(url.size() - 3, 3, "m4a") == 0;
}

std::optional<std::string> SongPlayerManager::getClassicUrl(const rt::Value& soundUrls, bool hasVipBoost)
{
    rt::Value song = soundUrls.isObject() ? soundUrls.get("songUrl") : rt::Value();
    // The m4aUrl is a fallback for an absent or null songUrl only, and it is returned as given,
    // with no folder put in front.
    if (song.isNullish()) {
        rt::Value m4a = soundUrls.isObject() ? soundUrls.get("m4aUrl") : rt::Value();
        if (m4a.isNullish())
            return std::nullopt;
        return m4a.toString();
    }
    std::string value = song.toString();
    if (SampleUrl::isAbsolute(value))
        return value;
    // A refused songUrl ends the search with no address; m4aUrl isn't tried in its place.
    if (!SampleUrl::isPlainRelative(value)) {
        // Relative names stay inside the sample folder.
        Logger::warn("[SongPlayerManager]", "ignoring the songUrl \"" + SampleUrl::printable(value) + "\"");
        return std::nullopt;
    }
    std::string_view dir = FREE_LD_DIR_URL_SUFFIX;
    // The boost alone opens the paid folder, but HD also needs what useHD() asks for: a boosted
    // user who is neither premium nor VIP gets "paid/20s/".
    if (GameConstants::isPremium || hasVipBoost)
        dir = useHD() ? PAID_HD_DIR_URL_SUFFIX : PAID_LD_DIR_URL_SUFFIX;
    return SAMPLE_DIR_URL() + std::string(dir) + value;
}

bool SongPlayerManager::isConnectionSlow() const
{
    // Both limits are strict, so an average equal to one of them is neither slow nor fast on that
    // side and leaves vipSpeed alone.
    return averageLoad > GameConstants::slowSongLoadingTime;
}

bool SongPlayerManager::isConnectionFast() const
{
    return averageLoad < GameConstants::fastSongLoadingTime;
}

void SongPlayerManager::logLoadingTime(std::int32_t time)
{
    loadingTimes.push_back(time);
    // Keeps the newest five. After 100, 200, 300, 400, 500 and 600 the 100 is dropped, and the
    // average is 2000 / 5 = 400.
    if (static_cast<int>(loadingTimes.size()) > LOAD_TIME_COUNT_MAX)
        loadingTimes.erase(loadingTimes.begin());
    // The sum is 64 bits wide because five large 32-bit times could overflow 32 bits. The divisor
    // is at least 1, as a time was just added.
    std::int64_t sum = std::accumulate(loadingTimes.begin(), loadingTimes.end(), std::int64_t {0});
    averageLoad = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(loadingTimes.size()));
    Logger::info(
        "Average load time for past " + std::to_string(loadingTimes.size()) + " songs: " + std::to_string(averageLoad));
}

std::shared_ptr<ISound> SongPlayerManager::checkSoundCache(const std::string& url, bool cache)
{
    // Runs before the lookup, so when it purges, a URL that was cached a moment ago gets a new
    // player.
    purgeOnCacheLimit();
    auto* game = IGame::instance();
    bool caching = isM4a(url) && GameConstants::isMobile && GameConstants::quizPreloadingEnabled && game
        && game->isTestEnabled("quizPreloading");
    if (caching) {
        auto& sounds = cachedSounds();
        // The flag decides only whether a missing player is stored; one that is already there is
        // returned either way.
        if (cache && sounds.find(url) == sounds.end())
            sounds[url] = getSoundFromUrl(url);
        auto found = sounds.find(url);
        if (found != sounds.end() && found->second)
            return found->second;
    }
    return getSoundFromUrl(url);
}

std::shared_ptr<ISound> SongPlayerManager::getSoundFromUrl(const std::string& url)
{
    if (isM4a(url))
        return M4aSound::create(url);
    return Mp3Sound::create(url);
}

void SongPlayerManager::pauseAll()
{
    ++s_pauseAlls;
    // Iterates over a copy, so a pause() that changes the cache can't invalidate the loop, and the
    // copied pointers keep the players alive through it.
    auto copy = cachedSounds();
    for (auto& [url, sound] : copy)
        if (sound)
            sound->pause();
}

void SongPlayerManager::remove(const std::string& url, const ISound* only)
{
    purgeOnCacheLimit();
    auto& sounds = cachedSounds();
    auto found = sounds.find(url);
    // The identity check lets a second, uncached player for the same URL go away without evicting
    // the cached one. Erasing gives up the cache's reference and doesn't close the player.
    if (found != sounds.end() && found->second && (!only || found->second.get() == only))
        sounds.erase(found);
}

void SongPlayerManager::purgeOnCacheLimit()
{
    // Exactly 30 entries are allowed, and since the check precedes an insertion, a 31st can be
    // stored and stay until the next check.
    if (static_cast<int>(cachedSounds().size()) > CACHE_LIMIT)
        purgeSongCache();
}

void SongPlayerManager::purgeSongCache()
{
    if (auto* game = IGame::instance())
        game->logEvent("Purging M4A cache", rt::Value::null());
    emptyCache();
}

void SongPlayerManager::emptyCache()
{
    // Players no song holds are closed here, or their downloads and native players would live
    // on; a held one closes when its last song lets go.
    auto dropped = std::move(cachedSounds());
    // A moved-from map has no guaranteed content, so it is cleared explicitly. It must be empty
    // before the closing starts: a close() that leads back to remove() then finds no entry and
    // can't set off another purge.
    cachedSounds().clear();
    for (auto& [url, sound] : dropped)
        if (sound && sound->holders() == 0)
            sound->close();
}

std::shared_ptr<ISound> SongPlayerManager::cachedForTesting(const std::string& url)
{
    // Uses find() because operator[] would insert an empty entry and change the size the tests
    // count.
    auto found = cachedSounds().find(url);
    return found == cachedSounds().end() ? nullptr : found->second;
}

void SongPlayerManager::resetForTesting()
{
    s_pauseAlls = 0;
    // Drops the references without calling close(), unlike emptyCache().
    cachedSounds().clear();
}

} // namespace brimble
