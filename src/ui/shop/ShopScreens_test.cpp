/*
 * Drives the shop's tabs, home page, cells, lists, sheets and region choice against a fake game,
 * and checks what they draw and which calls they make. A base fixture builds the stage, the player
 * and the controllers; recorders note screen, shop and game calls as strings, which the tests
 * compare whole. Time is manual: slides, search waits and countdowns move only when a test
 * advances the loop. Two fixtures derive from the base one, the first opening bottom sheets, the
 * second replacing the recorder with one that puts the shop tab on the stage and talks to a local
 * game server. Data enters through the catalogue controller and the player's record, and in most
 * tests must be in place before the screen that reads it is built.
 */
#include "ui/popups/CoinShopPopUp.h"
#include "ui/popups/GenericPopUp.h"
#include "ui/popups/PowerUpShopPopUp.h"
#include "ui/screens/shop/CategorySubListScreen.h"
#include "ui/screens/shop/CategoryViewScreen.h"
#include "ui/screens/shop/CategoryViewScreenOld.h"
#include "ui/screens/shop/OwnedPlaylistViewScreen.h"
#include "ui/screens/shop/PlaylistBrowseScreen.h"
#include "ui/screens/shop/PlaylistListScreen.h"
#include "ui/screens/shop/PlaylistShopSearchBar.h"
#include "ui/screens/shop/SelectPlaylistRegionScreen.h"
#include "ui/screens/shop/ShopCoinsScreen.h"
#include "ui/screens/shop/ShopPlaylistScreen.h"
#include "ui/screens/shop/ShopPowerupsScreen.h"
#include "ui/screens/shop/ShopScreens.h"
#include "ui/shop/BrowseCategoryList.h"
#include "ui/shop/HorizontalShopList.h"
#include "ui/shop/OwnedPlaylistButton.h"
#include "ui/shop/PlayListItem.h"
#include "ui/shop/PlaylistListItem.h"
#include "ui/shop/VerticalPlaylistList.h"
#include "ui/tab/CoinsList.h"
#include "ui/tab/PowerUpList.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/ServerRequest.h"
#include "brimsdk/utils/BrimLogger.h"
#include "catalogue/BuiltInCatalogue.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/SessionController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/vo/Genre.h"
#include "logic/vo/MusicShopCategory.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/ProfileDetails.h"
#include "platform/native/TapjoyAIR.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"
#include "testing/DevServer.h"
#include "testing/GameServerPlayer.h"
#include "testing/NoModelDatabase.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingShopController.h"
#include "testing/core/FakeGame.h"
#include "ui/ClickBlockTimer.h"
#include "ui/MobileUIUtils.h"
#include "ui/NativeText.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimble {

// Looks a part up by its dotted path, such as "coins.addButton", and returns it as T. A part that
// is absent gives an empty pointer, and many tests rely on this to prove that a frame does not
// hold a part.
template<typename T = rt::DisplayObject>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return Screen::part<T>(from, path, "a test asks whether the part is there");
}

// Sends a click that bubbles, so a listener on a parent hears it too. The assertion leaves only
// this helper when the target is missing: the test is marked failed but runs on with its next
// line.
void tap(const std::shared_ptr<rt::DisplayObject>& target)
{
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
}

// Tells a missing clip ("?") from a clip whose current frame has no label (""), so a failed
// comparison shows which of the two happened.
std::string frameLabel(const std::shared_ptr<rt::MovieClip>& clip)
{
    return clip ? clip->currentLabel().value_or("") : "?";
}

// Builds a catalogue record with price and base price both 200, hence no sale, and the single
// region en-US. A test passes in `extra` only what matters to it.
rt::Value playlistRecord(const std::string& id, rt::Value extra = rt::Value::newObject())
{
    rt::Value out = rt::Value::object({{"genreId", rt::Value(id)}, {"genreName", rt::Value("Playlist " + id)},
        {"price", 200}, {"basePrice", 200}, {"locales", rt::Value::array({"en-US"})}});
    // The extra keys are written last, so they replace the defaults: {"price", 100} leaves a base
    // price of 200 and makes a discount. `extra` must be an object, since its keys are read
    // without a check.
    for (const auto& key : extra.asObject()->keys())
        out.set(key, extra.get(key));
    return out;
}

// Makes n records whose ids are the prefix and a running index: records(5, "t") gives t0 to t4.
// Two lists used in one test need different prefixes to keep their ids apart.
rt::Value records(int n, const std::string& prefix = "p")
{
    rt::Value out = rt::Value::newArray();
    for (int i = 0; i < n; ++i)
        out.set(std::to_string(i), playlistRecord(prefix + std::to_string(i)));
    return out;
}

// Takes the amount before the price, while the struct is filled with the price first.
// pack("powerup_3", 3, 100) is therefore 3 power-ups for 100 coins.
PowerUpPack pack(const std::string& id, double amount, double price)
{
    return PowerUpPack {id, price, amount};
}

// Common ground of the shop tests: a 640 by 960 stage, one signed-in player with 1000 coins, and
// recorders in place of the screen manager and the shop controller.
class ShopScreensTest : public ::testing::Test {
protected:
    // The members below are already constructed when this body runs, so the loop, the fake game
    // and the controllers exist before the first reset. What follows fills the shared registries,
    // the layout values and then the player.
    ShopScreensTest()
    {
        // Clears state that a previous test left in singletons and statics. It comes before the
        // registrations below, which would otherwise be at risk of being cleared again.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        brim::Store::instance().setDatabase(std::make_shared<testing::NoModelDatabase>());
        rt::Capabilities::useProfile("Desktop");
        ShopScreens::registerAll(ScreenRegistry::instance());
        WidgetBases::registerAll(SymbolLibrary::instance());
        // With a stage of 640 by 960 and a ratio of 1, positions in the tests can be read as stage
        // pixels: a sheet at y 960 stands just below the bottom edge.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        // The coin fields show what the player's record announces, as in the game.
        HeaderFeedListeners::listen();
        // The same id is set on the user and on the game. The 1000 coins are what the coin fields
        // later show as "1,000".
        game.user = std::make_shared<User>();
        game.user->setUserId("u-1");
        game.user->setCash(1000);
        game.userId = "u-1";
        game.screens = screens;
    }
    // Screens leave the stage first, so that their removal handlers run while the game and
    // controllers still live. The loop then finishes what those handlers queued, and only after
    // that is the shared state reset.
    ~ShopScreensTest() override
    {
        stage->removeChildren();
        loop.runUntilIdle();
        rt::testing::resetAll();
    }

    // On the stage, past the click block of a new screen.
    void show(const std::shared_ptr<rt::DisplayObject>& screen)
    {
        // Adding to the stage is what makes a screen build or refresh itself in several tests, so
        // the time must advance after it. Taps sent before the block has run out would not count.
        stage->addChild(screen);
        loop.advance(ClickBlockTimer::BLOCK_MS);
    }
    // Counts recorded calls equal to the whole string; a call recorded together with its arguments
    // is not found by its bare name.
    int count(const std::string& call) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), call));
    }
    // The same exact count over the calls that reached the fake game, such as the showing and
    // removing of the loading screen.
    int gameCount(const std::string& call) const
    {
        return static_cast<int>(std::count(game.calls.begin(), game.calls.end(), call));
    }
    void home(const rt::Value& reply) { catalogue.processHomeReply(reply); }
    void categories(const rt::Value& document) { catalogue.processCategoriesData(document); }
    // Wraps the records in the reply form that the catalogue reads. Tests use it when a screen
    // looks playlists up in the catalogue by itself.
    void list(const rt::Value& playlists)
    {
        catalogue.processListData(rt::Value::object({{"hash", "h-test"}, {"playlists", playlists}}));
    }
    std::shared_ptr<Playlist> playlist(const rt::Value& record) { return catalogue.processPlaylistData(record); }
    // Gives the player a playlist without putting it in the catalogue. `active` decides between
    // the "owned" and "deactivated" states of a cell, and between "On" and "Off" in the old list.
    void own(const std::string& id, bool active, int xp = 0)
    {
        auto genre = std::make_shared<Genre>();
        genre->createFromPlaylist(Playlist(id));
        genre->setActivated(active);
        genre->setXp(xp);
        game.user->addGenre(genre);
    }

    // Declared first, so it is constructed before the stage, the recorders and the controllers and
    // destroyed after them all.
    rt::testing::ManualLoop loop;
    std::vector<std::string> logged;
    std::shared_ptr<rt::Stage> stage;
    // Declared before the game, which receives it in the constructor. Tests that put another
    // manager into the game still count the default calls here.
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    // Notes each shop call as text. With passThrough set, the call also goes on to open the
    // screen, which the tests of whole journeys need.
    testing::RecordingShopController shop;
    MusicShopController catalogue;
    RegionController regions;
};

namespace {

// --- the tabs -------------------------------------------------------------------------------------

TEST_F(ShopScreensTest, TheSelectedTabTakesNoTapAndTheOthersOpenTheirTabSilently)
{
    // Both cases tap the three tabs in the same order. On the coins tab the first tap is ignored,
    // so only "powerups||0" and "playlists||0" remain; on the power-ups tab it is the middle one.
    struct Case {
        const char* name;
        std::shared_ptr<BaseShopScreen> screen;
        const char* selected;
        std::vector<std::string> taps; // what the two other tabs open
    } cases[] {
        {"coins", ShopCoinsScreen::create(), "coinsButton", {"powerups||0", "playlists||0"}},
        {"power-ups", ShopPowerupsScreen::create(), "powerUpButton", {"coins||0", "playlists||0"}},
    };
    for (auto& c : cases) {
        // The recorder serves both cases, so the first case's calls must go before the second
        // compares its own list.
        shop.calls.clear();
        show(c.screen);
        for (std::string_view name : {"coinsButton", "powerUpButton", "playlistButton"})
            tap(child(c.screen->tabs(), name));
        EXPECT_EQ(frameLabel(child<rt::MovieClip>(c.screen->tabs(), c.selected)), "selected") << c.name;
        EXPECT_EQ(shop.calls, c.taps) << c.name;
        EXPECT_TRUE(game.events.empty()) << c.name;
        // One back tap in each case adds up to the two showPreviousScreen calls expected after the
        // loop.
        tap(child(c.screen->header(), "back"));
        stage->removeChild(c.screen);
    }
    EXPECT_EQ(count("showPreviousScreen"), 2);
}

TEST_F(ShopScreensTest, TheCoinsTabHidesItsShortcutAndThePowerUpsTabShowsBothCounters)
{
    auto coins = ShopCoinsScreen::create();
    show(coins);
    // Looked up as an interactive object because its mouse flag is read as well as its visibility:
    // the shortcut must be neither seen nor tapped. It leads to the coins tab, which is the page
    // already in view.
    auto add = child<rt::InteractiveObject>(coins->header(), "coins.addButton");
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->visible());
    EXPECT_FALSE(add->mouseEnabled());
    EXPECT_DOUBLE_EQ(child(coins->header(), "coins.cashValue")->width(), 149);
    stage->removeChild(coins);

