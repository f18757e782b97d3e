/*
 * Compares two people's music in three tabs: mastered playlists, sent playlists and the songs both
 * like. A tab click stores the new state and calls renderForState, which marks the tab, has one of
 * three render methods refill the panel and then runs the callback given to create. Those methods
 * begin with startPanel, which empties the panel, and add their rows through addRow. In the likes
 * tab a click is traced back to its song by the row's position, so _rows and _rowSongs must stay
 * in step.
 */
#include "ui/MusicCompatibilityDetailList.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/ToggleButton.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr std::uint32_t DARK_TEXT = 0x4C626D;
constexpr std::uint32_t GREY_TEXT = 0xADBAC0;

// Highest first by a numeric key, stable, so that equal keys keep the profile's order.
template<typename Key> void sortDescending(std::vector<std::shared_ptr<Genre>>& list, Key key)
{
    // A null entry counts as 0 instead of being dereferenced. The comparison must stay a strict >,
    // because stable_sort needs equal keys to compare false both ways.
    std::stable_sort(list.begin(), list.end(),
        [&key](const auto& a, const auto& b) { return (a ? key(*a) : 0) > (b ? key(*b) : 0); });
}

// Null stands for a position past the end as well as for an empty entry, and the row code hides
// that side in both cases.
const Genre* at(const std::vector<std::shared_ptr<Genre>>& list, std::size_t i)
{
    return i < list.size() ? list[i].get() : nullptr;
}

void showNamed(const std::shared_ptr<rt::TextField>& field, const Genre* genre, bool inCommon)
{
    if (!field)
        return;
    field->setVisible(genre != nullptr);
    if (!genre)
        return;
    // Dark marks a playlist that the other person has too, grey one that they do not.
    field->setTextColor(inCommon ? DARK_TEXT : GREY_TEXT);
    FontManager::setFormatedText(field, genre->getName().value_or(""));
}

} // namespace

std::shared_ptr<MusicCompatibilityDetailList> MusicCompatibilityDetailList::create(
    const std::shared_ptr<ProfileDetails>& profileDetails, std::function<void()> renderCallback)
{
    // Nothing is built or rendered here; that waits for onFirstArrival.
    std::shared_ptr<MusicCompatibilityDetailList> list(new MusicCompatibilityDetailList());
    list->_profileDetails = profileDetails;
    list->_callback = std::move(renderCallback);
    return list;
}

void MusicCompatibilityDetailList::onFirstArrival()
{
    // Must be set before renderForState, which picks the tab and the rows from it.
    currentStateValue = MASTERED_STATE;
    _content = rt::Sprite::create();
    _content->setY(155);
    _view = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityDetailListView");
    // Added before the view, so the view's fixed parts are drawn above the rows.
    addChild(_content);
    addChild(_view);
    setupFixedContent();
    setupTabs();
    renderForState();
}

void MusicCompatibilityDetailList::setupFixedContent()
{
    auto opponentName = Screen::requirePart<rt::TextField>(_view, "opponentName");
    auto userName = Screen::requirePart<rt::TextField>(_view, "userName");
    if (_profileDetails)
        FontManager::setFormatedText(opponentName, _profileDetails->getName());
    TranslationManager::setText(userName, "ME");
    auto userPicture = Screen::requirePart<rt::MovieClip>(_view, "userPicture");
    auto opponentPicture = Screen::requirePart<rt::MovieClip>(_view, "opponentPicture");
    auto photo = [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
        ProfilePageParts::addPhoto(data, container, 70);
    };
    IGame* game = IGame::instance();
    // Without a game or an id the result is empty, and the picture is left as the symbol has it.
    if (auto id = game ? game->getUserFacebookId() : std::nullopt)
        PictureManager::loadOtherUserPicture(
            *id, {}, photo, Screen::requirePart<rt::MovieClip>(userPicture, "picture"));
    if (auto id = _profileDetails ? _profileDetails->getFacebookId() : std::nullopt)
        PictureManager::loadOtherUserPicture(
            *id, {}, photo, Screen::requirePart<rt::MovieClip>(opponentPicture, "picture"));
    struct Tab {
        const char* name;
        const char* key;
    } tabs[] {{"masteredTab", "MASTERED_TAB"}, {"sentTab", "SENT_TAB"}, {"likeTab", "LIKE_TAB"}};
    for (const auto& tab : tabs) {
        auto button = Screen::requirePart(_view, tab.name);
        auto description = Screen::requirePart<rt::TextField>(button, "description");
        TranslationManager::setText(description, tab.key);
        // Follows setText, since the centring depends on the text in the field.
        UIUtils::verticalCenterTextfield(description);
        button->setCacheAsBitmap(true);
    }
    // The element type is spelled out because the list mixes movie clips and text fields; it
    // converts them to one common pointer type that the loop can run over.
    for (const std::shared_ptr<rt::DisplayObject>& cached : std::initializer_list<std::shared_ptr<rt::DisplayObject>> {
             userPicture, opponentPicture, userName, opponentName})
        cached->setCacheAsBitmap(true);
}

