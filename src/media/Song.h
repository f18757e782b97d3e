#pragma once

#include "media/ILikeableObject.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Event;
}

namespace brimble {

class ISound;

// One song as the game server describes it: title, artist, cover, store ids and sample URLs.
// load() asks the game's song player manager for a player and drives it.
class Song : public ILikeableObject, public std::enable_shared_from_this<Song> {
public:
    // Called with the player's completion event, or null when the song already had a player.
    using LoadCallback = std::function<void(rt::Event*)>;

    static constexpr std::int32_t MAX_LOAD_COUNT = 10;
    static const std::string& PICTURE_DIR_URL();
    static const std::string& GEO_RIOT_BASE_URL();
    static const std::string& GEO_RIOT_SUFFIX_URL();

    explicit Song(const rt::Value& data = rt::Value::null());
    ~Song();

    const std::optional<std::string>& getId() const { return id; }
    const std::optional<std::string>& getArtist() const { return artist; }
    const std::optional<std::string>& getTitle() const { return title; }
    std::int32_t getPausePosition() const { return pausePosition; }
    std::string getBackEndLikeId() const override { return id.value_or(std::string()); }
    // The "songUrl" entry as stored (none when absent); the flags change nothing.
    std::optional<std::string> getFullUrl(bool hasVipBoost = false, bool useHD = false) const;
    std::optional<std::string> getPictureUrl() const;
    std::optional<std::string> getOpenGraphUrl() const override;
    std::string getItunesUrl() const;
    std::string getAmazonMP3Url() const;
    std::string getYoutubePopUpUrl() const;
    std::vector<std::string> getPossibleProposals() const;
    std::string getProposalFromType(const std::string& type) const;

    void load(LoadCallback callback, bool hasVipBoost = false, bool useHD = false, bool cache = false);
    void restartIfNeeded();
    void abort();
    void play();
    void pause();
    std::int32_t stop();
    std::int32_t getPosition() const;
    double progress() const;
    rt::Value getPlaybackData() const;

    const rt::Value& soundUrls() const { return _soundUrls; }
    const std::shared_ptr<ISound>& sound() const { return _sound; }
    std::int32_t loadCount() const { return _loadCount; }
    bool hasMadeProgress() const { return _hasMadeProgress; }
    // Whether the last load gave up (its error popup or the offline return to the main screen):
    // it reports nothing any more.
    bool hasGivenUp() const { return _gaveUp; }

    std::optional<std::string> artist;
    std::optional<std::string> title;
    std::optional<std::string> albumASIN;
    std::optional<std::string> trackASIN;
    std::optional<std::string> picUrl;
    std::optional<std::string> id;
    rt::Value itunesUrl {rt::Value::null()};
    std::int32_t pausePosition {-1};

private:
    void onComplete(rt::Event& event);
    void onError();
    void onProgress();
    void removeListeners();
    void showSongErrorPopup();

    std::shared_ptr<ISound> _sound;
    rt::Value _soundUrls;
    LoadCallback _callback;
    std::int32_t _loadCount {0};
    bool _cache {false};
    bool shouldRetryWithVip {false};
    bool shouldRetryWithHd {false};
    bool _hasMadeProgress {false};
    bool _gaveUp {false};
    rt::ListenerId _completeListener {0};
    rt::ListenerId _errorListener {0};
    rt::ListenerId _progressListener {0};
};

} // namespace brimble
