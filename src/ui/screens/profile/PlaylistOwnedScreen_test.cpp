/*
 * Opens the page of owned playlists over a small known set and checks the order each tab gives,
 * what a row shows, the text of an empty list, the back button and the update that comes through
 * the screen manager. The fixture puts a user with three playlists into the fake game before a
 * test opens a page. Tests that need other data change the user with setGenres, or drop the user,
 * and then open or refresh a page.
 */
#include "ui/screens/profile/PlaylistOwnedScreen.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/User.h"
#include "logic/vo/Genre.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "testing/ui/ProfilePageTest.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/profile/ProfileScreens.h"

#include <algorithm>

namespace brimble {
namespace {

class PlaylistOwnedScreenTest : public testing::ProfilePageTest {
protected:
    // The numbers rank the three differently under each tab, so a tab that left the rows as they
    // were would be noticed.
    PlaylistOwnedScreenTest()
    {
        game.user = std::make_shared<User>();
        // Rock: active, little mastery, sent most. Jazz: inactive, most mastered. Blues: active,
        // mastered between the two, never sent.
        setGenres({{"g1", "Rock", true, 100, 9}, {"g2", "Jazz", false, 900, 2}, {"g3", "Blues", true, 400, 0}});
    }

    struct Owned {
        const char* id;
        const char* name;
        bool active;
        int xp;
        int sent;
    };
    // Sets the user's playlists by way of updateWithObject, with xp passed under the key level.
    // The sent count is not part of that object, so it is set afterwards by index, which needs
    // getGenres to keep the order given here.
    void setGenres(const std::vector<Owned>& owned)
    {
        rt::Value genres = rt::Value::newArray();
        for (const Owned& o : owned)
            genres.asArray()->push(rt::Value::object(
                {{"genreId", o.id}, {"genreName", o.name}, {"activated", o.active}, {"level", o.xp}}));
        game.user->updateWithObject(rt::Value::object({{"genres", genres}}), false);
        for (std::size_t i = 0; i < owned.size(); ++i)
            (*game.user->getGenres())[i]->setSentNumber(owned[i].sent);
    }
    std::shared_ptr<PlaylistOwnedScreen> open()
    {
        auto screen = PlaylistOwnedScreen::create();
        stage->addChild(screen);
        return screen;
    }
    // Reads the names off the row clips rather than from sortedPlaylists(), so the order checked
    // is the one on screen.
    static std::vector<std::string> rowNames(const PlaylistOwnedScreen& screen)
    {
        std::vector<std::string> names;
        for (const auto& row : screen.rows())
            names.push_back(text(row, "playlistName"));
        return names;
    }
};

TEST_F(PlaylistOwnedScreenTest, EachTabOrdersTheOwnedPlaylists)
{
    auto screen = open();
    EXPECT_EQ(text(screen->header(), "headerText"), TranslationManager::getText("PLAYLISTS_OWNED_LABEL"));
    EXPECT_EQ(
        text(child(screen->contentTop(), "activeTab"), "textfield"), TranslationManager::getText("PLAYLIST_ACTIVATED"));
    struct Case {
        const char* tab;
        std::vector<std::string> order;
    };
    // Mastery 900, 400, 100 gives Jazz, Blues, Rock; sent 9, 2, 0 gives Rock, Jazz, Blues. The
    // active tab comes last, so its click has to undo the order sentTab left.
    for (const Case& c : {Case {"masteredTab", {"Jazz", "Blues", "Rock"}}, Case {"sentTab", {"Rock", "Jazz", "Blues"}},
             Case {"activeTab", {"Blues", "Rock", "Jazz"}}}) {
        click(child(screen->contentTop(), c.tab));
        EXPECT_EQ(rowNames(*screen), c.order) << c.tab;
    }
}

TEST_F(PlaylistOwnedScreenTest, ARowShowsItsMasterySentCountAndActiveLightAndTheLastClosesThePanel)
{
    auto screen = open();
    ASSERT_EQ(screen->rows().size(), 3u);
    // No tab has been clicked, so the rows stand in the active order: Blues, Rock, then the
    // inactive Jazz.
    const auto& rock = screen->rows()[1];
    EXPECT_EQ(text(rock, "playlistName"), "Rock");
    EXPECT_EQ(text(rock, "sentNumber"), "9");
    EXPECT_EQ(text(rock, "sentTextfield"), "Sent 9 times");
    EXPECT_TRUE(child(rock, "activeLight")->visible());
    EXPECT_FALSE(child(screen->rows()[2], "activeLight")->visible());
    EXPECT_DOUBLE_EQ(screen->rows()[2]->y(), 2 * PlaylistOwnedScreen::ITEM_HEIGHT);
    // The last row is made from a symbol of its own, which only its manifest name reveals.
    auto* bottom = dynamic_cast<Symbol*>(screen->rows()[2].get());
    ASSERT_TRUE(bottom && bottom->manifest());
    EXPECT_EQ(bottom->manifest()->name, "PlaylistOwnedItemBottom");
}

TEST_F(PlaylistOwnedScreenTest, TheManagersGenreUpdateRefreshesItOnlyWhileItIsCurrent)
{
    // Starts from an empty registry, so the factory used below is the one registerAll puts in.
    ScreenRegistry::resetForTesting();
    ProfileScreens::registerAll(ScreenRegistry::instance());
    auto manager = std::make_shared<ScreenManager>(stage);
    auto screen
        = std::static_pointer_cast<PlaylistOwnedScreen>(ScreenRegistry::instance().PlaylistOwnedScreen.factory());
    manager->setCurrentScreen(screen);
    ASSERT_EQ(screen->rows().size(), 3u);

    setGenres({{"g4", "Soul", true, 0, 0}});
    manager->updateGenreList();
    EXPECT_EQ(rowNames(*screen), std::vector<std::string> {"Soul"});

    // Another screen takes over while the test still holds the old page, whose rows must then stay
    // at Soul although the user's playlists change.
    manager->setCurrentScreen(rt::Sprite::create(), true);
    setGenres({{"g5", "Funk", true, 0, 0}, {"g6", "Folk", true, 0, 0}});
    manager->updateGenreList();
    EXPECT_EQ(rowNames(*screen), std::vector<std::string> {"Soul"});
    // The manager goes before the registry is emptied, and later tests do not find these
    // factories.
    manager.reset();
    ScreenRegistry::resetForTesting();
}

TEST_F(PlaylistOwnedScreenTest, WithoutAPlayerOrPlaylistsThePageIsEmptyAndTheBackButtonGoesBack)
{
    game.user = nullptr;
    auto screen = open();
    EXPECT_TRUE(screen->rows().empty());
    click(child(screen->header(), "backButton"));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showPreviousScreen"), 1);
}

TEST_F(PlaylistOwnedScreenTest, EveryTabOfAnEmptyListSaysThereIsNone)
{
    setGenres({});
    auto screen = open();
    for (const char* tab : {"activeTab", "masteredTab", "sentTab"}) {
        click(child(screen->contentTop(), tab));
        EXPECT_TRUE(screen->rows().empty()) << tab;
        auto none = std::dynamic_pointer_cast<rt::TextField>(screen->content()->getChildByName("noPlaylist"));
        ASSERT_TRUE(none) << tab;
        EXPECT_EQ(none->text(), TranslationManager::getText("NO_PLAYLIST_OWNED_DESC")) << tab;
        // If the lookup merely handed back the key, the check above would pass with the raw key on
        // screen; this one rules that out.
        EXPECT_NE(none->text(), "NO_PLAYLIST_OWNED_DESC");
    }
    setGenres({{"g4", "Soul", true, 0, 0}});
    click(child(screen->contentTop(), "activeTab"));
    // The page is already open, so the new playlist needs a refresh to get its row, and the notice
    // must go with it.
    screen->refreshPlaylists();
    EXPECT_EQ(rowNames(*screen), std::vector<std::string> {"Soul"});
    EXPECT_FALSE(screen->content()->getChildByName("noPlaylist"));
}

} // namespace
} // namespace brimble