void MusicCompatibilityDetailList::setupTabs()
{
    for (auto [name, state] :
        {std::pair {"masteredTab", MASTERED_STATE}, {"sentTab", SENT_STATE}, {"likeTab", LIKES_STATE}}) {
        // The init capture makes a copy of the structured binding, which a lambda cannot capture
        // by its plain name before C++20.
        Screen::requirePart(_view, name)
            ->addEventListener(rt::MouseEvent::CLICK, weakSelf(this), [this, state = state] { goToTab(state); });
    }
}

void MusicCompatibilityDetailList::goToTab(const char* state)
{
    ScreenArt::playClick();
    // There is no check for the current tab, so tapping it again renders it afresh.
    currentStateValue = state;
    renderForState();
}

void MusicCompatibilityDetailList::onLikedSongsUpdated()
{
    // The other tabs do not show liked songs, and the likes tab reads the list anew whenever it is
    // rendered, so nothing is lost by skipping the update here.
    if (currentStateValue == LIKES_STATE)
        renderForState();
}

void MusicCompatibilityDetailList::renderForState()
{
    updateTabs();
    for (const char* name : {"opponentName", "userName", "opponentPicture", "userPicture"})
        Screen::requirePart(_view, name)->setVisible(true);
    if (currentStateValue == MASTERED_STATE)
        renderMasteredItems();
    else if (currentStateValue == SENT_STATE)
        renderSentItems();
    else if (currentStateValue == LIKES_STATE)
        renderLikesItems();
    // Runs after the rows are in place, so the callback sees the finished panel. It runs on every
    // render, not just the first.
    if (_callback)
        _callback();
}

void MusicCompatibilityDetailList::updateTabs()
{
    auto tab = [this](const char* name) { return Screen::requirePart<ToggleButton>(_view, name); };
    // Clearing all three first leaves at most one selected; a state that matches none leaves them
    // all unselected.
    for (const char* name : {"masteredTab", "sentTab", "likeTab"})
        tab(name)->unselect();
    const char* selected = currentStateValue == MASTERED_STATE ? "masteredTab"
        : currentStateValue == SENT_STATE                      ? "sentTab"
        : currentStateValue == LIKES_STATE                     ? "likeTab"
                                                               : nullptr;
    if (selected)
        tab(selected)->select();
}

// Starts every panel. The rows and their songs are cleared along with the children, since a
// leftover entry in either list would shift the positions that onItemClicked relies on. The
// background goes in first and so lies beneath the rows.
void MusicCompatibilityDetailList::startPanel(int rows, double rowHeight)
{
    _content->removeChildren();
    _rows.clear();
    _rowSongs.clear();
    _content->addChild(ProfilePageParts::listBackground(rows, rowHeight));
}

// Also records the row in _rows, in display order. The separator's position is passed separately
// because it marks the end of the row's band, not the row's own y.
void MusicCompatibilityDetailList::addRow(
    const std::shared_ptr<rt::MovieClip>& row, double x, double y, double separatorAt)
{
    row->setX(x);
    row->setY(y);
    _content->addChild(row);
    _rows.push_back(row);
    ProfilePageParts::addSeparators(*_content, separatorAt);
}