    auto powerups = ShopPowerupsScreen::create();
    show(powerups);
    EXPECT_DOUBLE_EQ(child(powerups->header(), "coins")->x(), 128);
    ASSERT_TRUE(powerups->powerups());
    EXPECT_DOUBLE_EQ(powerups->powerups()->x(), 383);
    EXPECT_DOUBLE_EQ(powerups->powerups()->y(), child(powerups->header(), "coins")->y());
    tap(child(powerups->header(), "coins.addButton"));
    // The shortcut's call ends in 1, while the tab buttons of the previous test end in 0, so the
    // two ways to the coins tab can be told apart.
    EXPECT_EQ(shop.calls, std::vector<std::string>({"coins||1"}));
}

// Walks the power-ups tab through its two stages: a frame with empty content that already answers
// its back button, then the list that a delivery of packs puts into that content.
TEST_F(ShopScreensTest, ThePowerUpsFrameStandsBeforeItsListAndEachDeliveryRebuildsIt)
{
    auto screen = ShopPowerupsScreen::create();
    show(screen);
    // No list yet (or a list that failed): header, back button and tab bar still work.
    ASSERT_TRUE(screen->header());
    ASSERT_TRUE(screen->tabs());
    EXPECT_EQ(screen->content()->numChildren(), 0);
    tap(child(screen->header(), "back"));
    EXPECT_EQ(count("showPreviousScreen"), 1);

    PowerUpPacks offers {pack("powerup_3", 3, 100), pack("powerup_10", 10, 250), pack("powerup_25", 25, 500)};
    // The delivery goes through the registry's entry for this screen and not through the screen's
    // class, so the registration made by the fixture is exercised too.
    ScreenRegistry::instance().ShopPowerupsScreen.updatePowerupsList(*screen, offers);
    ASSERT_EQ(screen->content()->numChildren(), 1);
    auto powerUpList = std::dynamic_pointer_cast<PowerUpList>(screen->content()->getChildAt(0));
    ASSERT_TRUE(powerUpList && powerUpList->powerUpContainer());
    // Child 0 comes before the rows, and its height follows their number: 10 + 102 * 3 = 316 for
    // three packs, give or take 2.5. The rows themselves are children 1 to 3.
    EXPECT_NEAR(powerUpList->powerUpContainer()->getChildAt(0)->height(), 10 + 102 * 3, 2.5);
    // The last row carries no separator lines; the others two each.
    EXPECT_EQ(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(powerUpList->powerUpContainer()->getChildAt(3))
                  ->numChildren()
            + 2,
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(powerUpList->powerUpContainer()->getChildAt(1))
            ->numChildren());
}

// --- the shop home --------------------------------------------------------------------------------

