/*
 * Lists the signed-in user's playlists under three tabs, each with its own order.
 * refreshPlaylists() collects them from the user, and render() sorts a copy by the current tab and
 * rebuilds the rows from nothing. fillRow() then writes one playlist's figures into its row. An
 * empty list shows a message instead.
 */
#include "ui/screens/profile/PlaylistOwnedScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/text/LocaleCompare.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr const char* TIMED_EVENT = "Show Profile Playlists";

std::string nameOf(const Genre& genre)
{
    // A playlist without a name sorts and displays as an empty string.
    return genre.getName().value_or("");
}

// The three orders; ties keep the order the playlists came in.
bool activeFirst(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    // Activation outranks the name: an active "B" comes before an inactive "A".
    if (a->isActivated() != b->isActivated())
        return a->isActivated();
    return rt::localeCompare(nameOf(*a), nameOf(*b)) < 0;
}
bool mostMastered(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    // The comparison must be strict: std::stable_sort needs equal elements to compare false both
    // ways.
    return a->getXp() > b->getXp();
}
bool mostSent(const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b)
{
    return a->getSentNumber() > b->getSentNumber();
}

} // namespace

RT_DISPLAY_CLASS_INFO(PlaylistOwnedScreen, PlaylistOwnedScreen::QUALIFIED_NAME)

PlaylistOwnedScreen::PlaylistOwnedScreen()
    : ProfileTabbedPage(TIMED_EVENT,
        {{"activeTab", ACTIVE_STATE, "PLAYLIST_ACTIVATED"}, {"masteredTab", MASTERED_STATE, "MASTERED_TAB"},
            {"sentTab", SENT_STATE, "SENT_TAB"}})
{
    // render() picks the order from this state, so it is set before the first build.
    _currentState = ACTIVE_STATE;
}

std::shared_ptr<PlaylistOwnedScreen> PlaylistOwnedScreen::create()
{
    return std::shared_ptr<PlaylistOwnedScreen>(new PlaylistOwnedScreen());
}

void PlaylistOwnedScreen::build()
{
    addPage("PLAYLISTS_OWNED_LABEL");
    addTabBar("PlaylistOwnedTop", 10, 0, 0);
    // Comes last because refreshPlaylists() draws only once _content exists.
    refreshPlaylists();
}

void PlaylistOwnedScreen::refreshPlaylists()
{
    // Without a game, a user or genres the list ends up empty. Null entries are dropped here, so
    // the comparators and render() dereference without checking.
    _playlists.clear();
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    if (user && user->getGenres())
        for (const auto& genre : *user->getGenres())
            if (genre)
                _playlists.push_back(genre);
    if (_content)
        render();
}

void PlaylistOwnedScreen::render()
{
    renderTabs();
    // Sorting a copy leaves _playlists in arrival order. Sorted in place, ties would follow the
    // previously chosen tab.
    _sorted = _playlists;
    // A state other than mastered or sent falls back to the active order.
    auto order = _currentState == MASTERED_STATE ? &mostMastered
        : _currentState == SENT_STATE            ? &mostSent
                                                 : &activeFirst;
    std::stable_sort(_sorted.begin(), _sorted.end(), order);
    _content->removeChildren();
    _rows.clear();
    for (std::size_t i = 0; i < _sorted.size(); ++i) {
        // The last row closes the panel with its rounded bottom.
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>(
            i + 1 == _sorted.size() ? "PlaylistOwnedItemBottom" : "PlaylistOwnedItemBordered");
        // A row that cannot be created leaves a gap, because y comes from the index, and _rows is
        // then shorter than _sorted.
        if (!row)
            continue;
        row->setY(static_cast<double>(i) * ITEM_HEIGHT);
        fillRow(row, *_sorted[i]);
        _content->addChild(row);
        _rows.push_back(row);
    }
    // An empty list says so: a bare panel under the tabs reads as a page that failed to load.
    if (_sorted.empty()) {
        auto none = rt::TextField::create();
        rt::TextFormat format;
        format.font = "Futura Medium";
        format.size = 24;
        format.color = 0x7C828D;
        format.align = "center";
        // The default format applies to text set afterwards, so it must precede the setText() call
        // below.
        none->setDefaultTextFormat(format);
        none->setName("noPlaylist");
        none->setSelectable(false);
        none->setWidth(ITEM_WIDTH);
        none->setHeight(40);
        // Centres the label in the height of one row: a row 120 high would put it at 40.
        none->setY((ITEM_HEIGHT - 40) / 2);
        TranslationManager::setText(none, "NO_PLAYLIST_OWNED_DESC");
        _content->addChild(none);
    }
}

void PlaylistOwnedScreen::fillRow(const std::shared_ptr<rt::MovieClip>& row, const Genre& genre)
{
    requirePart<rt::TextField>(row, "playlistName")->setText(nameOf(genre));
    requirePart<rt::TextField>(row, "sentNumber")->setText(std::to_string(genre.getSentNumber()));
    TranslationManager::setText(requirePart<rt::TextField>(row, "sentTextfield"), "PLAYLIST_SENT_TEXT",
        rt::Value::object({{"value", genre.getSentNumber()}}));
    requirePart(row, "activeLight")->setVisible(genre.isActivated());
    // The stars show a level and its completion worked out from the XP, while the mastered tab
    // sorts by the XP itself.
    MasteryItem mastery = MasteryManager::getMasteryFromXp(genre.getXp());
    requirePart<MasteryMeter>(row, "stars")->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
}

} // namespace brimble
