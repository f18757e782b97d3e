#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/loop/EventDispatcher.h"
#include "ui/generic/Screen.h"
#include "ui/screens/profile/ProfilePageParts.h"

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
class ScrollController;
class Song;

// Every song a player likes, by title or by artist. The list may be long: a pool of at most 14 rows
// stands over a panel as tall as the whole list, and rows leaving one end are refilled and moved to
// the other as it scrolls. A bar in the header shows how much of the likes has arrived.
class LikedSongScreen : public Screen {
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

    const std::string& currentState() const { return _currentState; }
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
    const std::shared_ptr<rt::Sprite>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& contentTop() const { return _contentTop; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& loadingProgress() const { return _loadingProgress; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

private:
    explicit LikedSongScreen(std::shared_ptr<ProfileDetails> profileDetails);
    void onArrive() override;
    void onLeave() override;
    void setupContent();
    void render(bool animated = true);
    void renderProgress(bool animated = true);
    void renderTabs();
    void setTabState(const std::shared_ptr<rt::MovieClip>& tab, bool selected);
    std::vector<std::shared_ptr<Song>>& getSortedLists();
    void renderForState(const std::vector<std::shared_ptr<Song>>& list);
    void setupItem(std::size_t entry, const std::shared_ptr<Song>& song);
    void setupScrollController();
    void dropScrollController();
    void fadeOutProgress();
    void startFadingOut();
    void fades();
    void selectTab(const char* state);
    void onItemMouseDown(rt::Event& event);
    void onItemClicked(rt::Event& event);
    void onEnterFrame();
    void back();
    double stageYOf(const rt::DisplayObject& row) const;
    std::size_t entry(int listIndex) const;

    std::string _currentState;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _contentTop;
    std::shared_ptr<rt::Sprite> _content;
    std::shared_ptr<ScrollController> _scrollController;
    bool _hasReachedEnd {false};
    bool _hasReachedBeginning {true};
    int _firstItemPosition {0};
    std::vector<std::shared_ptr<Song>> _currentSortedList;
    std::vector<std::shared_ptr<rt::Shape>> _linesDelimiterPool;
    std::vector<std::shared_ptr<rt::MovieClip>> _likedSongsPool;
    std::vector<std::shared_ptr<Song>> _poolSongs;
    bool _alreadyDrawn {false};
    std::shared_ptr<rt::Sprite> _itemsContainer;
    ProfilePageParts::TapFilter _tapFilter;
    std::shared_ptr<rt::MovieClip> _loadingProgress;
    std::shared_ptr<rt::Timer> _fadeOutTimer;
    double _scaleRatio {1};
    double _previousScrollPosition {0};
    int _rowFills {0};
    rt::ListenerId _frameListener {0};
    rt::ListenerId _fadeListener {0};
    rt::ListenerId _timerListener {0};
};

} // namespace brimble