void MusicCompatibilityDetailList::renderMasteredItems()
{
    // Serves as both lists when there is no profile. It is a named, non-const vector because the
    // references below need an object to bind to, and sorting it while empty changes nothing.
    static std::vector<std::shared_ptr<Genre>> none;
    auto& opponent = _profileDetails ? _profileDetails->playlists() : none;
    auto& user = _profileDetails ? _profileDetails->userPlaylists() : none;
    auto xp = [](const Genre& genre) { return genre.getXp(); };
    // The list is held by reference, so this reorders the profile's own playlists. It has to be
    // done on each render, because the sent tab sorts the same lists by another key.
    sortDescending(opponent, xp);
    sortDescending(user, xp);
    // The longer list decides: with 5 opponent and 3 user playlists there are 5 rows, and the last
    // two have an empty user side.
    const std::size_t n = std::max(opponent.size(), user.size());
    startPanel(static_cast<int>(n), 90);
    for (std::size_t i = 0; i < n; ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityMasteredItem");
        setupMasteredItem(row, at(opponent, i), at(user, i));
        // The third row, i = 2, sits at 90 * 2 + 23 = 203 with its separator at 270, where its
        // band ends.
        addRow(row, 0, 90.0 * static_cast<double>(i) + 23, 90.0 * static_cast<double>(i + 1));
    }
}

void MusicCompatibilityDetailList::setupMasteredItem(
    const std::shared_ptr<rt::MovieClip>& item, const Genre* opponentGenre, const Genre* userGenre)
{
    // Fills one half of the row. For a null genre both the name and the meter are hidden, and the
    // meter's level is not touched.
    auto side = [this, &item](const char* nameField, const char* meterField, const Genre* genre, bool inCommon) {
        showNamed(Screen::requirePart<rt::TextField>(item, nameField), genre, inCommon);
        auto meter = Screen::requirePart<MasteryMeter>(item, meterField);
        meter->setVisible(genre != nullptr);
        if (genre) {
            MasteryItem mastery = MasteryManager::getMasteryFromXp(genre->getXp());
            meter->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
        }
    };
    // Each person's genre is looked up in the other person's list. Past the end of the shorter
    // list the lookup is still called, with null, but showNamed then hides the field before the
    // answer matters.
    side("opponentPlaylistName", "opponentMastery", opponentGenre,
        _profileDetails && _profileDetails->getIsPresentInUserGenre(opponentGenre));
    side("userPlaylistName", "userMastery", userGenre,
        _profileDetails && _profileDetails->getIsPresentInProfileGenre(userGenre));
    item->setCacheAsBitmap(true);
}

void MusicCompatibilityDetailList::renderSentItems()
{
    static std::vector<std::shared_ptr<Genre>> none;
    auto& opponent = _profileDetails ? _profileDetails->playlists() : none;
    auto& user = _profileDetails ? _profileDetails->userPlaylists() : none;
    auto sent = [](const Genre& genre) { return genre.getSentNumber(); };
    // Sorts the profile's own lists again, now by sent count; equal counts keep the order the
    // previous render left.
    sortDescending(opponent, sent);
    sortDescending(user, sent);
    // Keeps the order it is given, so the lists sorted above stay highest first. Null entries and
    // counts of 0 drop out, and what is left is a copy: the profile's lists keep their full
    // length.
    auto filterNotSentPlaylist = [](const std::vector<std::shared_ptr<Genre>>& list) {
        std::vector<std::shared_ptr<Genre>> kept;
        std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
            [](const auto& genre) { return genre && genre->getSentNumber() > 0; });
        return kept;
    };
    const auto sentByOpponent = filterNotSentPlaylist(opponent);
    const auto sentByUser = filterNotSentPlaylist(user);
    // Counted after the filter, so this tab can have fewer rows than the mastered one. If neither
    // side has sent anything, it has none.
    const std::size_t n = std::max(sentByOpponent.size(), sentByUser.size());
    startPanel(static_cast<int>(n), 90);
    for (std::size_t i = 0; i < n; ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilitySentItem");
        setupSentItem(row, at(sentByOpponent, i), at(sentByUser, i));
        addRow(row, 0, 90.0 * static_cast<double>(i) + 23, 90.0 * static_cast<double>(i + 1));
    }
}