TEST_F(ShopScreensTest, TheShopHomeWaitsForSectionsThenBuildsOneRowPerSection)
{
    // Follows the shop home from its loading screen to its rows. The sections arrive after the
    // screen is on the stage, so the rows must appear on the live page.
    auto screen = ShopPlaylistScreen::create();
    show(screen);
    // The built-in catalogue is in place before the screen is built; no home yet.
    EXPECT_TRUE(catalogue.isCatalogLoaded());
    EXPECT_EQ(gameCount("showLoadingScreen"), 1);
    EXPECT_TRUE(screen->horizontalLists().empty());
    EXPECT_FALSE(child(screen->header(), "search")->visible());

    // Four sections, each for one rule: 25 records without a count of their own, 5 records limited
    // to 3, a section of category links, and one whose fields all have the wrong type.
    home(rt::Value::array({
        rt::Value::object({{"type", "genres"}, {"id", "new"}, {"data", records(25)}}),
        rt::Value::object({{"type", "genres"}, {"id", "three"}, {"homePageCount", 3}, {"data", records(5, "t")}}),
        rt::Value::object({{"type", "sections"}, {"id", "links"}, {"seeAllLink", "browseAll"},
            {"data", rt::Value::array({rt::Value::object({{"id", "rock"}}), rt::Value::object({{"id", "pop"}})})}}),
        rt::Value::object(
            {{"type", "genres"}, {"id", "bad"}, {"data", "not a list"}, {"homePageCount", "many"}, {"seeAllLink", 5}}),
    }));
    // Asserted and not merely expected, because the loop below indexes four rows. The malformed
    // section also gets its row, empty, and does not stop the others.
    ASSERT_EQ(screen->horizontalLists().size(), 4u);
    EXPECT_EQ(gameCount("removeLoadingScreen"), 1);
    EXPECT_TRUE(child(screen->header(), "search")->visible());
    // 25 records are cut to 10, and 5 with homePageCount 3 are cut to 3. The two links are both
    // shown, and their "see all" comes with the section's link. The malformed section has no items
    // and no "see all".
    struct Row {
        std::size_t items;
        bool seeAll;
    } rows[] {{10, true}, {3, true}, {2, true}, {0, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& row = screen->horizontalLists()[i];
        EXPECT_EQ(row->items().size(), rows[i].items) << i;
        EXPECT_EQ(row->shouldShowSeeAll(), rows[i].seeAll) << i;
    }
    // A plain section opens the list of its playlists, while the one whose seeAllLink is
    // "browseAll" opens the browse screen. One tap on each must give one call of each kind.
    tap(child(screen->horizontalLists()[1]->header(), "seeAllButton"));
    tap(child(screen->horizontalLists()[2]->header(), "seeAllButton"));
    EXPECT_EQ(count("showPlaylistListViewScreen"), 1);
    EXPECT_EQ(count("showPlaylistBrowseScreen"), 1);
    // Every row joined the page's scroller.
    EXPECT_TRUE(screen->scroller());
}

// An object in place of the list of sections is no home: no row is built, and the loading screen
// stays up since nothing has come to replace it.
TEST_F(ShopScreensTest, ANonListHomeKeepsTheLoadingScreen)
{
    auto screen = ShopPlaylistScreen::create();
    show(screen);
    home(rt::Value::object({{"genres", 1}}));
    EXPECT_TRUE(screen->horizontalLists().empty());
    EXPECT_EQ(gameCount("removeLoadingScreen"), 0);
}

TEST_F(ShopScreensTest, TheSearchWaitsForShortQueriesAndDropsOneLeftWhenItCloses)
{
    // The home is processed before the screen is built, since the search button stays hidden until
    // there are sections.
    home(rt::Value::array({rt::Value::object({{"type", "genres"}, {"id", "new"}, {"data", records(3)}})}));
    auto screen = ShopPlaylistScreen::create();
    show(screen);
    tap(child(screen->header(), "search"));
    ASSERT_TRUE(screen->searchBar());
    ASSERT_TRUE(screen->searchContent());
    // Read before the slide-in has run and compared with the bar's full height after it, which
    // proves that the results were placed correctly from the start.
    const double resultsY = screen->searchContent()->y();
    loop.advance(300); // the slide-in
    auto bar = screen->searchBar();
    ASSERT_TRUE(bar->nativeText());
    // The results stand below the whole bar, though its slide-in mask clipped it when they were placed.
    EXPECT_DOUBLE_EQ(resultsY, bar->y() + bar->searchBar()->height());
    std::vector<std::string> queries;
    // Replaces the bar's handler to note each query, and passes it on to the screen; without that
    // call the page content would not hide and return as checked below.
    bar->onTextChange = [&](const std::string& text) {
        queries.push_back(text);
        screen->onSearchChange(text);
    };
    // One letter waits 1500 ms: nothing at 1499, the query at 1500. The test calls onChange itself
    // after each setText, in the place of a player's typing.
    bar->nativeText()->setText("r");
    bar->onChange();
    EXPECT_TRUE(queries.empty());
    loop.advance(1499);
    EXPECT_TRUE(queries.empty());
    loop.advance(1);
    EXPECT_EQ(queries, std::vector<std::string>({"r"}));
    EXPECT_FALSE(screen->content()->visible());

    // Three letters are searched at once, with no time advanced in between. Going back to two
    // letters starts the wait again, and an empty text is passed on at once and brings the page
    // content back.
    bar->nativeText()->setText("roc");
    bar->onChange();
    EXPECT_EQ(queries.back(), "roc");
    bar->nativeText()->setText("ro");
    bar->onChange();
    EXPECT_TRUE(bar->timerRunning());
    bar->nativeText()->setText("");
    bar->onChange();
    EXPECT_EQ(queries.back(), "");
    EXPECT_TRUE(screen->content()->visible());

    // A short query still waiting when the search closes shows nothing.
    bar->nativeText()->setText("ro");
    bar->onChange();
    // The number of queries is kept before the search closes. The 2000 ms that follow are longer
    // than the 1500 ms wait, so a timer left running would have added one.
    const std::size_t before = queries.size();
    tap(child(screen->header(), "search"));
    EXPECT_FALSE(bar->timerRunning());
    loop.advance(2000);
    EXPECT_EQ(queries.size(), before);
    EXPECT_FALSE(screen->searchContent());
    EXPECT_FALSE(bar->parent());
}

// --- the cells ------------------------------------------------------------------------------------

TEST_F(ShopScreensTest, APlaylistCellShowsOwnershipSaleAndFreeTry)
{
    // The clock gives milliseconds and sale ends are in seconds, hence the division.
    const double now = rt::now() / 1000;
    // Both playlists are in the home reply, and neither is owned. What tells them apart is the
    // next line: new2 counts as tried and falls back to "regular", while new1 still offers its
    // free try.
    home(rt::Value::array(
        {rt::Value::object({{"data", rt::Value::array({playlistRecord("new1"), playlistRecord("new2")})}})}));
    game.user->addTriedNewRelease("new2");
    own("own1", true, 40);
    own("own2", false);
    // Sale times are traced by hand: 2 * 86400 + 5 s shows 2 days, 90000 s is one day and an hour
    // and shows 1, and 3661 s is 1 h, 1 min and 1 s and shows "1:01:01". A sale that ended 10 s
    // ago is no sale, although the price is still below the base price.
    struct Case {
        const char* name;
        rt::Value record;
        const char* frame;
        std::string saleText;
    } cases[] {
        {"owned", playlistRecord("own1"), "owned", ""},
        {"deactivated", playlistRecord("own2"), "deactivated", ""},
        {"sale, 2 days",
            playlistRecord(
                "s2", rt::Value::object({{"price", 100}, {"basePrice", 200}, {"saleEndDate", now + 2 * 86400 + 5}})),
            "sale", "2"},
        {"sale, 90000 s", playlistRecord("s1", rt::Value::object({{"price", 100}, {"saleEndDate", now + 90000}})),
            "sale", "1"},
        {"sale, 3661 s", playlistRecord("s0", rt::Value::object({{"price", 100}, {"saleEndDate", now + 3661}})), "sale",
            "1:01:01"},
        {"past sale", playlistRecord("sp", rt::Value::object({{"price", 100}, {"saleEndDate", now - 10}})), "regular",
            ""},
        {"try free", playlistRecord("new1"), "tryFree", ""},
        {"tried", playlistRecord("new2"), "regular", ""},
    };
    // Cells are created only here, after ownership and tries are set, because each one chooses its
    // frame from the player's record.
    for (const auto& c : cases) {
        auto item = PlaylistListItem::create(c.record);
        EXPECT_EQ(frameLabel(item->item()), c.frame) << c.name;
        if (!c.saleText.empty()) {
            const std::string text = child<rt::TextField>(item->item(), "saleText")->text();
            EXPECT_NE(text.find(c.saleText), std::string::npos) << c.name << ": " << text;
        }
        // Of these cases only the one with less than a day left needs a running timer; text that
        // counts days does not change every second.
        EXPECT_EQ(item->countdownRunning(), std::string(c.name) == "sale, 3661 s") << c.name;
        // Each state shows its own line under the title, and the cell stands inside a list row.
        const std::string frame = c.frame;
        // A part exists only on the frames that hold it, so an empty lookup proves that the other
        // states' lines are gone and not merely hidden.
        EXPECT_EQ(bool(child(item->item(), "price")), frame == "regular" || frame == "sale") << c.name;
        EXPECT_EQ(bool(child(item->item(), "text")), frame == "tryFree") << c.name;
        EXPECT_EQ(bool(child(item->item(), "stars")), frame == "owned" || frame == "deactivated") << c.name;
        EXPECT_LT(item->height(), 298) << c.name;
    }
}

// A sale of two seconds: the first tick draws the last second, the second reaches zero and stops.
// The text kept after the first tick must therefore still stand seven seconds after the start.
TEST_F(ShopScreensTest, TheLastSecondOfASaleStopsTheCountdown)
{
    const double now = rt::now() / 1000;
    auto item
        = PlaylistListItem::create(playlistRecord("s", rt::Value::object({{"price", 100}, {"saleEndDate", now + 2}})));
    auto sale = child<rt::TextField>(item->item(), "saleText");
    loop.advance(1000);
    const std::string atOne = sale->text();
    loop.advance(1000);
    loop.advance(5000);
    EXPECT_EQ(sale->text(), atOne) << "the tick reaching 0:00:00 draws nothing, nor do later ones";
}

TEST_F(ShopScreensTest, AFlagShowsForOneKnownRegionOnly)
{
    // The flag needs exactly one region, and a known one. Two regions, an unknown code and an
    // empty list all hide it, for three different reasons.
    struct Case {
        rt::Value locales;
        bool shown;
    } cases[] {{rt::Value::array({"fr-FR"}), true}, {rt::Value::array({"fr-FR", "en-US"}), false},
        {rt::Value::array({"xx-XX"}), false}, {rt::Value::newArray(), false}};
    for (const auto& c : cases) {
        auto item = PlaylistListItem::create(playlistRecord("f", rt::Value::object({{"locales", c.locales}})));
        auto flag = child<rt::MovieClip>(item->item(), "countryFlag");
        EXPECT_EQ(flag->visible(), c.shown) << c.locales.toString();
        if (c.shown) {
            EXPECT_EQ(frameLabel(flag), "fr-FR");
        }
    }
    // An emptied cell opens nothing.
    auto item = PlaylistListItem::create(playlistRecord("e"));
    // Clearing a cell must also drop its playlist, or a cell waiting in the pool would still open
    // the last one it showed.
    item->cleanUp();
    tap(item);
    EXPECT_TRUE(shop.calls.empty());
    // The same cell is filled again and opens its playlist once, so clearing it has not cost it
    // its tap listener and filling it has not added a second one.
    item->init(playlistRecord("e"));
    tap(item);
    EXPECT_EQ(shop.calls, std::vector<std::string>({"info|e|Tracking String: From playlist list Item|1|1"}));
}

// The bar's frame is the owned share in percent: 30 of 600 is frame 5. With 700 more playlists
// owned the share is 730 of 600, about 121 percent, and the frame stops at 100.
TEST_F(ShopScreensTest, TheOwnedBarFollowsTheShareOwnedAndStopsAtItsEnds)
{
    std::vector<rt::Value> all;
    for (int i = 0; i < 600; ++i)
        all.push_back(playlistRecord("c" + std::to_string(i)));
    list(rt::Value(rt::Array::create(std::move(all))));
    // The share is taken of the catalogue's size, so the figures below hold only if all 600
    // records were accepted.
    ASSERT_EQ(catalogue.playlists().size(), 600u);
    for (int i = 0; i < 30; ++i)
        own("c" + std::to_string(i), true);
    auto owned = OwnedPlaylistButton::create();
    EXPECT_EQ(owned->button()->currentFrame(), 5);
    EXPECT_NE(child<rt::TextField>(owned->button(), "titleText")->text().find(": 30/600"), std::string::npos);
    for (int i = 0; i < 700; ++i)
        own("x" + std::to_string(i), true);
    // The button is already built, so it is told to read the changed ownership; only then can its
    // frame be compared.
    owned->updateData();
    EXPECT_EQ(owned->button()->currentFrame(), 100);
}

// --- the vertical list ----------------------------------------------------------------------------

TEST_F(ShopScreensTest, TheVerticalListHoldsCellsOnlyForRowsInView)
{
    // Four playlists at three a row make one full row and one with a single cell, which is the
    // smallest list that shows how an incomplete row is filled.
    auto four = std::make_shared<VerticalPlaylistList::PlaylistList>();
    for (int i = 0; i < 4; ++i)
        four->push_back(playlist(playlistRecord("v" + std::to_string(i))));
    auto grid = VerticalPlaylistList::create(four);
    // The height is not a number until the list is on the stage, as its layout is made there. A
    // caller must not scroll by it before that.
    EXPECT_TRUE(std::isnan(grid->getContentHeight()));
    stage->addChild(grid);
    EXPECT_EQ(grid->rows().size(), 2u);
    // Two rows of 298 and a further 298 below them make 894. The emptied list further down keeps
    // just that last 298.
    EXPECT_DOUBLE_EQ(grid->getContentHeight(), 894);
    // The rows are known as soon as the list is on the stage; one frame is stepped before the
    // cells are looked for.
    loop.stepFrames(1);
    EXPECT_TRUE(grid->rows()[1].visuals[0]);
    EXPECT_FALSE(grid->rows()[1].visuals[1]);
    EXPECT_DOUBLE_EQ(grid->rows()[1].visuals[0]->x(), 24);

    // A null list is taken as an empty one. The background shrinks with the content, so no old
    // length stays behind to scroll through.
    grid->updateList(nullptr);
    EXPECT_DOUBLE_EQ(grid->getContentHeight(), 298);
    EXPECT_DOUBLE_EQ(grid->bgContainer()->height(), 298);

    // 695 playlists scrolled through: every cell comes back to the pool.
    catalogue.loadHardcodedInformations();
    auto all = std::make_shared<VerticalPlaylistList::PlaylistList>(catalogue.playlists());
    grid->updateList(all);
    // A cell is borrowed only to learn its height, which decides when a row has left the top of
    // the stage.
    const double itemHeight = PlaylistListItem::take()->height();
    // The list moves up by half a stage height at a time, so neighbouring positions overlap and
    // rows both enter and leave the view at each step.
    for (double y = 0; y > -grid->getContentHeight(); y -= 480) {
        grid->setY(y);
        loop.stepFrames(1);
        for (const auto& row : grid->rows()) {
            const double top = row.top.y + y;
            // A row counts as in view when any part of it overlaps the stage's 960 pixels. With
            // top.y 596 and the list at -480 it stands at 116 and must hold cells; at -960 it
            // stands at -364, a cell of less than 298 ends above the edge, and the cells must be
            // gone.
            const bool visible = top + itemHeight > 0 && top < 960;
            EXPECT_EQ(static_cast<bool>(row.visuals[0]), visible);
        }
    }
    // Taking the list off the stage gives back the cells of the rows still in view, so the pool
    // can be counted afterwards.
    stage->removeChild(grid);
    const std::size_t pooled = PlaylistListItem::poolSize();
    EXPECT_GE(pooled, 1u);
    // The bound is 19 cells for 695 playlists: scrolling must reuse the cells that rows out of
    // view gave back, and not make new ones for each row.
    EXPECT_LE(pooled, 3u * 6 + 1) << "no more cells than a few rows in view";
}

// --- the sheet ------------------------------------------------------------------------------------

class SheetTest : public ShopScreensTest {
protected:
    // Opens the sheet on the power-ups page by its registered class name. The page has no packs
    // yet, so the sheet waits below the edge until a test delivers some.
    std::shared_ptr<GenericPopUp> openPowerUps(GenericPopUp::FuturePtr future = nullptr)
    {
        auto sheet = GenericPopUp::create(
            ScreenRegistry::instance().PowerUpShopPopUp.qualifiedName, rt::Value::null(), future);
        show(sheet);
        return sheet;
    }
    // Gives the page now in front, or an empty pointer when that is another kind of page. Tests
    // that push the coin page therefore keep the pointer they got before.
    std::shared_ptr<PowerUpShopPopUp> powerUps(const std::shared_ptr<GenericPopUp>& sheet)
    {
        return std::dynamic_pointer_cast<PowerUpShopPopUp>(sheet->contentPopUp());
    }
    // The first pack is the measure for the others: 3 for 100 coins. Against it 10 for 300 and 20
    // for 400 give more for each coin, and 5 for 200 gives less.
    PowerUpPacks fourPacks() const
    {
        return {pack("powerup_3", 3, 100), pack("powerup_10", 10, 300), pack("powerup_20", 20, 400),
            pack("powerup_5", 5, 200)};
    }
};

// Follows one sheet from opening to closing. It waits below the edge for content, slides up, stays
// at rest through further refreshes, and completes its future only when the closing slide has
// ended.
TEST_F(SheetTest, TheSheetSlidesUpOnceItsPageIsFilledAndItsFutureCompletesOnClose)
{
    auto future = TriggerFuture<rt::Value>::create();
    auto sheet = openPowerUps(future);
    // The state already says "SlidingUp" while the sheet still stands at 960; the state alone does
    // not tell that it is moving.
    EXPECT_EQ(sheet->state(), "SlidingUp");
    EXPECT_DOUBLE_EQ(sheet->popup()->y(), 960);
    loop.advance(600);
    EXPECT_DOUBLE_EQ(sheet->popup()->y(), 960) << "the page has no content yet";
    powerUps(sheet)->refreshPowerups(fourPacks());
    loop.advance(100);
    // Another delivery during the slide may rebuild the page, yet the sheet must still end at its
    // resting place.
    powerUps(sheet)->refreshPowerups(fourPacks()); // a second delivery mid-slide
    loop.advance(600);
    EXPECT_EQ(sheet->state(), "Idle");
    EXPECT_NEAR(sheet->popup()->y(), 960 - sheet->popup()->height(), 1) << "it rests on the bottom edge";
    auto background = child(sheet->popup(), "background");
    EXPECT_NEAR(background->y() + background->height(), sheet->popup()->height(), 1)
        << "the sheet is as tall as its page: nothing empty stands below it";
    EXPECT_LT(sheet->popup()->y(), 960);
    // A refresh at rest must not start a second slide, so the position is kept and compared once
    // the time of a full slide has passed.
    const double rest = sheet->popup()->y();
    sheet->onContentRefreshed();
    loop.advance(600);
    EXPECT_DOUBLE_EQ(sheet->popup()->y(), rest);

    bool completed = false;
    future->onResult([&] { completed = true; });
    // The tap only starts the slide out. The future is still open directly after it and completes
    // within the next 600 ms, together with a single removePopup call.
    tap(child(sheet->popup(), "closeButton"));
    EXPECT_FALSE(completed);
    loop.advance(600);
    EXPECT_TRUE(completed);
    EXPECT_EQ(count("removePopup"), 1);
}

// Removal from the stage is an end of its own: the future completes at once, without any time
// passing, so whoever waits for the sheet is not left waiting. No removePopup follows, since the
// sheet is already gone.
TEST_F(SheetTest, ASheetTakenAwayWithoutItsSlideCompletesItsFutureOnce)
{
    auto future = TriggerFuture<rt::Value>::create();
    int completions = 0;
    future->onResult([&] { ++completions; });
    auto sheet = openPowerUps(future);
    powerUps(sheet)->refreshPowerups(fourPacks());
    // Another popup replaces it mid-slide.
    stage->removeChild(sheet);
    EXPECT_EQ(completions, 1);
    // Long enough for the broken-off slide to have ended; a timer left from it would complete the
    // future again or ask for the removal.
    loop.advance(2000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(count("removePopup"), 0);
}

// The sheet is 100 ms into its slide when the cross is tapped. The tap must neither be lost nor
// leave two slides pulling at the sheet.
TEST_F(SheetTest, ATapOnCloseWhileSlidingInStillCloses)
{
    auto sheet = openPowerUps();
    powerUps(sheet)->refreshPowerups(fourPacks());
    loop.advance(100);
    tap(child(sheet->popup(), "closeButton"));
    loop.advance(600);
    EXPECT_EQ(count("removePopup"), 1);
    // Here the sheet's own y ends at 960, whereas the slide in is read from the y of the clip
    // inside it.
    EXPECT_DOUBLE_EQ(sheet->y(), 960);
}

TEST_F(SheetTest, PushingTheCoinPageAndGoingBackAnswersTheBackButtonOnce)
{
    auto sheet = openPowerUps();
    auto page = powerUps(sheet);
    page->refreshPowerups(fourPacks());
    loop.advance(600);
    tap(child(page->popup(), "coins.addButton"));
    // The first tap has already put the coin page in front, but its slide has not ended. The page
    // must ignore this one, or a second coin page would be pushed and one step back would not
    // reach the first page.
    tap(child(page->popup(), "coins.addButton")); // a second tap before the push ends
    ASSERT_TRUE(std::dynamic_pointer_cast<CoinShopPopUp>(sheet->contentPopUp()));
    loop.advance(600);
    EXPECT_EQ(frameLabel(sheet->popup()), "childPopUp");
    EXPECT_EQ(sheet->title()->text(), TranslationManager::getText("CASH_HEADER"));
    tap(child(sheet->popup(), "backButton"));
    // The arrow must still be there for this second tap, since `tap` fails on a missing target.
    // Only one step back may follow from the two.
    tap(child(sheet->popup(), "backButton"));
    loop.advance(600);
    EXPECT_EQ(frameLabel(sheet->popup()), "firstPopUp");
    // Going back shows the same page object again, not a new one, so its packs are still there.
    // Its clicked flag must be cleared as well, or its buttons would stay dead.
    EXPECT_EQ(sheet->contentPopUp(), page);
    EXPECT_FALSE(sheet->previousContentPopUp());
    EXPECT_EQ(sheet->title()->text(), TranslationManager::getText("POWER_UP_HEADER")) << "the title is set again";
    EXPECT_FALSE(page->clicked());
    // Each frame shows its own control: the first page's cross, placed anew, closes the sheet.
    EXPECT_FALSE(child(sheet->popup(), "backButton")) << "no back arrow on the first page";
    tap(child(sheet->popup(), "closeButton"));
    loop.advance(600);
    EXPECT_EQ(count("removePopup"), 1);
}

// A row compares its amount per coin with that of the first pack. The figure is hidden on the
// first row, where the two do not differ, and where the first price is 0 and no rate can be
// formed.
TEST_F(SheetTest, PowerUpRowsShowBargainsOnlyForPositiveFiguresAndHideWithoutAPack)
{
    auto sheet = openPowerUps();
    auto page = powerUps(sheet);
    // With three packs, 6 for 200 is the same rate as 3 for 100 and shows nothing, while 12 for
    // 300 is a third more and shows. The bargain list is shorter where rows have no pack, and
    // those rows are checked for visibility only.
    struct Case {
        const char* name;
        PowerUpPacks packs;
        std::vector<bool> bargains; // per shown row
        std::vector<bool> rows;
    } cases[] {
        {"four packs", fourPacks(), {false, true, true, true}, {true, true, true, true}},
        {"three packs", {pack("a", 3, 100), pack("b", 6, 200), pack("c", 12, 300)}, {false, false, true},
            {true, true, true, false}},
        {"first price 0", {pack("a", 3, 0), pack("b", 6, 200)}, {false, false}, {true, true, false, false}},
    };
    // All cases refill one page, so a row or figure hidden by one case must return when the next
    // one needs it.
    for (const auto& c : cases) {
        page->refreshPowerups(c.packs);
        for (int i = 0; i < 4; ++i) {
            auto row = child(page->popup(), "item" + std::to_string(i));
            EXPECT_EQ(row->visible(), c.rows[i]) << c.name << " row " << i;
            if (static_cast<std::size_t>(i) < c.bargains.size()) {
                EXPECT_EQ(child(row, "bargainText")->visible(), c.bargains[i]) << c.name << " row " << i;
            }
        }
    }
    page->refreshPowerups(fourPacks());
    // 10 for 300 against 3 for 100: 11% more; 5 for 200: 17% fewer.
    EXPECT_NE(child<rt::TextField>(page->popup(), "item1.bargainText")->text().find("11"), std::string::npos);
    // 5 / 200 over 3 / 100 is 0.833, hence -17: a worse rate is shown too, with its sign.
    EXPECT_NE(child<rt::TextField>(page->popup(), "item3.bargainText")->text().find("-17"), std::string::npos);
}

// The mark on a pack has no effect by itself: all four are kept until the test "powerupPopUpShort"
// is enabled. Then the marked second pack drops out, and powerup_20 moves up to index 1.
TEST_F(SheetTest, TheShortListTestLeavesOutPacksMarkedForIt)
{
    auto sheet = openPowerUps();
    auto page = powerUps(sheet);
    PowerUpPacks packs = fourPacks();
    packs[1].hideInPopUp = true;
    page->refreshPowerups(packs);
    EXPECT_EQ(page->powerupArray().size(), 4u);
    game.enabledTests.push_back("powerupPopUpShort");
    page->refreshPowerups(packs);
    ASSERT_EQ(page->powerupArray().size(), 3u);
    EXPECT_EQ(page->powerupArray()[1].productId, "powerup_20");
}

TEST_F(SheetTest, APackBuysWithEnoughCoinsAndOneCoinShortPushesTheCoinPage)
{
    // Set before the sheet opens, so the counter has to read the value when it is built and cannot
    // depend on a later change.
    game.user->setPowerups(7);
    auto sheet = openPowerUps();
    auto page = powerUps(sheet);
    page->refreshPowerups(fourPacks());
    loop.advance(600);
    // The counters, built inside a sheet already on the stage, show the player's coins and power-ups.
    EXPECT_EQ(child<rt::TextField>(page->popup(), "coins.txt")->text(), "1,000");
    EXPECT_EQ(child<rt::TextField>(page->popup(), "powerupCount.count.textfield")->text(), "7");
    // The cheapest pack costs 100, so 99 is the largest balance that still cannot pay for it.
    game.user->setCash(99);
    // The coin page takes the place of the purchase and keeps the pack that was wanted, so it can
    // show what the coins are for.
    page->onBuy(0);
    auto coins = std::dynamic_pointer_cast<CoinShopPopUp>(sheet->contentPopUp());
    ASSERT_TRUE(coins);
    ASSERT_TRUE(coins->purchasedPack());
    EXPECT_EQ(coins->purchasedPack()->productId, "powerup_3");
    EXPECT_TRUE(child(coins->coinShop(), "powerupIcon")->visible());
    page->onBuy(0);
    EXPECT_EQ(sheet->contentPopUp(), coins) << "a second tap is ignored";
}

TEST_F(SheetTest, TheCoinPageTakesFourForms)
{
    // The catalogue must know g1, because the purchase carries only an id and a price and the page
    // shows the playlist's name.
    list(rt::Value::array({playlistRecord("g1", rt::Value::object({{"picUrl", "covers/g1.png"}}))}));
    // The form follows from the purchase handed over: a playlist, a power-up pack, another product
    // named by its id, or an empty record for the compact page. An empty titleText means that the
    // text is not compared.
    struct Case {
        const char* name;
        rt::Value purchase;
        bool icon;
        bool title;
        std::string titleText;
    } cases[] {
        {"playlist", CoinPurchase::ofPlaylist("g1", 200).asValue(), false, true, "Playlist g1"},
        {"power-ups", pack("powerup_10", 10, 300).asValue(), true, true, ""},
        {"other product", pack("coins_100", 100, 300).asValue(), true, true, "coins_100"},
        {"compact", rt::Value::newObject(), false, false, ""},
    };
    for (const auto& c : cases) {
        auto sheet = GenericPopUp::create(ScreenRegistry::instance().CoinShopPopUp.qualifiedName, c.purchase);
        show(sheet);
        auto page = std::dynamic_pointer_cast<CoinShopPopUp>(sheet->contentPopUp());
        ASSERT_TRUE(page) << c.name;
        auto shopClip = page->coinShop();
        EXPECT_EQ(child(shopClip, "powerupIcon")->visible(), c.icon) << c.name;
        EXPECT_EQ(child(shopClip, "titleText")->visible(), c.title) << c.name;
        if (!c.titleText.empty()) {
            EXPECT_EQ(child<rt::TextField>(shopClip, "titleText")->text(), c.titleText) << c.name;
        }
        EXPECT_EQ(child(shopClip, "needText")->visible(), c.title) << c.name;
        // Only a playlist fills the picture's place: the other forms leave no empty frame there.
        EXPECT_EQ(child(shopClip, "picHolder")->visible(), std::string(c.name) == "playlist") << c.name;
        // Unlike the power-ups page, this one has its content from the beginning.
        EXPECT_EQ(sheet->state(), "SlidingUp") << c.name;
        stage->removeChild(sheet);
    }
    // A full address is kept as it is, and a bare file name gets the common prefix in front.
    EXPECT_EQ(CoinShopPopUp::pictureUrl("https://cdn.example/a.png"), "https://cdn.example/a.png");
    EXPECT_EQ(CoinShopPopUp::pictureUrl("a.png"), Playlist::PIC_URL_PREFIX() + "a.png");
}

// The fixture has chosen the desktop profile. The tap still makes one request for the wall, then
// tells the player with a one-button popup and reports no event.
TEST_F(SheetTest, TheOfferWallIsUnavailableOnTheDesktop)
{
    auto coins = CoinsList::create();
    show(coins);
    ASSERT_TRUE(coins->freeCoins());
    tap(coins->freeCoins());
    EXPECT_EQ(TapjoyAIR::instanceRequests(), 1);
    EXPECT_EQ(count("showOneButtonPopup"), 1);
    EXPECT_TRUE(game.events.empty());
}

// --- browsing ------------------------------------------------------------------------------------

rt::Value node(const std::string& id, rt::Value children = rt::Value::null())
{
    // One entry of the category tree. Children are set only when given, so a leaf has no such key,
    // and a leaf and a parent open different screens when tapped.
    rt::Value out = rt::Value::object({{"category",
        rt::Value::object({{"id", rt::Value(id)}, {"label", rt::Value::object({{"en", rt::Value("Label " + id)}})}})}});
    if (!children.isNull())
        out.set("children", children);
    return out;
}

TEST_F(ShopScreensTest, BrowseCountsSubCategoriesAndFollowsTheRegionChosenMeanwhile)
{
    // Two divisions of the same 42 records: 12 in rock.a and 30 in rock.b, and 5 for fr-FR and 37
    // for en-US. No record names "rock" itself, so its count of 42 can only be the sum of its
    // children.
    std::vector<rt::Value> all;
    for (int i = 0; i < 42; ++i)
        all.push_back(playlistRecord("b" + std::to_string(i),
            rt::Value::object({{"categories", rt::Value::array({i < 12 ? "rock.a" : "rock.b"})},
                {"locales", rt::Value::array({i < 5 ? "fr-FR" : "en-US"})}})));
    list(rt::Value(rt::Array::create(std::move(all))));
    categories(rt::Value::object({{"categories",
        rt::Value::array({node("rock", rt::Value::array({node("rock.a"), node("rock.b")})), node("local")})}}));
    regions.setSelectedRegion("en-US");
    auto screen = PlaylistBrowseScreen::create();
    show(screen);
    auto rows = screen->categoryList();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->numChildren(), 2);
    EXPECT_EQ(child<rt::TextField>(rows->getChildAt(0), "count")->text(), "42");
    EXPECT_FALSE(child(rows->getChildAt(0), "flags")->visible());
    // The separator lines stand between rows: the first row has none above it and the last has
    // none below it.
    EXPECT_FALSE(child(rows->getChildAt(0), "whiteLine")->visible());
    EXPECT_FALSE(child(rows->getChildAt(1), "grayLine")->visible());
    EXPECT_EQ(child<rt::TextField>(rows->localTab(), "count")->text(), "37");
    EXPECT_EQ(frameLabel(child<rt::MovieClip>(rows->localTab(), "flags")), "en-US");

    // The region changes while the screen is off the stage. Showing the same screen again must
    // read it anew, and the local count goes from 37 to 5 along with the flag.
    stage->removeChild(screen);
    regions.setSelectedRegion("fr-FR");
    show(screen);
    EXPECT_EQ(child<rt::TextField>(screen->categoryList()->localTab(), "count")->text(), "5");
    EXPECT_EQ(frameLabel(child<rt::MovieClip>(screen->categoryList()->localTab(), "flags")), "fr-FR");

    game.events.clear();
    // A category with children opens its sub-list; one without children opens the old category
    // view.
    tap(screen->categoryList()->getChildAt(0));
    tap(screen->categoryList()->getChildAt(1));
    EXPECT_EQ(count("showCategorySubListScreen"), 1);
    EXPECT_EQ(count("showOldCategoryViewScreen"), 1);
}

// Removes and shows one screen several times. What it builds on entering must be taken down on
// leaving, or headers, contents and coin counters would pile up.
TEST_F(ShopScreensTest, ASubListShownThriceHoldsOneHeaderOneContentAndOneScroller)
{
    categories(
        rt::Value::object({{"categories", rt::Value::array({node("rock", rt::Value::array({node("rock.a")}))})}}));
    auto screen = CategorySubListScreen::create(catalogue.getCategoryById("rock"));
    for (int i = 0; i < 3; ++i) {
        show(screen);
        std::shared_ptr<ScrollController> first = screen->scroll();
        ASSERT_TRUE(first);
        stage->removeChild(screen);
        EXPECT_FALSE(screen->scroll()) << "the scroller goes with the screen";
    }
    show(screen);
    int headers = 0;
    int contents = 0;
    // The screen's children are told apart by a part they hold: "back" is found in a header, and a
    // row named "0" in a content.
    for (int i = 0; i < screen->numChildren(); ++i) {
        headers += child(screen->getChildAt(i), "back") ? 1 : 0;
        contents += child(screen->getChildAt(i), "0") ? 1 : 0;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(contents, 1);
    EXPECT_EQ(CashAmountUIManager::getCount(), 1) << "one coin counter follows the balance";
    auto rowClip = child(screen->content(), "0");
    ASSERT_TRUE(rowClip);
    // The only row is both the first and the last, so it shows neither of the two lines.
    EXPECT_FALSE(child(rowClip, "whiteLine")->visible());
    EXPECT_FALSE(child(rowClip, "grayLine")->visible());
    EXPECT_GE(screen->content()->getChildAt(0)->height(), 960 - 1) << "a short list still has the full background";
    tap(rowClip);
    EXPECT_EQ(count("showOldCategoryViewScreen"), 1);
}

// --- the playlist lists -----------------------------------------------------------------------------

std::vector<std::string> ids(const BasePlaylistListScreen& screen)
{
    // The order of the ids is the order in which the screen lists its playlists, which is how the
    // sorting tests read it.
    std::vector<std::string> out;
    for (const auto& p : screen.playlists())
        out.push_back(p->id());
    return out;
}

// Checks the three orders on one screen, with the taps following each other, so each order starts
// from the one before it.
TEST_F(ShopScreensTest, TheCatalogueTabsSortByNameNewestAndPopularity)
{
    // "beta" is in small letters on purpose: comparing letter codes would put it after "Gamma".
    // The record without an id is dropped when the data is turned into playlists.
    rt::Value data = rt::Value::array({
        playlistRecord("b", rt::Value::object({{"genreName", "beta"}, {"createdAt", 300}, {"buyCount", 5}})),
        playlistRecord("a", rt::Value::object({{"genreName", "Alpha"}, {"createdAt", 100}, {"buyCount", 50}})),
        rt::Value::object({{"genreName", "no id"}}),
        playlistRecord("c", rt::Value::object({{"genreName", "Gamma"}, {"createdAt", 200}, {"buyCount", 5}})),
    });
    auto screen = PlaylistListScreen::create(PlaylistListScreen::playlistsOf(data), "Section");
    show(screen);
    EXPECT_EQ(child<rt::TextField>(screen->top(), "title")->text(), "Section");
    EXPECT_EQ(ids(*screen), std::vector<std::string>({"a", "b", "c"}))
        << "by name, case aside; the record without id left out";
    // Creation times 300, 200 and 100 give b, c, a. Buy counts 50, 5 and 5 give a first and b
    // before c on the tie. The repeated "popular" proves that a second tap keeps the order and
    // does not reverse it.
    struct Case {
        const char* tab;
        std::vector<std::string> order;
    } cases[] {{"newest", {"b", "c", "a"}}, {"popular", {"a", "b", "c"}}, {"popular", {"a", "b", "c"}},
        {"alphabetical", {"a", "b", "c"}}};
    for (const auto& c : cases) {
        tap(child(screen->top(), std::string("buttons.") + c.tab));
        EXPECT_EQ(ids(*screen), c.order) << c.tab;
        EXPECT_EQ(frameLabel(child<rt::MovieClip>(screen->top(), std::string("buttons.") + c.tab)), "Clicked");
        // The chosen tab is marked, so the player sees which order stands.
        for (const char* tab : {"alphabetical", "newest", "popular"})
            EXPECT_EQ(
                bool(child(screen->top(), std::string("buttons.") + tab + ".selectedMark")), tab == std::string(c.tab))
                << c.tab << ", " << tab;
    }
    // An empty list must still be laid out and shown; its height is the same 298 that an emptied
    // vertical list keeps.
    auto empty = PlaylistListScreen::create({}, "Empty");
    show(empty);
    EXPECT_DOUBLE_EQ(empty->list()->getContentHeight(), 298);
}

TEST_F(ShopScreensTest, TheOwnedTabsOrderByActivationMasteryNameAndSent)
{
    // The catalogue holds only x, y and z. The profile also owns "gone", which the catalogue does
    // not know, so it is among the four of the profile but not on the screen.
    list(rt::Value::array({playlistRecord("x", rt::Value::object({{"genreName", "X"}})),
        playlistRecord("y", rt::Value::object({{"genreName", "Y"}})),
        playlistRecord("z", rt::Value::object({{"genreName", "Z"}}))}));
    // The figures pull in different directions: x has the highest level and the most sent, but is
    // deactivated. Orders that put activated playlists first must still place it last.
    auto details = std::make_shared<ProfileDetails>(rt::Value::object({{"id", "other"},
        {"playlists",
            rt::Value::array({
                rt::Value::object({{"genreId", "x"}, {"genreName", "X"}, {"activated", false}, {"level", 900}}),
                rt::Value::object({{"genreId", "y"}, {"genreName", "Y"}, {"activated", true}, {"level", 10}}),
                rt::Value::object({{"genreId", "z"}, {"genreName", "Z"}, {"activated", true}, {"level", 20}}),
                rt::Value::object({{"genreId", "gone"}, {"genreName", "Gone"}, {"activated", true}}),
            })},
        {"sentPlaylists", rt::Value::object({{"x", 9}, {"y", 1}, {"z", 5}})}}));
    ASSERT_EQ(details->getPlaylists().size(), 4u);
    // The catalogue is short of 200: one refresh is tried, and its failure still builds the list.
    auto screen = OwnedPlaylistViewScreen::create(details);
    show(screen);
    EXPECT_EQ(gameCount("showLoadingScreen"), 1);
    // Lets the refresh run to its failure. The loading screen must then be removed as often as it
    // was shown, and the list built from the three known playlists.
    loop.runUntilIdle();
    EXPECT_EQ(gameCount("removeLoadingScreen"), gameCount("showLoadingScreen"));
    EXPECT_EQ(ids(*screen), std::vector<std::string>({"z", "y", "x"})) << "activated first, then by experience";
    // The buttons keep the names used by the catalogue tabs but sort differently here: "newest"
    // goes by name and "alphabetical" by level, both with activated playlists first, and "popular"
    // by number sent, 9, 5, 1. Only the last one sets sort() to 1.
    struct Case {
        const char* tab;
        std::vector<std::string> order;
        int sort;
    } cases[] {{"newest", {"y", "z", "x"}, 0}, {"popular", {"x", "z", "y"}, 1}, {"alphabetical", {"z", "y", "x"}, 0}};
    for (const auto& c : cases) {
        tap(child(screen->top(), std::string("buttons.") + c.tab));
        EXPECT_EQ(ids(*screen), c.order) << c.tab;
        EXPECT_EQ(screen->sort(), c.sort) << c.tab;
    }
    // The catalogue is still short after the failure, so a tab tap that checked it again would
    // show the loading screen a second time.
    EXPECT_EQ(gameCount("showLoadingScreen"), 1) << "no refresh without end";
    EXPECT_FALSE(screen->powerups());
}

// --- the old category list -------------------------------------------------------------------------

TEST_F(ShopScreensTest, OldListRowsShowOwnershipPriceAndAFittedName)
{
    own("on", true);
    own("off", false);
    // An owned row shows its on-off text and an unowned row its price. A free playlist available
    // to the player replaces the price with the word for free, even though the record still costs
    // 200.
    struct Case {
        const char* name;
        rt::Value record;
        int freePlaylists;
        bool owned;
        std::string text; // on-off text or price
    } cases[] {
        {"on", playlistRecord("on"), 0, true, "On"},
        {"off", playlistRecord("off"), 0, true, "Off"},
        {"price", playlistRecord("p", rt::Value::object({{"price", 350}})), 0, false, "350"},
        {"free", playlistRecord("p"), 1, false, TranslationManager::getText("FEATURED_FREE")},
    };
    for (const auto& c : cases) {
        // Set before the row gets its data, because the text is chosen at that time.
        game.user->setNumberOfFreePlaylistsAvailable(c.freePlaylists);
        auto row = PlayListItem::create();
        row->setData(playlist(c.record));
        auto owned = child(row->slot(), "owned");
        auto unowned = child(row->slot(), "unowned");
        // Both parts are on the row in each case and only their visibility changes, unlike the
        // home cells, whose frames hold different parts.
        EXPECT_EQ(owned->visible(), c.owned) << c.name;
        EXPECT_EQ(unowned->visible(), !c.owned) << c.name;
        auto field = child<rt::TextField>(row->slot(), c.owned ? "owned.onOff" : "unowned.price");
        EXPECT_EQ(field->text(), c.text) << c.name;
        if (c.owned) {
            EXPECT_EQ(
                frameLabel(child<rt::MovieClip>(row->slot(), "owned.light")), c.text == "On" ? "online" : "offline");
        }
        EXPECT_TRUE(row->imageLoaded()) << "asked for by default";
    }
    game.user->setNumberOfFreePlaylistsAvailable(0);
    auto row = PlayListItem::create();
    // A name of 80 wide letters cannot fit, so it is cut and ends in three dots. The last
    // argument, false, puts off the picture until doLoadImage is called.
    row->setData(playlist(playlistRecord("long", rt::Value::object({{"genreName", std::string(80, 'w')}}))), true, true,
        true, true, false);
    const std::string fitted = child<rt::TextField>(row->slot(), "playlistName")->text();
    EXPECT_TRUE(fitted.ends_with("...")) << fitted;
    EXPECT_LT(fitted.size(), 80u);
    EXPECT_FALSE(row->imageLoaded()) << "the list asks for pictures at rest only";
    row->doLoadImage();
    EXPECT_TRUE(row->imageLoaded());
}

// The local category lists the playlists of the chosen region: two for en-US, one for fr-FR. The
// choice is changed with the screen shown and again with it removed.
TEST_F(ShopScreensTest, TheLocalOldListFollowsRegionChangesOnlyOnTheStage)
{
    list(rt::Value::array({playlistRecord("f", rt::Value::object({{"locales", rt::Value::array({"fr-FR"})}})),
        playlistRecord("u", rt::Value::object({{"locales", rt::Value::array({"en-US"})}})),
        playlistRecord("u2", rt::Value::object({{"locales", rt::Value::array({"en-US"})}}))}));
    categories(rt::Value::object({{"categories", rt::Value::array({node("local")})}}));
    regions.setSelectedRegion("en-US");
    auto screen = CategoryViewScreenOld::create(catalogue.getCategoryById("local"));
    show(screen);
    EXPECT_EQ(screen->playlists().size(), 2u);
    EXPECT_TRUE(child(screen->header(), "flags")->visible());
    EXPECT_EQ(frameLabel(child<rt::MovieClip>(screen->header(), "flags.flagMc")), "en-US");
    // The list is rebuilt within this call, as no time is advanced before the count is read.
    regions.setSelectedRegion("fr-FR");
    EXPECT_EQ(screen->playlists().size(), 1u);
    // The number of builds is kept so that the next region change, made off the stage, can be seen
    // to add none. The screen catches up when it is shown again.
    const int built = screen->setups();
    stage->removeChild(screen);
    EXPECT_FALSE(screen->scrollList());
    regions.setSelectedRegion("en-US");
    EXPECT_EQ(screen->setups(), built) << "off the stage a region change rebuilds nothing";
    show(screen);
    EXPECT_EQ(screen->playlists().size(), 2u);
    EXPECT_EQ(frameLabel(child<rt::MovieClip>(screen->header(), "flags.flagMc")), "en-US");
}

// --- the region choice ----------------------------------------------------------------------------

TEST_F(ShopScreensTest, TheRegionChoiceListsRegionsWithPlaylistsByCountryName)
{
    // The international playlist names five regions, it-IT among them, but does not count for any:
    // it-IT has no playlist of its own and must be absent from the choice.
    list(rt::Value::array({playlistRecord("all",
                               rt::Value::object({{"international", true},
                                   {"locales", rt::Value::array({"fr-FR", "de-DE", "xx-YY", "en-US", "it-IT"})}})),
        playlistRecord("a", rt::Value::object({{"locales", rt::Value::array({"fr-FR"})}})),
        playlistRecord("b", rt::Value::object({{"locales", rt::Value::array({"de-DE"})}})),
        playlistRecord("c", rt::Value::object({{"locales", rt::Value::array({"xx-YY"})}})),
        playlistRecord("d", rt::Value::object({{"locales", rt::Value::array({"en-US"})}}))}));
    regions.setSelectedRegion("en-US");
    game.events.clear();
    auto screen = SelectPlaylistRegionScreen::create();
    show(screen);
    auto rows = child<rt::DisplayObjectContainer>(screen->localeListUI(), "rows");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->numChildren(), 5) << "four regions with playlists and the mask";
    std::vector<std::string> labels;
    std::vector<std::shared_ptr<rt::MovieClip>> clips;
    // The mask is a child of the same container but no movie clip, so the cast leaves it out and
    // the two vectors hold the four rows in their order.
    for (int i = 0; i < rows->numChildren(); ++i)
        if (auto row = std::dynamic_pointer_cast<rt::MovieClip>(rows->getChildAt(i))) {
            labels.push_back(child<rt::TextField>(row, "textfield")->text());
            clips.push_back(row);
        }
    // Rows are sorted by the label they show, not by code. The unknown region has no country name,
    // shows its code, and comes last.
    EXPECT_EQ(labels, std::vector<std::string>({"Deutschland", "France", "United States", "xx-YY"}));
    // Index 2 is the United States, the region chosen above; frame 2 marks the selected row.
    EXPECT_EQ(clips[2]->currentFrame(), 2);
    tap(clips[2]);
    EXPECT_TRUE(game.events.empty()) << "the selected row ignores taps";
    // Kept before the tap, since rebuilding the scroller would throw the player back to the top of
    // the list.
    auto scroll = screen->scroll();
    tap(clips[1]);
    EXPECT_EQ(game.events, std::vector<std::string>({"Change Region"}));
    EXPECT_EQ(regions.getSelectedRegion(), "fr-FR");
    EXPECT_EQ(screen->scroll(), scroll) << "the scroller and its position stay";
    EXPECT_EQ(screen->selectedLocale(), "fr-FR");
}

// --- the flag clips -------------------------------------------------------------------------------

TEST_F(ShopScreensTest, EachFlagClipHoldsOneStoppedLabelledFramePerRegion)
{
    // Every region a built-in playlist of one region shows as its flag has a frame that draws it;
    // every frame is a region the game knows.
    std::set<std::string> codes;
    std::set<std::string> known;
    rt::Value response = rt::JSON::parse(std::string(catalogue::catalogueResponse()));
    for (const auto& record : response.get("playlists").asArray()->items) {
        rt::Value locales = record.get("locales");
        if (!locales.isArray())
            continue;
        // Every region named by a record is known to the game, but only a record with a single
        // region can show a flag, so only its code is required of the clips.
        for (const auto& code : locales.asArray()->items)
            known.insert(code.toString());
        if (locales.asArray()->items.size() == 1)
            codes.insert(locales.at(0).toString());
    }
    // Guards the loops below: with an empty or misread catalogue they would have nothing to check
    // and would pass.
    ASSERT_GE(codes.size(), 10u);
    for (const auto& code : TranslationManager::COUNTRY_NAMES().asObject()->keys())
        known.insert(code);
    for (const auto& code : User::SUPPORTED_REGIONS())
        known.insert(code);

    for (const char* name : {"TemporaryItems_PlaylistShop_fla_fla.Flags_20", "TemporaryItems_Shop_fla_fla.Flags_81",
             "TemporaryItems_Shop_Refactor_fla_fla.Flags_21"}) {
        auto flag = SymbolLibrary::instance().createAs<rt::MovieClip>(name);
        ASSERT_TRUE(flag) << name;
        ASSERT_EQ(flag->totalFrames(), 47) << name;
        std::set<std::string> labels;
        // Frames are numbered from 1. The clip is told to play, its frame script runs, and the
        // timeline then moves on; a frame whose script did not stop the clip would now stand one
        // further.
        for (int frame = 1; frame <= 47; ++frame) {
            // Each frame carries its own label, reached again by that label, and stays put.
            flag->gotoAndPlay(frame);
            flag->runPendingFrameScript();
            flag->advanceTimeline();
            flag->runPendingFrameScript();
            EXPECT_EQ(flag->currentFrame(), frame) << name << " plays on past frame " << frame;
            auto label = flag->currentLabel();
            ASSERT_TRUE(label) << name << " frame " << frame;
            // insert reports whether the label was new, so two frames with one label fail here, at
            // the second of them.
            EXPECT_TRUE(labels.insert(*label).second) << name << " repeats " << *label;
            // Returns to the first frame, so that going to the label has to find its own way
            // there.
            flag->gotoAndStop(1);
            flag->gotoAndStop(*label);
            EXPECT_EQ(flag->currentFrame(), frame) << name << " " << *label;
            // Its own flag drawn over the clip's block, not the block alone.
            EXPECT_GE(flag->numChildren(), 1) << name << " draws no flag for " << *label;
        }
        for (const auto& code : codes)
            EXPECT_TRUE(labels.count(code)) << name << " has no frame for " << code;
        // The other direction: a misspelt label would hide a missing flag unless each one is
        // looked up among the known regions.
        for (const auto& label : labels)
            EXPECT_TRUE(known.count(label)) << name << " has a frame for an unknown region " << label;
    }
}

// --- the tabs through the screen manager ---------------------------------------------------------

TEST_F(ShopScreensTest, TheShopOpenedFromHomeSwitchesTabsInPlaceAndGoesBackHome)
{
    SoundManager sounds;
    AdManager ads;
    game.ads = &ads;
    auto manager = std::make_shared<ScreenManager>(stage);
    game.screens = manager;
    auto homeScreen = rt::Sprite::create();
    manager->setCurrentScreen(homeScreen);
    // Without this the shop calls would only be noted and no screen would open.
    shop.passThrough = true;

    shop.openPlaylistShop("Home", true);
    loop.advance(ClickBlockTimer::BLOCK_MS);
    auto current = [&] { return std::dynamic_pointer_cast<BaseShopScreen>(manager->getCurrentScreen()); };
    ASSERT_TRUE(std::dynamic_pointer_cast<ShopPlaylistScreen>(manager->getCurrentScreen()));
    // Opening the shop reports one event. The same single event is expected after three changes of
    // tab, as those report nothing.
    EXPECT_EQ(game.events, std::vector<std::string>({"Open Playlist Shop"}));

    // Coins, power-ups, playlists: each tab replaces the shop screen, silently.
    const std::pair<const char*, std::function<bool()>> switches[] = {
        {"coinsButton",
            [&] { return std::dynamic_pointer_cast<ShopCoinsScreen>(manager->getCurrentScreen()) != nullptr; }},
        {"powerUpButton",
            [&] { return std::dynamic_pointer_cast<ShopPowerupsScreen>(manager->getCurrentScreen()) != nullptr; }},
        {"playlistButton",
            [&] { return std::dynamic_pointer_cast<ShopPlaylistScreen>(manager->getCurrentScreen()) != nullptr; }},
    };
    for (const auto& [tab, isShown] : switches) {
        // Holding the earlier screen keeps its object alive, so the comparison further down is
        // between two living objects and its parent can still be asked for.
        auto before = current();
        ASSERT_TRUE(before);
        tap(child(before->tabs(), tab));
        loop.advance(ClickBlockTimer::BLOCK_MS);
        EXPECT_TRUE(isShown()) << tab;
        EXPECT_NE(current(), before) << tab;
        EXPECT_FALSE(before->parent()) << tab << ": the earlier tab left the stage";
    }
    EXPECT_EQ(game.events, std::vector<std::string>({"Open Playlist Shop"}));

    // Back leaves the shop for the screen it was opened from.
    tap(child(current()->header(), "back"));
    loop.advance(ClickBlockTimer::BLOCK_MS);
    // One step back leads out of the shop, not to the tab shown before: the tabs have replaced
    // each other and left no steps behind.
    EXPECT_EQ(manager->getCurrentScreen(), homeScreen);
    manager.reset();
    game.screens = screens;
}

// --- a purchase from the shop home against the local game server ---------------------------------

// The screen manager of the shop as the game fills it: the playlist tab built and shown on the
// stage, the information page kept as the details it is handed (it leaves the stage meanwhile),
// going back re-showing the tab.
class StageShopScreens : public testing::RecordingScreenManager {
public:
    // Shares the fixture's stage; the tab is put on it directly, with no real manager in between.
    explicit StageShopScreens(std::shared_ptr<rt::Stage> stage)
        : _stage(std::move(stage))
    {
    }
    ~StageShopScreens() override
    {
        // Takes the tab off the stage, so that nothing of this manager stays shown after it.
        if (current && current->parent())
            current->parent()->removeChild(current);
    }
    void showShopScreen(const std::string& from) override
    {
        // Each override records the call through the base class before it acts, so the tests can
        // still count calls.
        RecordingScreenManager::showShopScreen(from);
        if (current && current->parent())
            current->parent()->removeChild(current);
        // Opening the shop builds a new tab each time, after the old one has left the stage. Going
        // back, in contrast, shows the same tab again.
        current = ShopPlaylistScreen::create();
        _stage->addChild(current);
    }
    void showPlaylistInfo(const std::string& id, const std::string& ref, bool onOff) override
    {
        RecordingScreenManager::showPlaylistInfo(id, ref, onOff);
        if (current && current->parent())
            current->parent()->removeChild(current);
    }
    void updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre) override
    {
        // No information page is built: keeping the details is enough for the test to go on to the
        // purchase.
        RecordingScreenManager::updatePlaylistInfoWithDetails(genre);
        details = genre;
    }
    void showPreviousScreen() override
    {
        RecordingScreenManager::showPreviousScreen();
        // Only a tab that is off the stage is added, so a second call does not add it twice.
        if (current && !current->parent())
            _stage->addChild(current);
    }
    std::shared_ptr<ShopPlaylistScreen> current;
    std::shared_ptr<Genre> details;

private:
    std::shared_ptr<rt::Stage> _stage;
};

