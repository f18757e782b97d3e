// The census of the shop screens: the three tabs of the shop, the catalogue's browse and list
// screens, the player's own playlists, and the popups that sell coins, power-ups and playlists.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "logic/ProfileId.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/ShopHomeContent.h"
#include "testing/DevServer.h"
#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/shop/PlaylistListScreen.h"

namespace brimble::testing {

namespace {

// The catalogue as the shop home asks for it, once its answers are in.
MusicShopController& loadedCatalogue(Census& c)
{
    auto catalogue = c.game().musicShopController();
    if (!catalogue)
        throw std::runtime_error("the game has no catalogue");
    // The three refreshes are asked for together, and the wait below covers them as a whole: it
    // ends only when the catalogue reports itself loaded, the "decades" category can be found and
    // the home content holds an array of sections. Callers can therefore read home sections
    // without checking for null again.
    catalogue->refreshCategoriesIfNecessary(false);
    catalogue->refreshHomePageIfNecessary(false);
    catalogue->refreshPlaylistsCatalogIfNecessary(false);
    c.player().waitUntil("the catalogue is in", [&] {
        auto home = catalogue->homeContent();
        return catalogue->isCatalogLoaded() && catalogue->getCategoryById("decades") && home
            && home->getHomeSections().isArray();
    });
    // The reference points at the game's own controller, not at a copy, so it is good only as long
    // as the game keeps that controller.
    return *catalogue;
}

// One category can be put up in three ways. "rock", for example, is shown below both as View and
// as OldView, so the id alone does not decide the screen.
enum class CategoryPage { SubList, View, OldView };

// Waits for the catalogue first, then looks the id up. The wait vouches for "decades" alone; with
// another id, such as "rock" or "all", a missing category ends the showing with an exception that
// names it, rather than handing a null category to a screen.
void showCategory(Census& c, const std::string& id, CategoryPage page)
{
    auto category = loadedCatalogue(c).getCategoryById(id);
    if (!category)
        throw std::runtime_error("no category " + id);
    if (page == CategoryPage::SubList)
        c.screens().showCategorySubListScreen(category);
    else if (page == CategoryPage::View)
        c.screens().showCategoryViewScreen(category);
    else
        c.screens().showOldCategoryViewScreen(category);
}

// A section of the shop home, as its see-all link lists it.
void showSection(Census& c, const std::string& type)
{
    // No null or type check is needed here, since loadedCatalogue returns only once the home
    // content exists and its sections are an array.
    const rt::Value& sections = loadedCatalogue(c).homeContent()->getHomeSections();
    for (const auto& section : sections.asArray()->items) {
        // The type is tested for being a string before it is read as one. A section of the right
        // type whose data is no array is passed over and the search goes on, so the first usable
        // match wins.
        if (section.get("type").isString() && section.get("type").asString() == type && section.get("data").isArray()) {
            const rt::Value title = section.get("title");
            // A section without a text title is still listed, under an empty title.
            c.screens().showPlaylistListViewScreen(
                PlaylistListScreen::playlistsOf(section.get("data")), title.isString() ? title.asString() : "");
            // Leaves at the first match; without this the loop would go on and end at the
            // exception below even though the screen is up.
            return;
        }
    }
    throw std::runtime_error("the shop home has no section " + type);
}

// Shows the player's own playlists from a freshly fetched profile. The `pick` flag is handed on to
// the screen: false for the plain list, true for pick mode.
void showOwned(Census& c, bool pick)
{
    auto profiles = c.game().profileController();
    if (!profiles)
        throw std::runtime_error("the game has no profiles");
    // The callback below holds this local by reference, so the function must not return normally
    // before the callback has run; the waitUntil at the end sees to that.
    bool done = false;
    profiles->fetchProfileDetails(ProfileId::createFromId(c.game().getUserId()))
        ->onResult([&done, pick](const auto& result) {
            // Set before the result is examined, so a failed fetch ends the wait as well; only a
            // right-hand result puts the screen up.
            done = true;
            if (result.isRight())
                Game::instance()->screenManager()->showOwnedPlaylistsScreen(result.getRight(), pick);
        });
    c.player().waitUntil("the player's profile", [&] { return done; });
}

// `active` is the state the playlist is in now, not the one asked for: true brings up the question
// about turning it off, false the one about turning it on. The name is plain text for the popup,
// and no playlist is looked up by it.
void confirmActivation(Census& c, bool active, const std::string& name)
{
    // The factory receives the future from the screen manager and passes it to the popup along
    // with the two values, whose order, flag then name, has to stay as it is.
    c.screens().showPopUpWithFuture(
        [](const std::shared_ptr<TriggerFuture<rt::Value>>& f, const std::optional<rt::Value>& rest) {
            return ConfirmPlaylistDeactivationPopUp::create(f, rest);
        },
        {rt::Value(active), rt::Value(name)});
}

// A player of some standing owns more than the one playlist of earlier days: a few of the shop's,
// one switched off, mastered to different degrees and sent in rounds won weeks ago (the sent
// count is the rounds the player started on it), so the lists, their tabs and the cells' owned
// and switched-off states show.
void ownSomePlaylists(DevServer& server, const nlohmann::json& seeded)
{
    const std::string path = "/game/players/" + seeded.value("gameId", std::string());
    nlohmann::json record = nlohmann::json::parse(server.control("GET", path));
    // This is a copy, with an empty array for a player who has no genres yet. The new entries are
    // added to it and the whole list is posted back, so the playlist owned before stays in what is
    // sent. Ids are not compared, so an id already in the list would be added a second time.
    nlohmann::json genres = record.value("genres", nlohmann::json::array());
    struct Owned {
        const char* id;
        const char* name;
        const char* picUrl;
        bool activated;
        int xp;
        int sent;
    } owned[] {
        {"772165", "00's Anthems", "opengraph/00-s-anthems-1384765924-cover.png", true, 5200, 3},
        {"10184", "Late Night Classics", "opengraph/lateNightClassics.png", true, 900, 12},
        {"12654", "Smooth Hits", "opengraph/smooth-hits-163520204-cover.png", false, 2400, 0},
        {"14251", "Deep Punk", "opengraph/deepPunk.png", true, 0, 1},
    };
    for (const auto& o : owned) {
        genres.push_back({{"genreId", o.id}, {"genreName", o.name}, {"picUrl", o.picUrl}, {"price", 399},
            {"basePrice", 399}, {"activated", o.activated}});
    }
    server.control("POST", path, nlohmann::json {{"genres", genres}}.dump());
    nlohmann::json weeks = nlohmann::json::array();
    // Mastery is posted once per playlist, while the weeks are gathered and posted together after
    // the loop. Late Night Classics, for example, posts xp 900 here and adds a week with 12 user
    // wins.
    for (const auto& o : owned) {
        server.control("POST", "/game/mastery",
            nlohmann::json {{"userId", seeded.value("gameId", std::string())}, {"genreId", o.id}, {"xp", o.xp}}.dump());
        // The sent count travels as the player's wins on that playlist, with no opponent wins
        // given, so 3 for 00's Anthems becomes three won rounds three weeks ago.
        weeks.push_back({{"weeksAgo", 3}, {"userWins", o.sent}, {"genreId", o.id}});
    }
    // The rounds need an opponent to stand against: the seeded one whose row is "waiting". The
    // loop does not stop at a match, so the last such opponent is taken.
    std::string opponent;
    for (const auto& o : seeded["opponents"])
        if (o.value("row", "") == "waiting")
            opponent = o.value("gameId", "");
    server.control("POST", "/game/weeks",
        nlohmann::json {{"userId", seeded.value("gameId", std::string())}, {"opponentId", opponent}, {"weeks", weeks}}
            .dump());
}

// The first tab is the order a list opens in: tapping it again sorts and builds the same rows.
constexpr const char* sortedAgain
    = "the first tab is the order the list opens in; \"pressing the popular tab twice sorts twice and rebuilds the "
      "list twice; the tab stays at Clicked\", and so does this one: the same rows stand again";

} // namespace

CENSUS_AREA(shop)
{
    // The seed gets the server and the seeded data but no Census, so it works on the server's
    // records alone and cannot touch a screen.
    area.seed = &ownSomePlaylists;
    area.show(
        "ShopPlaylistScreen", "shop home", [](Census& c) { c.game().shopController()->openPlaylistShop({}, false); });
    area.show("ShopPlaylistScreen", "search for a query", [](Census& c) {
        c.game().shopController()->openPlaylistShop({}, false);
        // The screen has to stand before "search" is tapped, and the tap has to come before
        // "searchText" is used. The pauses are fixed times, the last one leaving two seconds after
        // the typing for the results.
        c.player().waitForScreen("ShopPlaylistScreen");
        c.player().idle(800);
        c.player().tap("search");
        c.player().idle(600);
        c.player().tap("searchText");
        c.player().type("rock");
        c.player().idle(2000);
    });
    area.show("ShopCoinsScreen", "coins tab", [](Census& c) { c.game().shopController()->openCashShop({}, false); });
    area.show("ShopPowerupsScreen", "power-ups tab", [](Census& c) {
        c.game().shopController()->openPowerupShop({}, false);
        // Holds the showing until this text is on the tab, so that it is not counted while the
        // offers are still coming in.
        c.player().waitForText("150");
    });
    area.show("PlaylistBrowseScreen", "catalogue", [](Census& c) {
        // Called for its wait alone; the returned catalogue is not used, as the browse screen is
        // opened without arguments.
        loadedCatalogue(c);
        c.screens().showPlaylistBrowseScreen();
    });
    area.show("CategorySubListScreen", "decades", [](Census& c) { showCategory(c, "decades", CategoryPage::SubList); })
        .declare("#2.#0", "content-off-stage",
            "the background behind the rows is filled \"over x 0, y 0, width 640\" inside the content clip, which is "
            "centred on the rows' own width before it is filled: its right end reaches past the stage, in the colour "
            "of the screen it stands on")
        .onlyOn({"iPhone5", "iPhone4", "Android"});
    area.show("CategoryViewScreen", "one category", [](Census& c) { showCategory(c, "rock", CategoryPage::View); })
        .quiet("buttons.alphabetical", sortedAgain);
    area.show("CategoryViewScreen", "every playlist", [](Census& c) { showCategory(c, "all", CategoryPage::View); })
        .quiet("buttons.alphabetical", sortedAgain);
    // A category with no sub-categories, as the catalogue's browse list opens it.
    area.show("CategoryViewScreenOld", "one category from the browse list",
        [](Census& c) { showCategory(c, "rock", CategoryPage::OldView); });
    // "genres" is the section's type as the home content gives it, not its title; the title on the
    // screen is read from the section.
    area.show("PlaylistListScreen", "a home section's playlists", [](Census& c) { showSection(c, "genres"); })
        .quiet("buttons.alphabetical", sortedAgain);
    area.show("OwnedPlaylistViewScreen", "own list", [](Census& c) { showOwned(c, false); })
        .quiet("buttons.alphabetical", sortedAgain);
    area.show("OwnedPlaylistViewScreen", "pick mode", [](Census& c) { showOwned(c, true); })
        .quiet("buttons.alphabetical", sortedAgain);
    area.show("SelectPlaylistRegionScreen", "regions", [](Census& c) { c.screens().showPlaylistRegionScreen(); })
        .leaveOut("rows.LanguageListMiddle",
            "a region chosen stays the player's region for every later showing (the local category, the flags); the "
            "shop's tests choose regions and read the list again");

    area.show("CoinShopPopUp", "too few coins for a playlist",
            [](Census& c) { c.screens().showBuyCoinsPopUp(CoinPurchase::ofPlaylist("772165", 399)); })
        .standsAs("GenericPopUp");
    area.show("CoinShopPopUp", "too few coins for power-ups",
            [](Census& c) {
                // The pack is built in place, so this offer does not depend on the shop's packs
                // having been loaded.
                c.screens().showBuyCoinsForPackPopUp(PowerUpPack {"powerup_25", 300, 25});
            })
        .standsAs("GenericPopUp");
    area.show("PowerUpShopPopUp", "packs", [](Census& c) { c.screens().showBuyPowerUpsPopUp(); })
        .standsAs("GenericPopUp");
    area.show("ConfirmPlaylistDeactivationPopUp", "turning an active playlist off",
        [](Census& c) { confirmActivation(c, true, "00's Anthems"); });
    area.show("ConfirmPlaylistDeactivationPopUp", "turning a playlist on",
        [](Census& c) { confirmActivation(c, false, "Blue Lounge"); });
    area.show("PickAPlaylistPopUp", "coach mark", [](Census& c) { c.screens().showPickAPlaylistPopUp(); })
        .leaveOutUnder("Sprite", {"PvpListScreen"},
            "the coach mark is a tutorial overlay without a veil: the home under it keeps its own taps, which the "
            "home's census taps, and its carousel turns between two showings")
        .declare("transparentCircle", "blank-tappable",
            "the coach mark's see-through circle stands over the home's shop button: \"a tap on the circle removes it "
            "and opens the playlist shop\"");
    area.show(
        "ShopFreeCoinsOrPlaylistPopUp", "offer", [](Census& c) { c.screens().showShopFreeCoinsOrPlaylistPopUp(); });
    area.show("ShopDudeFreePlaylistPopUp", "offer", [](Census& c) { c.screens().showShopDudeFreePlaylistPopUp(); });
    area.show(
        "ShopDudeAllowPermissionPopUp", "request", [](Census& c) { c.screens().showShopDudeAllowPermissionPopUp(); });
    area.show(
        "ShopFreePlaylistThanksPopUp", "thanks", [](Census& c) { c.screens().showShopFreePlaylistThanksPopUp(); });
    area.show("WhatsVipPopUp", "shown", [](Census& c) { c.screens().showVipPopUp(); });
    area.show("FreeCoinsPopUp", "shown", [](Census& c) { c.screens().showFreeCoinsPopUp(); });

    // The classes below are frames with no showing of their own. Each is tied to a screen that is
    // shown above, so removing or renaming that screen's row means changing the matching line
    // here.
    area.base("BaseShopScreen", "ShopCoinsScreen",
        "the frame of the shop's three tabs (header, tab bar, scroller), shown through each tab");
    area.base("BasePlaylistListScreen", "PlaylistListScreen",
        "the frame of the playlist lists (title, sort tabs, list), shown through the category, list and owned screens");
    area.base(
        "PopUpContent", "CoinShopPopUp", "the offers the sheet holds, shown through the coin and power-up offers");
    area.base("GenericShopScreen", "PlaylistBrowseScreen",
        "the frame of the catalogue's browse and sub-list screens, shown through them");
}

} // namespace brimble::testing
