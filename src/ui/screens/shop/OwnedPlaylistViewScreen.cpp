/*
 * Lists the playlists named in a profile and orders them by mastery, activation or sent count.
 * createScreen builds the tabs, then either goes on to onGetDetails or first asks the catalogue
 * for one refresh and builds the screen again from its result. onGetDetails fills _playlists,
 * sortBy orders them and createList shows them with the profile's numbers. _details feeds both the
 * sorting and the rows; when it is null the page still appears, with an empty list.
 */
#include "ui/screens/shop/OwnedPlaylistViewScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/text/LocaleCompare.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/shop/BaseShopScreen.h"
#include "ui/shop/VerticalPlaylistList.h"

#include <algorithm>

namespace brimble {

namespace {

// The profile's own entries for the two playlists being compared. Either may be null, which the
// orders below read as not activated, zero or an empty name.
struct Records {
    std::shared_ptr<Genre> a;
    std::shared_ptr<Genre> b;
};

Records records(const ProfileDetails& details, const Playlist& a, const Playlist& b)
{
    return {details.getPlaylistById(a.id()), details.getPlaylistById(b.id())};
}

bool activated(const std::shared_ptr<Genre>& g)
{
    return g && g->isActivated();
}

} // namespace

std::shared_ptr<OwnedPlaylistViewScreen> OwnedPlaylistViewScreen::create(
    const std::shared_ptr<ProfileDetails>& details, bool pick)
{
    std::shared_ptr<OwnedPlaylistViewScreen> screen(new OwnedPlaylistViewScreen());
    screen->_details = details;
    screen->_pickPlaylist = pick;
    // The next catalogue refresh is not skipped.
    if (MusicShopController* catalogue = MusicShopController::instance())
        catalogue->purge();
    screen->attach();
    return screen;
}

void OwnedPlaylistViewScreen::onArrive()
{
    // Each display may try one refresh again.
    _refreshTried = false;
    // The flag is cleared first, so whatever the base does on arrival already sees it false.
    BasePlaylistListScreen::onArrive();
}

const rt::ClassInfo& OwnedPlaylistViewScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().OwnedPlaylistViewScreen.qualifiedName, &baseClassInfo());
    return info;
}

void OwnedPlaylistViewScreen::registerScreen(ScreenRegistry& registry)
{
    // Declared without a creator, since create needs a profile and a mode; the registry's factory
    // takes both.
    declareScreenClass(registry.OwnedPlaylistViewScreen.qualifiedName, &baseClassInfo());
    registry.OwnedPlaylistViewScreen.factory
        = [](const std::shared_ptr<ProfileDetails>& details, bool pick) { return create(details, pick); };
}

// Activated playlists come first, then higher xp. With 300 for a and 120 for b, 120 - 300 is
// negative, so a goes first; equal values give false both ways, as a sort order must.
bool OwnedPlaylistViewScreen::byMastered(const ProfileDetails& details, const Playlist& a, const Playlist& b)
{
    auto [g1, g2] = records(details, a, b);
    // Here exactly one of the two is activated, and a goes first if it is that one.
    if (activated(g1) != activated(g2))
        return activated(g1);
    return (g2 ? g2->getXp() : 0) - (g1 ? g1->getXp() : 0) < 0;
}

// Activated playlists come first, as in byMastered, but within each group the names decide. A
// missing entry or name compares as an empty string.
bool OwnedPlaylistViewScreen::byActive(const ProfileDetails& details, const Playlist& a, const Playlist& b)
{
    auto [g1, g2] = records(details, a, b);
    if (activated(g1) != activated(g2))
        return activated(g1);
    return rt::localeCompare(g1 ? g1->getName().value_or("") : "", g2 ? g2->getName().value_or("") : "") < 0;
}

// Activation plays no part here: only the sent counts matter, highest first. With 2 for a and 5
// for b, 5 - 2 is positive, so a does not go before b.
bool OwnedPlaylistViewScreen::bySent(const ProfileDetails& details, const Playlist& a, const Playlist& b)
{
    auto [g1, g2] = records(details, a, b);
    return (g2 ? g2->getSentNumber() : 0) - (g1 ? g1->getSentNumber() : 0) < 0;
}

