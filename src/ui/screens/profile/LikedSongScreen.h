#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/loop/EventDispatcher.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileSubPage.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class MovieClip;
class Shape;
class Timer;
} // namespace rt

namespace brimble {

class ProfileDetails;
class Song;

// Every song a player likes, by title or by artist. The list may be long: a pool of at most 14 rows
// stands over a panel as tall as the whole list, and rows leaving one end are refilled and moved to
// the other as it scrolls. A bar in the header shows how much of the likes has arrived.
class LikedSongScreen : public ProfileTabbedPage {
public:
    static constexpr const char* TITLE_STATE = "tiSt";
    static constexpr const char* ARTIST_STATE = "arSt";
    static constexpr int MAX_OBJECTS = 14;
    static constexpr double ITEM_HEIGHT = 120;
    static constexpr double HEADER_HEIGHT = 92;
    static constexpr double MAX_SECONDS_SHOWN = 2000;
    static constexpr const char* QUALIFIED_NAME = "ui.screens.profile::LikedSongScreen";

    static std::shared_ptr<LikedSongScreen> create(const std::shared_ptr<ProfileDetails>& profileDetails);
    const rt::ClassInfo& classInfo() const override;

    // More of the profile's likes have been merged: the rows are rebuilt, the scroll kept.
    void onLikedSongsUpdated();
    // Realigns the pool with the scroll position (after a jump).
    void renderForPosition();
    void checkElementToMoveBackward();
    void checkElementToMoveUpward();

    int firstItemPosition() const { return _firstItemPosition; }
    bool hasReachedEnd() const { return _hasReachedEnd; }
    bool hasReachedBeginning() const { return _hasReachedBeginning; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& likedSongsPool() const { return _likedSongsPool; }
    const std::vector<std::shared_ptr<rt::Shape>>& linesDelimiterPool() const { return _linesDelimiterPool; }
    // The song each pool entry shows.
    const std::vector<std::shared_ptr<Song>>& poolSongs() const { return _poolSongs; }
    // How many times a row has been filled with a song since the screen was made.
    int rowFills() const { return _rowFills; }
    const std::vector<std::shared_ptr<Song>>& currentSortedList() const { return _currentSortedList; }
    const std::shared_ptr<rt::Sprite>& itemsContainer() const { return _itemsContainer; }
    const std::shared_ptr<rt::MovieClip>& loadingProgress() const { return _loadingProgress; }

private:
    explicit LikedSongScreen(std::shared_ptr<ProfileDetails> profileDetails);
    void build() override;
    void onReturn() override;
    void onScrollRestored() override;
    double scrollTop() const override;
    void onLeave() override;
    void back() override;
    void render() override;
    void render(bool animated);
    void markTab(const char* part, bool selected) override;
    void renderProgress(bool animated = true);
    std::vector<std::shared_ptr<Song>>& getSortedLists();
    void renderForState(const std::vector<std::shared_ptr<Song>>& list);
    void setupItem(std::size_t entry, const std::shared_ptr<Song>& song);
    void rememberScrollPosition();
    void fadeOutProgress();
    void startFadingOut();
    void fades();
    void onRowPressed(rt::Event& event) override;
    void onRowClicked(rt::Event& event) override;
    void onEnterFrame();
    double stageYOf(const rt::DisplayObject& row) const;
    std::size_t entry(int listIndex) const;

    std::shared_ptr<ProfileDetails> _profileDetails;
    bool _hasReachedEnd {false};
    bool _hasReachedBeginning {true};
    int _firstItemPosition {0};
    std::vector<std::shared_ptr<Song>> _currentSortedList;
    std::vector<std::shared_ptr<rt::Shape>> _linesDelimiterPool;
    std::vector<std::shared_ptr<rt::MovieClip>> _likedSongsPool;
    std::vector<std::shared_ptr<Song>> _poolSongs;
    std::shared_ptr<rt::Sprite> _itemsContainer;
    ProfilePageParts::TapFilter _tapFilter;
    std::shared_ptr<rt::MovieClip> _loadingProgress;
    std::shared_ptr<rt::Timer> _fadeOutTimer;
    double _scaleRatio {1};
    int _rowFills {0};
    rt::ListenerId _fadeListener {0};
    rt::ListenerId _timerListener {0};
};

} // namespace brimble
