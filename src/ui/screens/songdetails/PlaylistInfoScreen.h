#pragma once

#include "ui/screens/shop/GenericShopScreen.h"

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class Sprite;
class Timer;
} // namespace rt

namespace brimble {

class Genre;
class Playlist;
class Song;
struct ScreenRegistry;

// The shop's page of one playlist: cover, title, mastery, and either a buy button or the activation
// switch of an owned playlist, the try-for-free offer of a new release, and its songs five to a page.
class PlaylistInfoScreen : public GenericShopScreen {
public:
    static constexpr int SONGS_PER_PAGE = 5;
    static constexpr double BUY_INTERVAL_MS = 1000;
    // A new page waits for this many overlay ticks at the least.
    static constexpr int MIN_OVERLAY_TICKS = 4;

    static std::shared_ptr<PlaylistInfoScreen> create(
        const std::string& playlistId = {}, const std::string& refScreen = {}, bool showOnOffButton = true);
    ~PlaylistInfoScreen() override;
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void updateWithPlaylist(const std::shared_ptr<Genre>& genre);
    void hasBoughtPlaylist(const std::shared_ptr<Genre>& genre);
    void displayActivationState(bool activated);
    using SongList = std::vector<std::shared_ptr<Song>>;
    // A page of the playlist's songs, in place of the one shown.
    void updateWithSongs(const SongList& songs, bool hasReachedEnd);
    void destroyCurrentSongs();
    void disablePagingIfNeeded(bool hasReachedEnd = false);

    // The cover's address: the cover folder and the picture's name as one path segment; none for a
    // name that would climb out of the folder.
    static std::optional<std::string> coverUrl(const std::optional<std::string>& picUrl);
    // The row's title: over 30 characters, the first 28 and "...".
    static std::string shortTitle(const std::string& title);

    int pageNumber() const { return _pageNumber; }
    const std::shared_ptr<rt::Sprite>& loadingOverlay() const { return _loadingOverlay; }
    const std::vector<std::shared_ptr<Song>>& currentSongs() const { return _currentSongs; }
    const std::shared_ptr<rt::MovieClip>& info() const { return _info; }

protected:
    void setup() override;
    void onLeave() override;

private:
    PlaylistInfoScreen(const std::string& playlistId, const std::string& refScreen, bool showOnOffButton);
    void drawPlaylistInfo();
    void drawSongs();
    void wireArrows();
    void onPlaylistPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    static void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    void onNextPage();
    void onPreviousPage();
    void showLoadingOverlay();
    void removeLoadingOverlay();
    void onOverlayTick();
    void stopTimer();
    void onSwitchClick();
    void onTryForFreeButtonClick();
    void onBuy();

    std::string _playlistId;
    std::shared_ptr<Playlist> _playlist;
    std::shared_ptr<Genre> _genre;
    std::string _refScreen;
    bool _showOnOffButton {true};
    std::vector<std::shared_ptr<Song>> _currentSongs;
    int _pageNumber {0};
    std::shared_ptr<rt::MovieClip> _info;
    std::shared_ptr<rt::Sprite> _loadingOverlay;
    std::shared_ptr<rt::Timer> _timer;
    bool _canRemoveLoadingScreen {false};
    bool _songDataReceived {false};
    double _lastBuyIntentTimestamp {0};
};

} // namespace brimble