void MusicCompatibilityDetailList::setupSentItem(
    const std::shared_ptr<rt::MovieClip>& item, const Genre* opponentGenre, const Genre* userGenre)
{
    auto side = [&item](const char* nameField, const char* countField, const Genre* genre, bool inCommon) {
        showNamed(Screen::requirePart<rt::TextField>(item, nameField), genre, inCommon);
        auto count = Screen::requirePart<rt::TextField>(item, countField);
        // A hidden count keeps its old text, as the number is written only for a genre that
        // exists.
        count->setVisible(genre != nullptr);
        if (genre)
            count->setText(rt::numberToString(genre->getSentNumber()));
    };
    side("opponentPlaylist", "opponentSent", opponentGenre,
        _profileDetails && _profileDetails->getIsPresentInUserGenre(opponentGenre));
    side("userPlaylists", "userSent", userGenre,
        _profileDetails && _profileDetails->getIsPresentInProfileGenre(userGenre));
    item->setCacheAsBitmap(true);
}

void MusicCompatibilityDetailList::renderLikesItems()
{
    // The details are asked for once, the first time this tab is shown. The rows below come from
    // what the profile holds at this point, and onLikedSongsUpdated renders them again later.
    if (_isFirstTimeShowingLike) {
        if (ProfileController* profiles = ProfileController::instance())
            profiles->fetchAdditionalSongDetails(_profileDetails, std::string(ProfileDetails::PROFILE_LIKES_MODE));
        _isFirstTimeShowingLike = false;
    }
    auto likes = _profileDetails ? _profileDetails->getCommonLikes() : std::vector<std::shared_ptr<Song>> {};
    // With nothing in common the panel is a single band 130 high with a notice in it. Returning
    // here leaves _rows and _rowSongs empty, so no click can match a song.
    if (likes.empty()) {
        startPanel(1, 130);
        auto field = rt::TextField::create();
        field->setX(89.5);
        field->setY(50);
        field->setWidth(428);
        field->setHeight(56);
        field->setSelectable(false);
        field->setEmbedFonts(true);
        field->setDefaultTextFormat(
            rt::TextFormat(std::string("Futura-Bold"), 25, DARK_TEXT, {}, {}, {}, {}, {}, std::string("center")));
        TranslationManager::setText(field, "NO_LIKES_IN_COMMON_LABEL");
        _content->addChild(field);
        return;
    }
    startPanel(static_cast<int>(likes.size()), 120);
    PictureManager::resetArtwork();
    // Handed to the rows' listeners as a weak pointer: the list owns the rows through _rows, and a
    // strong pointer back would keep both alive for good.
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < likes.size(); ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityLikeItem");
        ProfilePageParts::fillLikeItem(row, likes[i]);
        row->addEventListener(rt::MouseEvent::CLICK, weak, [this](rt::Event& event) { onItemClicked(event); });
        row->addEventListener(rt::MouseEvent::MOUSE_DOWN, weak, [this](rt::Event& event) { onItemMouseDown(event); });
        // Pushed once for each addRow call, so that index i means the same song in _rowSongs and
        // in _rows.
        _rowSongs.push_back(likes[i]);
        // The second row, i = 1, sits at 120 + 12 = 132 with its separator at 240.
        addRow(row, 14, 120.0 * static_cast<double>(i) + 12, 120.0 * static_cast<double>(i + 1));
    }
}

// Records where a tap began; onItemClicked asks the same filter whether the click that follows
// counts.
void MusicCompatibilityDetailList::onItemMouseDown(rt::Event& event)
{
    if (auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget()))
        _tapFilter.press(*row);
}

void MusicCompatibilityDetailList::onItemClicked(rt::Event& event)
{
    // currentTarget is the row that carries the listener, while the target may be some part inside
    // it.
    auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!row || !_tapFilter.release(*row))
        return;
    auto found = std::find_if(_rows.begin(), _rows.end(), [row](const auto& r) { return r.get() == row; });
    // A row from an earlier panel is no longer in _rows, and its click is dropped.
    if (found == _rows.end())
        return;
    // The index is in range because only rows of the likes tab get click listeners, and there both
    // lists grow together. The other tabs fill _rows alone.
    const auto& song = _rowSongs[static_cast<std::size_t>(found - _rows.begin())];
    PictureManager::resetArtwork();
    ScreenArt::playClick();
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    // A click at localX 99 opens the song and starts playing it, one at 100 only opens it. An
    // event that is not a mouse event also just opens it.
    const bool startPlayingSong = mouse && mouse->localX < 100;
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showSongDetailScreen(song, startPlayingSong);
}

} // namespace brimble