// Runs the shop against the local game server, with real server calls, offers and purchases, and
// with the stage manager above in place of the plain recorder.
class ShopPurchaseE2E : public ShopScreensTest {
protected:
    ShopPurchaseE2E()
        : server(testing::DevServer::shared())
    {
        // The previous sink is kept for the destructor. The new one writes to the same list as the
        // fixture's console, so both logs can be printed, and searched for the token, together.
        previousSink = brim::BrimLogger::setSink([this](const std::string& line) { logged.push_back(line); });
        game.serverCalls = std::make_shared<ServerCallManager>();
        testing::useLocalGameServer(server, configured, *game.serverCalls);
        game.offersProxy = std::make_shared<OffersProxy>();
        game.purchases = std::make_shared<PlaylistPurchaseManager>();
        game.screens = pages;
        // The server is shared between tests, so its catalogue is put back to its starting state
        // first. The mark is taken after that, and later log queries see only what this test
        // sends.
        server.control("POST", "/game/catalogue", R"({"reset":true})");
        mark = server.logMark();
    }
    ~ShopPurchaseE2E() override
    {
        // The lines are printed only for a failed test, and before the teardown adds its own.
        if (HasFailure())
            for (const auto& line : logged)
                std::printf("%s\n", line.c_str());
        // Calls still under way would answer into a game that is being taken down, so they are
        // finished before the server is left.
        settle();
        pages.reset();
        testing::leaveLocalGameServer(server);
        // The sink installed above refers to this fixture and must not outlive it.
        brim::BrimLogger::setSink(previousSink);
    }

