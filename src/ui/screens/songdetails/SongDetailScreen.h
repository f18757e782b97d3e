#pragma once

#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class BitmapData;
class Event;
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class BandsInTownInterface;
class IsLikedSearchResults;
class LoadingOverlay;
class Song;
class SpotifySearchDoneEvent;
class SpotifySearchManager;
struct ScreenRegistry;

// The page about one song: cover, title and artist, its clip, the like button, the row of options
// (music store, streaming app, music video, the artist's next concert), sharing, and the report form.
class SongDetailScreen : public Screen {
public:
    static constexpr std::string_view LOG_TAG = "SongDetailScreen";
    static constexpr int TITLE_MAX_LENGTH = 24;
    static constexpr double OPTION_GAP = 15;

    static std::shared_ptr<SongDetailScreen> create(std::shared_ptr<Song> songData = nullptr,
        bool startPlayingSong = true, std::optional<std::string> playlistData = std::nullopt, bool disposeSong = true);
    ~SongDetailScreen() override;
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // Shows another song in this page, which stands on the stage.
    void updateContent(const std::shared_ptr<Song>& song);

    // The text cut to `maxLenTxt` characters followed by "..." when longer; -1 never cuts.
    static void setFormattedTextWithTrailingDots(
        const std::shared_ptr<rt::TextField>& textfield, const std::string& text, int maxLenTxt = -1);

    const std::shared_ptr<rt::MovieClip>& songDetail() const { return _songDetail; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<LoadingOverlay>& loadingOverlay() const { return _loadingOverlay; }
    const std::shared_ptr<BandsInTownInterface>& bandsInTownManager() const { return _bandsInTownManager; }
    const std::shared_ptr<SpotifySearchManager>& spotifySearchManager() const { return _spotifySearchManager; }

private:
    SongDetailScreen(std::shared_ptr<Song> songData, bool startPlayingSong, std::optional<std::string> playlistData,
        bool disposeSong);
    void startFetchingSongInfo();
    void onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value);
    void onArrive() override;
    void onLeave() override;
    void bindPlayButton();
    void updateSocialFeatureInfo();
    void setupHeader();
    bool isOnTour() const;
    void displayLoadingOverlay();
    void removeLoadingOverlay();
    void onCloseButtonClick();
    void onReportSong();
    void onArtworkLoadedForSocialPane(
        const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container);
    void onLikeButtonChangingUpdatePicture();
    void onLikeButtonClicked();
    void onUnlikeButtonClicked();
    void onPlayMusicButtonClick();
    void onCloseCallback() { }

    // The options.
    void configOption(const std::shared_ptr<rt::MovieClip>& instance, const std::string& iconFrameId);
    void layoutExploreItems();
    void oniTunesOptionClick();
    void onAmazonMP3OptionClick();
    void onSpotifyOptionClick();
    void onYoutubeOptionClick();
    void onTwitterOptionClick();
    void onFacebookOptionClick();
    void onTellAFriendOptionClick();
    // The share sheet of the given type, about this page's song.
    void showSocialPopUp(const std::string& type);
    void onTourBtnClick();
    void onSpotifySearchDone(SpotifySearchDoneEvent& event);
    void onSpotifyLoadingScreenCloseBtnClick();
    void onNoResultsSpotifyClose();
    std::string songTitle() const;

    std::shared_ptr<Song> _songData;
    std::optional<std::string> _playlistData;
    bool _startPlayingSong {true};
    bool _disposeSong {true};
    std::shared_ptr<rt::MovieClip> _songDetail;
    std::shared_ptr<IsLikedSearchResults> _likedSongs;
    rt::Value _playbackEvents;
    std::shared_ptr<BandsInTownInterface> _bandsInTownManager;
    std::shared_ptr<SpotifySearchManager> _spotifySearchManager;
    std::shared_ptr<LoadingOverlay> _loadingOverlay;
    std::shared_ptr<rt::MovieClip> _header;
    // The state the player last gave the like button: a later header refresh keeps it rather
    // than the liked state read before the tap.
    std::optional<bool> _likedByTap;
    // Watched by what calls back later (replies, popups, the search overlays): it may come after the page died.
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble
