/*
 * Shows the songs a profile's owner likes as a scrolling list sorted by title or artist, with a
 * loading bar in the header until the songs are in. A render updates the bar and tabs, sorts the
 * profile's list and builds a pool of at most MAX_OBJECTS rows from the top. While the list
 * scrolls, the row that leaves one edge is refilled and placed at the other. `_firstItemPosition`
 * is the list index of the topmost row, and a list index modulo the pool size gives its slot, so
 * the rows' order on screen rotates while the pool's own order stays fixed.
 */
#include "ui/screens/profile/LikedSongScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// A missing song, title or artist gives an empty key, which sorts before all others.
std::string sortKey(const Song* song, bool byArtist)
{
    if (!song)
        return {};
    return rt::toLowerCase((byArtist ? song->getArtist() : song->getTitle()).value_or(""));
}

} // namespace

RT_DISPLAY_CLASS_INFO(LikedSongScreen, LikedSongScreen::QUALIFIED_NAME)

std::shared_ptr<LikedSongScreen> LikedSongScreen::create(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    return std::shared_ptr<LikedSongScreen>(new LikedSongScreen(profileDetails));
}

LikedSongScreen::LikedSongScreen(std::shared_ptr<ProfileDetails> profileDetails)
    : ProfileTabbedPage(
        "Show Profile Songs", {{"masteredTab", TITLE_STATE, "TITLE_TAB"}, {"sentTab", ARTIST_STATE, "ARTIST_TAB"}})
    , _profileDetails(std::move(profileDetails))
{
    followScrollingEachFrame([this] { onEnterFrame(); });
}

// The order matters: the scale is needed for the positions below it, and the bar, header and tabs
// must exist before the first render touches them.
void LikedSongScreen::build()
{
    _currentState = TITLE_STATE;
    addPage("LIKED_SONGS_LABEL");
    _scaleRatio = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _scrollableContent->setY(HEADER_HEIGHT * _scaleRatio);
    _loadingProgress = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileProgressBar");
    _loadingProgress->stop();
    _header->addChild(_loadingProgress);
    _loadingProgress->setX(320);
    // Centres the bar in the scaled header, then moves it 20 units down.
    _loadingProgress->setY(20 + (HEADER_HEIGHT * _scaleRatio - _loadingProgress->height()) / 2);
    // The title and the bar share the header, so the title stays hidden until renderProgress or
    // the end of the fade shows it.
    requirePart(_header, "headerText")->setVisible(false);
    // The list panel tucks 12 units under the tab bar, so that their edges join.
    addTabBar("LikedSongsTop", 15, 1, -12);
    // Without animation, so a list that is already complete shows the title at once instead of a
    // fading bar.
    render(false);
    if (ProfileController* profiles = ProfileController::instance())
        profiles->fetchAdditionalSongDetails(_profileDetails, std::string(ProfileDetails::PROFILE_LIKES_MODE));
}

void LikedSongScreen::onReturn()
{
    render(false);
}

// Must stay equal to the y that build gives the scrollable content.
double LikedSongScreen::scrollTop() const
{
    return HEADER_HEIGHT * _scaleRatio;
}

// A restored position is a jump, not a movement with a speed that the frame handler could follow,
// so the rows are brought to it here.
void LikedSongScreen::onScrollRestored()
{
    renderForPosition();
}

void LikedSongScreen::render()
{
    render(true);
}

void LikedSongScreen::render(bool animated)
{
    renderProgress(animated);
    renderTabs();
    renderForState(getSortedLists());
}

// Frame 1 stands for 0%, so the frame is the percentage plus one: 30 of 120 songs give 25, frame
// 26 and the text "25%". Frame 100 is read as 100%, and reaching the end of the song list goes
// there whatever the count says.
void LikedSongScreen::renderProgress(bool animated)
{
    if (!_profileDetails || !_loadingProgress)
        return;
    const int total = _profileDetails->getNumberOfLikes();
    // A player who likes nothing has nothing to load: a bar left at its first frame would stand in
    // the header for good in place of the title.
    if (total < 1) {
        _loadingProgress->setVisible(false);
        requirePart(_header, "headerText")->setVisible(true);
        return;
    }
    const double loaded = static_cast<double>(_profileDetails->getLikes().size());
    const int pct = rt::toInt32(loaded * 100 / total);
    int frame = _profileDetails->getHasReachedSongListEnd(ProfileDetails::PROFILE_LIKES_MODE) ? 100 : pct + 1;
    // More songs than the count (a count the server got wrong) still fills the bar, no further.
    frame = std::clamp(frame, 1, 100);
    _loadingProgress->gotoAndStop(frame);
    const int shown = frame == 100 ? 100 : frame - 1;
    requirePart<rt::TextField>(_loadingProgress, "amount")->setText(std::to_string(shown) + "%");
    // A bar already hidden has done its work; without this check a later update would start the
    // fade for it again.
    if (shown != 100 || !_loadingProgress->visible())
        return;
    if (animated) {
        fadeOutProgress();
    } else {
        _loadingProgress->setVisible(false);
        requirePart(_header, "headerText")->setVisible(true);
    }
}

void LikedSongScreen::fadeOutProgress()
{
    // The timer pointer is kept after the timer has fired or been stopped, so a screen starts this
    // delay at most once however many updates follow.
    if (_fadeOutTimer)
        return;
    _fadeOutTimer = rt::Timer::create(MAX_SECONDS_SHOWN, 1);
    // The listener holds the screen weakly, so a waiting timer does not keep it alive.
    std::weak_ptr<LikedSongScreen> weak = weakSelf(this);
    _timerListener = _fadeOutTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [weak] {
        if (auto s = weak.lock())
            s->startFadingOut();
    });
    _fadeOutTimer->start();
}

void LikedSongScreen::startFadingOut()
{
    if (_fadeOutTimer) {
        _fadeOutTimer->stop();
        _fadeOutTimer->reset();
        _fadeOutTimer->removeEventListener(_timerListener);
        _timerListener = 0;
    }
    std::weak_ptr<LikedSongScreen> weak = weakSelf(this);
    // Drops an earlier fade first: two listeners would take 0.1 off the alpha in each frame.
    removeEventListener(_fadeListener);
    _fadeListener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto s = weak.lock())
            s->fades();
    });
}

// Runs once a frame, so from full alpha the bar is gone after twenty frames and the title takes
// its place.
void LikedSongScreen::fades()
{
    _loadingProgress->setAlpha(_loadingProgress->alpha() - 0.05);
    // A small margin: twenty steps of 0.05 do not add up to exactly 1 in binary.
    if (_loadingProgress->alpha() > 1e-9)
        return;
    removeEventListener(_fadeListener);
    _fadeListener = 0;
    _loadingProgress->setVisible(false);
    requirePart(_header, "headerText")->setVisible(true);
}

void LikedSongScreen::markTab(const char* part, bool selected)
{
    auto tab = requirePart<rt::MovieClip>(_contentTop, part);
    tab->gotoAndStop(selected ? "selected" : "unselected");
    requirePart<rt::TextField>(tab, "textfield")->setTextColor(selected ? 0x4C626D : 0x82A3B4);
}

// Sorts the profile's own list in place and returns a reference to it, so whoever reads that list
// sees the new order. As the sort is stable, going from the title tab to the artist tab leaves
// each artist's songs in title order.
std::vector<std::shared_ptr<Song>>& LikedSongScreen::getSortedLists()
{
    static std::vector<std::shared_ptr<Song>> none;
    if (!_profileDetails) {
        // The caller gets a reference it can change, so the shared empty list is cleared before
        // each use.
        none.clear();
        return none;
    }
    auto& list = _profileDetails->likes();
    const bool byArtist = _currentState == ARTIST_STATE;
    // Keys once per song, then a stable sort: songs equal but for letter case keep their order.
    std::vector<std::pair<std::string, std::shared_ptr<Song>>> keyed;
    keyed.reserve(list.size());
    for (const auto& song : list)
        keyed.emplace_back(sortKey(song.get(), byArtist), song);
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto& a, const auto& b) { return rt::compareUtf16(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[i].second);
    return list;
}

// Throws away the rows and builds new ones for the start of the list. A caller that wants to keep
// its scroll position must bring the rows to it afterwards, as renderForPosition does.
void LikedSongScreen::renderForState(const std::vector<std::shared_ptr<Song>>& list)
{
    _content->removeChildren();
    _itemsContainer = rt::Sprite::create();
    const int length = static_cast<int>(list.size());
    _content->addChild(ProfilePageParts::listBackground(length, ITEM_HEIGHT));
    _content->addChild(_itemsContainer);
    _currentSortedList = list;
    _firstItemPosition = 0;
    const int n = std::min(length, MAX_OBJECTS);
    _likedSongsPool.clear();
    _poolSongs.clear();
    _linesDelimiterPool.clear();
    for (int i = 0; i < n; ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityLikeItem");
        listenToRow(row);
        // Row and song slot must exist before setupItem, which ignores an entry beyond the pool
        // and writes to the song slot.
        _likedSongsPool.push_back(row);
        _poolSongs.emplace_back();
        setupItem(static_cast<std::size_t>(i), list[static_cast<std::size_t>(i)]);
        _itemsContainer->addChild(row);
        row->setX(14);
        row->setY(ITEM_HEIGHT * i + 12);
        auto [grey, white] = ProfilePageParts::addSeparators(*_content, ITEM_HEIGHT * (i + 1));
        if (grey) {
            // Lines are stored in pairs, grey then white: slot k owns entries 2k and 2k + 1, which
            // the recycling below relies on.
            _linesDelimiterPool.push_back(grey);
            _linesDelimiterPool.push_back(white);
        }
    }
}

// Puts a song into a pool slot; an entry out of range or a null song leaves the row as it was.
void LikedSongScreen::setupItem(std::size_t entry, const std::shared_ptr<Song>& song)
{
    if (entry >= _likedSongsPool.size() || !song)
        return;
    const auto& row = _likedSongsPool[entry];
    _poolSongs[entry] = song;
    ++_rowFills;
    std::weak_ptr<rt::MovieClip> weakRow = row;
    std::weak_ptr<LikedSongScreen> weak = weakSelf(this);
    std::weak_ptr<Song> weakSong = song;
    // Tells whether this slot still shows the song. It turns false when the screen or the song is
    // gone, or when the slot has been recycled for another song.
    ProfilePageParts::fillLikeItem(row, song, [weak, entry, weakSong] {
        auto s = weak.lock();
        auto shown = weakSong.lock();
        return s && shown && entry < s->_poolSongs.size() && s->_poolSongs[entry] == shown;
    });
}

// Measured on the stage, so the scrolling of the parents counts: below 0 the row's top is above
// the stage.
double LikedSongScreen::stageYOf(const rt::DisplayObject& row) const
{
    return _itemsContainer->localToGlobal(rt::Point(0, row.y())).y;
}

// Adding n handles negative indices: with 10 rows, -1 gives slot 9. The pool must not be empty,
// which both callers check first.
std::size_t LikedSongScreen::entry(int listIndex) const
{
    const int n = static_cast<int>(_likedSongsPool.size());
    return static_cast<std::size_t>(((listIndex % n) + n) % n);
}

// An empty list has no pool to recycle.
void LikedSongScreen::checkElementToMoveBackward()
{
    const int n = static_cast<int>(_likedSongsPool.size());
    if (n == 0 || !_itemsContainer)
        return;
    const int length = static_cast<int>(_currentSortedList.size());
    double t = stageYOf(*_likedSongsPool[entry(_firstItemPosition)]);
    // Counts how many whole pools the top row lies above the stage, to jump over songs nobody
    // would see. With 10 rows and 100 songs, a top row 45 row heights up gives 4, reduced to 2, so
    // the first position goes from 0 to 20 and the loop below does the rest.
    int skip = rt::toInt32(t / (-ITEM_HEIGHT * n));
    if (skip >= 2)
        skip -= 2;
    skip = std::max(std::min(skip, length / n - 3), 0);
    // Whatever the rows' geometry, a skip leaves a full span of songs to refill every row after it:
    // rows left unfilled at the list's end would stand at stale places, and a later move upward
    // would read past the list.
    skip = std::min(skip, std::max((length - 2 * n - _firstItemPosition) / n, 0));
    _firstItemPosition += skip * n;
    // Each pass takes the topmost row and sets it below the bottom one with the next song.
    while (!_hasReachedEnd && stageYOf(*_likedSongsPool[entry(_firstItemPosition)]) < 0) {
        _hasReachedBeginning = false;
        // The bottom row already shows the last song, so there is nothing to refill with.
        if (_firstItemPosition + n >= length) {
            _hasReachedEnd = true;
            break;
        }
        // Bottom and moved slot are both worked out before the first position changes, as they
        // depend on it.
        const auto& bottom = _likedSongsPool[entry(_firstItemPosition + n - 1)];
        const std::size_t moved = entry(_firstItemPosition);
        const auto& row = _likedSongsPool[moved];
        _firstItemPosition += 1;
        setupItem(moved, _currentSortedList[static_cast<std::size_t>(_firstItemPosition + n - 1)]);
        double y = bottom->y() + ITEM_HEIGHT;
        // The skipped distance is added once, to the first row moved; later rows build on that
        // row's y. In the example above, song 30 goes 1 + 20 row heights below the row of song 9,
        // so at its proper place.
        if (skip >= 1) {
            y += skip * n * ITEM_HEIGHT;
            skip = 0;
        }
        row->setY(y);
        if (2 * moved + 1 < _linesDelimiterPool.size()) {
            _linesDelimiterPool[2 * moved]->setY(y + 108);
            _linesDelimiterPool[2 * moved + 1]->setY(y + 107);
        }
    }
}

// The reverse of the move above: a bottom row that starts below the stage goes on top with the
// previous song. It has no skip, so a long jump upward passes through every song between.
void LikedSongScreen::checkElementToMoveUpward()
{
    const int n = static_cast<int>(_likedSongsPool.size());
    if (n == 0 || !_itemsContainer)
        return;
    const double stageHeight = UIUtils::stageHeight;
    while (!_hasReachedBeginning && stageYOf(*_likedSongsPool[entry(_firstItemPosition + n - 1)]) > stageHeight) {
        if (_firstItemPosition == 0) {
            _hasReachedBeginning = true;
            break;
        }
        _hasReachedEnd = false;
        const auto& top = _likedSongsPool[entry(_firstItemPosition)];
        const std::size_t moved = entry(_firstItemPosition + n - 1);
        const auto& row = _likedSongsPool[moved];
        _firstItemPosition -= 1;
        setupItem(moved, _currentSortedList[static_cast<std::size_t>(_firstItemPosition)]);
        row->setY(top->y() - ITEM_HEIGHT);
        // The lines above the moved row belong to the slot before it, which now holds the bottom
        // row. At position 0 this is entry(-1), the last slot.
        const std::size_t lines = entry(_firstItemPosition - 1);
        if (2 * lines + 1 < _linesDelimiterPool.size()) {
            _linesDelimiterPool[2 * lines]->setY(row->y() - 10);
            _linesDelimiterPool[2 * lines + 1]->setY(row->y() - 12);
        }
    }
}

// For a jump in either direction. The end mark is cleared so that the downward pass can run; a row
// moved there clears the beginning mark for the upward pass.
void LikedSongScreen::renderForPosition()
{
    _hasReachedEnd = false;
    checkElementToMoveBackward();
    checkElementToMoveUpward();
}

void LikedSongScreen::onEnterFrame()
{
    if (!_scrollController)
        return;
    // Positive speed brings later songs into view, negative speed earlier ones; at rest no row
    // moves.
    const double speed = _scrollController->speed().y;
    if (speed > 0)
        checkElementToMoveBackward();
    else if (speed < 0)
        checkElementToMoveUpward();
}

void LikedSongScreen::onRowPressed(rt::Event& event)
{
    if (auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget()))
        _tapFilter.press(*row);
}

void LikedSongScreen::onRowClicked(rt::Event& event)
{
    auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!row || !_tapFilter.release(*row))
        return;
    auto found
        = std::find_if(_likedSongsPool.begin(), _likedSongsPool.end(), [row](const auto& r) { return r.get() == row; });
    // An update may have rebuilt the pool since the press, so a row that is no longer in it is
    // ignored.
    if (found == _likedSongsPool.end())
        return;
    const auto& song = _poolSongs[static_cast<std::size_t>(found - _likedSongsPool.begin())];
    ScreenArt::playClick();
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    // The last argument is true only for a mouse event in the row's leftmost 100 units.
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showSongDetailScreen(song, mouse && mouse->localX < 100);
}

void LikedSongScreen::onLikedSongsUpdated()
{
    // The position must be saved while the controller still exists, and the new controller is set
    // up only after the rows are rebuilt.
    rememberScrollPosition();
    dropScrollController();
    render(true);
    setupScrollController();
}

void LikedSongScreen::rememberScrollPosition()
{
    if (_scrollController)
        _previousScrollPosition = _scrollController->scrollPosition().y;
}

// Saves the position before the base class leaves, then ends the delay and the fade. The timer
// object stays, so the delay does not start again; on return, render(false) hides a full bar at
// once.
void LikedSongScreen::onLeave()
{
    rememberScrollPosition();
    ProfileTabbedPage::onLeave();
    removeEventListener(_fadeListener);
    _fadeListener = 0;
    if (_fadeOutTimer) {
        _fadeOutTimer->removeEventListener(_timerListener);
        _timerListener = 0;
        _fadeOutTimer->stop();
    }
}

void LikedSongScreen::back()
{
    PictureManager::resetArtwork();
    ProfileTabbedPage::back();
}

} // namespace brimble