    // Lets the local server answer, the manual clock following the wall clock, until done or 20 s.
    template<typename F> bool pump(const F& done)
    {
        // Each turn waits up to 50 ms of real time for the server, then moves the manual clock by
        // 50 ms, so timeouts and animations in the game advance too. 400 turns of 50 ms make the
        // 20 s.
        for (int i = 0; i < 400 && !done(); ++i) {
            loop->runUntil(done, 50);
            loop.advance(50);
        }
        // Asked once more after the last turn: the result is false only when the time ran out with
        // the work still undone.
        return done();
    }
    bool settle()
    {
        return pump([] { return ServerCall::CURRENT_CALLS().empty(); });
    }
    // A new player of the game server, signed in, with `cash` coins there and here.
    void signIn(int cash)
    {
        // Counts up over the whole run, so each sign-in has a new name (buyer1, buyer2) and starts
        // without purchases on the server.
        static int players = 0;
        rt::Value record = testing::signInNewPlayer(server, *game.serverCalls, "buyer" + std::to_string(++players),
            [this](const std::function<bool()>& done) { return pump(done); });
        // A failure leaves only this method; the test goes on and fails at its next assertion.
        ASSERT_TRUE(record.isObject());
        game.userId = record.get("id").toString();
        game.user->setUserId(game.userId);
        token = record.get("token").toString();
        game.user->setServerToken(token);
        // The balance is set on the server and then on the local player, since the server decides
        // on the purchase while the screen checks and shows the local figure. The free playlists
        // are set to 0 on both sides, or the purchase might cost nothing.
        server.control("POST", "/game/players/" + game.userId, "{\"cash\":" + std::to_string(cash) + "}");
        game.user->setCash(cash);
        game.user->setNumberOfFreePlaylistsAvailable(0);
        server.control("POST", "/game/players/" + game.userId, R"({"numberOfFreePlaylistsAvailable":0})");
    }
    std::string coins() const
    {
        // Reads the coin field of the tab now held, which must exist. "(none)" marks a header
        // without that field, so it cannot be taken for an empty balance.
        auto field = child<rt::TextField>(pages->current->header(), "coins.cashValue");
        return field ? field->text() : "(none)";
    }