void OwnedPlaylistViewScreen::createScreen()
{
    if (_pickPlaylist) {
        _powerups = BaseShopScreen::addPowerupsCounter(_header);
        if (arrived())
            BaseShopScreen::enrolPowerups(_headerCounters, _powerups);
        // makeHeader tied this button to the cash shop; in pick mode it is hidden and takes no
        // mouse input.
        auto add = requirePart<rt::InteractiveObject>(_header, "coins.addButton");
        add->setVisible(false);
        add->setMouseEnabled(false);
        requirePart<rt::TextField>(_header, "coins.cashValue")->setWidth(149);
    }
    makeTop("PLAYLISTS_OWNED_LABEL", true);
    auto buttons = requirePart(_top, "buttons");
    std::weak_ptr<OwnedPlaylistViewScreen> weak = weakSelf(this);
    struct Tab {
        std::string_view name;
        bool (*order)(const ProfileDetails&, const Playlist&, const Playlist&);
        int sort;
    };
    // The names are those of the button parts in the art and do not describe the order:
    // "alphabetical" sorts by mastery, "newest" by activation and "popular" by sent count.
    // tabLabels gives the matching captions in the same sequence. The activation tab also uses the
    // mastered view of the rows.
    for (Tab tab : {Tab {"alphabetical", &byMastered, MASTERED}, Tab {"newest", &byActive, MASTERED},
             Tab {"popular", &bySent, SENT}}) {
        requirePart(buttons, tab.name)->addEventListener(rt::MouseEvent::CLICK, weak, [weak, tab] {
            if (auto me = weak.lock()) {
                ScreenArt::playClick();
                me->sortBy(tab.name, tab.order, tab.sort);
            }
        });
    }
    selectTab("alphabetical");
    _scrollContent->addChild(_top);

    MusicShopController* catalogue = MusicShopController::instance();
    // After a refresh the rebuilt screen comes back here with _refreshTried set, so it takes this
    // branch even if the catalogue is still not loaded.
    if (!catalogue || catalogue->isCatalogLoaded() || _refreshTried) {
        onGetDetails();
        return;
    }
    // Set before the request, so that a result delivered at once already finds it true.
    _refreshTried = true;
    IGame* game = IGame::instance();
    if (game)
        game->showLoadingScreen();
    // Success or failure, the overlay goes and the screen is built again from what the catalogue
    // holds then: no refresh without end, no overlay left over.
    catalogue->refreshPlaylistsCatalogIfNecessary(false)->onResult([weak] {
        // The overlay belongs to the game, so it is removed even when this screen is gone; only
        // the rebuild needs the screen alive and on the stage.
        if (IGame* g = IGame::instance())
            g->removeLoadingScreen();
        if (auto me = weak.lock(); me && me->stage())
            me->init();
    });
}

void OwnedPlaylistViewScreen::onGetDetails()
{
    // A new list for each build, so entries from an earlier one are not added twice.
    _playlists = std::make_shared<PlaylistList>();
    if (!_details) {
        createList();
        return;
    }
    IGame* game = IGame::instance();
    const auto& entries = _details->getPlaylists();
    // The player's own profile is matched against the user's genres, another player's against the
    // catalogue.
    if (game && _details->getId() && *_details->getId() == game->getUserId()) {
        std::shared_ptr<User> user = game->getUser();
        std::optional<User::GenreList> genres;
        if (user)
            genres = user->getGenres();
        // Without a user or a genre list each entry is skipped, and the page shows an empty list.
        for (const auto& e : entries) {
            if (!e || !genres)
                continue;
            auto found = std::find_if(genres->begin(), genres->end(),
                [&](const std::shared_ptr<Genre>& g) { return g && g->getId() == e->getId(); });
            if (found == genres->end())
                continue;
            // Built from the genre alone, with id, name and picture, so the player's own page does
            // not depend on the catalogue holding the playlist.
            auto playlist = std::make_shared<Playlist>((*found)->getId().value_or(""));
            playlist->_name = (*found)->getName();
            playlist->_picUrl = (*found)->getPicUrl();
            _playlists->push_back(playlist);
        }
    } else if (MusicShopController* catalogue = MusicShopController::instance()) {
        const auto all = catalogue->playlists();
        for (const auto& e : entries) {
            if (!e)
                continue;
            auto found = std::find_if(all.begin(), all.end(),
                [&](const std::shared_ptr<Playlist>& p) { return p && p->id() == e->getId().value_or(""); });
            // The catalogue's shared object is listed, not a copy; an entry the catalogue does not
            // hold is left out.
            if (found != all.end())
                _playlists->push_back(*found);
        }
    }
    sortBy("alphabetical", &byMastered, MASTERED);
}

void OwnedPlaylistViewScreen::sortBy(
    std::string_view tab, bool (*order)(const ProfileDetails&, const Playlist&, const Playlist&), int sort)
{
    selectTab(tab);
    if (_details) {
        const ProfileDetails& details = *_details;
        // Stable, so ties keep the order of the tab shown before: two playlists with equal sent
        // counts stay as mastery had placed them. The comparison dereferences both pointers, so
        // _playlists must not contain null.
        std::stable_sort(_playlists->begin(), _playlists->end(),
            [&](const std::shared_ptr<Playlist>& a, const std::shared_ptr<Playlist>& b) {
                return order(details, *a, *b);
            });
    }
    // createList reads _sort to choose the view, so it is stored first.
    _sort = sort;
    createList();
}

// The base builds _list, then the rows are switched to the numbers that fit _sort. Without a
// profile there are no numbers, and the base's view stays.
void OwnedPlaylistViewScreen::createList()
{
    BasePlaylistListScreen::createList();
    if (!_details)
        return;
    if (_sort != MASTERED)
        _list->goToSentView(_details);
    else
        _list->goToMasteredView(_details);
}

} // namespace brimble