    testing::DevServer& server;
    std::shared_ptr<TriggerFuture<rt::Value>> configured = TriggerFuture<rt::Value>::create();
    SessionController sessionController;
    std::shared_ptr<StageShopScreens> pages {std::make_shared<StageShopScreens>(stage)};
    brim::BrimLogger::Sink previousSink;
    std::string token;
    int64_t mark {0};
};

// One purchase from end to end: the home arrives, a cell is tapped, the details load, the purchase
// is confirmed, and then the server's log, the player, the home cell and the old list must all
// agree.
TEST_F(ShopPurchaseE2E, ANewPlayerBuysAHomePlaylistWithCoins)
{
    signIn(1000);
    shop.passThrough = true;

    // The shop opens on its home: the built-in catalogue at once, the server's home row by row.
    shop.openPlaylistShop("Home", true);
    ASSERT_TRUE(pages->current);
    loop.advance(ClickBlockTimer::BLOCK_MS);
    ASSERT_TRUE(pump([&] { return !pages->current->horizontalLists().empty(); })) << "the home arrives";
    // The home is shown before all calls are done; the rest are finished here so that their
    // answers do not mix with the purchase.
    ASSERT_TRUE(settle());
    EXPECT_EQ(coins(), "1,000");

    // A home item the player can afford.
    std::shared_ptr<PlaylistListItem> item;
    // Takes the first cell on the "regular" frame that costs between 1 and 1000 coins. Owned,
    // discounted and free-try cells have other frames, and a price of 0 would not show that coins
    // are taken.
    for (const auto& row : pages->current->horizontalLists())
        for (const auto& cell : row->items()) {
            auto candidate = std::dynamic_pointer_cast<PlaylistListItem>(cell);
            if (!item && candidate && frameLabel(candidate->item()) == "regular" && candidate->playlist()
                && candidate->playlist()->price() > 0 && candidate->playlist()->price() <= 1000)
                item = candidate;
        }
    ASSERT_TRUE(item) << "the home shows a playlist to buy";
    // Id and price are kept now, because the cell will show another state after the purchase and
    // the sum is checked against this price.
    const std::string id = item->getId();
    const int price = item->playlist()->price();

    // Its tap opens the information page, whose details come from the server.
    tap(item);
    ASSERT_TRUE(pump([&] { return pages->details != nullptr; })) << "the details arrive";
    // One tap must send one request for details, and for the playlist that was tapped.
    ASSERT_EQ(server.log(mark, "game", "/user/genre/details").size(), 1u);
    EXPECT_EQ(server.log(mark, "game", "/user/genre/details")[0].field("genreId"), id);
    EXPECT_EQ(pages->details->getId(), id);
    EXPECT_FALSE(pages->details->isOwned());

    // The page's buy button, then "yes".
    game.purchases->makePlaylistPurchase(pages->details, "Shop-Home", "DefaultPurchaseScenario");
    ASSERT_FALSE(pages->popups.empty());
    ASSERT_EQ(pages->popups.back().kind, "twoButton");
    // Nothing is sent before the player agrees; the popup's "yes" is called in place of a tap.
    pages->popups.back().yes();
    ASSERT_TRUE(settle());
    const auto bought = server.log(mark, "game", "/user/genre/add");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].field("genreId"), id);
    // The server's log keeps the token only in masked form, so the comparison masks the token in
    // the same way.
    EXPECT_EQ(bought[0].field("authToken"), testing::DevServer::masked(token));
    EXPECT_TRUE(game.user->isOwningGenreId(id));
    EXPECT_EQ(game.user->cash(), 1000 - price);
    ASSERT_FALSE(token.empty());
    // The list holds the lines of both loggers, so the check covers the whole journey, sign-in and
    // purchase included.
    for (const auto& line : logged)
        EXPECT_EQ(line.find(token), std::string::npos) << line;

    // Back on the home: the coins dropped by the price, the item shows it owned.
    pages->showPreviousScreen();
    loop.advance(ClickBlockTimer::BLOCK_MS);
    ASSERT_TRUE(pages->current->parent());
    // The price is at least 1, so at most 999 coins are left and the field needs no thousands
    // separator: the plain number is the text to expect.
    EXPECT_EQ(coins(), rt::numberToString(1000 - price));
    // The cell is searched for again by its id, because the rows may hold other cell objects once
    // the tab is back on the stage.
    std::shared_ptr<PlaylistListItem> again;
    for (const auto& row : pages->current->horizontalLists())
        for (const auto& cell : row->items())
            if (auto candidate = std::dynamic_pointer_cast<PlaylistListItem>(cell);
                candidate && candidate->getId() == id)
                again = candidate;
    ASSERT_TRUE(again);
    EXPECT_EQ(frameLabel(again->item()), "owned");

    // Its row in the old category list reads "On".
    auto playlist = catalogue.getPlaylistById(id);
    ASSERT_TRUE(playlist);
    const rt::Value categoryIds = playlist->categories();
    ASSERT_TRUE(categoryIds.isArray());
    std::shared_ptr<MusicShopCategory> category;
    // Takes the first of the playlist's categories that the catalogue knows; the others may have
    // no entry in the tree.
    for (const auto& categoryId : categoryIds.asArray()->items)
        if (!category)
            category = catalogue.getCategoryById(categoryId.toString());
    ASSERT_TRUE(category) << categoryIds.toString();
    auto old = CategoryViewScreenOld::create(category);
    show(old);
    // Compares addresses, not ids: the old list must hold the very object that the catalogue
    // holds.
    EXPECT_TRUE(std::any_of(old->playlists().begin(), old->playlists().end(),
        [&](const std::shared_ptr<Playlist>& p) { return p.get() == playlist.get(); }));
    // The row is built apart from the screen, so its state does not depend on how far the old list
    // has been scrolled.
    auto row = PlayListItem::create();
    row->setData(playlist);
    EXPECT_TRUE(child(row->slot(), "owned")->visible());
    EXPECT_EQ(child<rt::TextField>(row->slot(), "owned.onOff")->text(), "On");
    stage->removeChild(old);
}

} // namespace
} // namespace brimble
