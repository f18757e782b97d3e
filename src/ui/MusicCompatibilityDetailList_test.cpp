/*
 * Opens the list on a stage with a profile built from literal values, taps its tabs and rows, and
 * reads back fields, positions and colours. A callback counts the renders, which tells a redraw
 * from an update that changed nothing. Requests and opened songs are read from the records the
 * base fixture keeps. The list builds itself on arrival, so a test opens it before looking at
 * rows.
 */
#include "ui/MusicCompatibilityDetailList.h"

#include "logic/vo/Genre.h"
#include "media/Song.h"
#include "runtime/display/MovieClip.h"
#include "testing/ui/ProfilePageTest.h"

namespace brimble {
namespace {

// Keeps the given order and stores the number under "level", which the mastered tab sorts by as
// experience. Unsorted input here therefore shows whether the list does the sorting: {"a", 10}
// becomes genreId "a", named "Playlist a", at level 10.
rt::Value playlists(const std::vector<std::pair<std::string, int>>& entries)
{
    rt::Value list = rt::Value::newArray();
    for (const auto& [id, xp] : entries)
        list.asArray()->push(rt::Value::object({{"genreId", id}, {"genreName", "Playlist " + id}, {"level", xp}}));
    return list;
}

class MusicCompatibilityDetailListTest : public testing::LikedSongsPageTest {
protected:
    // The other player has five playlists and the signed-in player three; "a" and "b" are both players'.
    static std::shared_ptr<ProfileDetails> twoPlayers(rt::Value more = rt::Value::newObject())
    {
        // Neither playlist array is in order of level, and c is listed as sent with 0 so that the
        // sent tab has something to leave out.
        rt::Value data = rt::Value::object({{"id", "p1"}, {"name", "Pat"},
            {"playlists", playlists({{"a", 10}, {"c", 600}, {"d", 40}, {"e", 3000}, {"b", 120}})},
            {"userPlaylists", playlists({{"b", 7}, {"a", 2500}, {"f", 35}})},
            {"sentPlaylists", rt::Value::object({{"a", 4}, {"c", 0}, {"d", 9}})},
            {"userSentPlaylists", rt::Value::object({{"f", 2}})}});
        // Set after the defaults, so an entry here adds a key such as the likes or takes the place
        // of a default one.
        for (const auto& [key, value] : more.asObject()->entries())
            data.set(key, value);
        return std::make_shared<ProfileDetails>(data);
    }
    std::shared_ptr<MusicCompatibilityDetailList> open(const std::shared_ptr<ProfileDetails>& details)
    {
        // Arriving on the stage triggers the build and its first render, so the count has already
        // gone up by one when this returns.
        auto list = MusicCompatibilityDetailList::create(details, [this] { ++rendered; });
        stage->addChild(list);
        return list;
    }
    static std::shared_ptr<rt::DisplayObject> tab(
        const std::shared_ptr<MusicCompatibilityDetailList>& list, const char* name)
    {
        return child(list->view(), name);
    }
    int rendered {0};
};

TEST_F(MusicCompatibilityDetailListTest, MasteredRowsPairEachSideByExperienceAndGreyWhatOnlyOneOwns)
{
    auto details = twoPlayers();
    auto list = open(details);
    EXPECT_EQ(list->currentState(), "MasteredTab");
    EXPECT_EQ(rendered, 1);
    EXPECT_EQ(text(list->view(), "opponentName"), "Pat");
    // Each side is sorted on its own and paired by position, and the longer side sets the count:
    // five against three gives five rows.
    ASSERT_EQ(list->rows().size(), 5u);
    // In place on the profile's own lists, highest experience first.
    EXPECT_EQ(details->getPlaylists()[0]->getId(), std::optional<std::string>("e"));
    EXPECT_EQ(details->getUserPlaylists()[0]->getId(), std::optional<std::string>("a"));
    struct Row {
        const char* opponent;
        std::uint32_t opponentColor;
        const char* user; // null: that side is hidden
        // By level the sides run e 3000, c 600, b 120, d 40, a 10 and a 2500, f 35, b 7. A colour
        // goes by whether both players have that playlist, not by its neighbour: a is dark in row
        // 0 although it stands opposite e.
        std::uint32_t userColor;
    } expected[] {{"Playlist e", 0xADBAC0, "Playlist a", 0x4C626D}, {"Playlist c", 0xADBAC0, "Playlist f", 0xADBAC0},
        {"Playlist b", 0x4C626D, "Playlist b", 0x4C626D}, {"Playlist d", 0xADBAC0, nullptr, 0},
        {"Playlist a", 0x4C626D, nullptr, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& row = list->rows()[i];
        // Rows stand 90 apart from 23 down, so row 2 is at 203.
        EXPECT_DOUBLE_EQ(row->y(), 90.0 * i + 23);
        auto opponent = child<rt::TextField>(row, "opponentPlaylistName");
        EXPECT_EQ(opponent->text(), expected[i].opponent);
        EXPECT_EQ(opponent->textColor(), expected[i].opponentColor);
        auto user = child<rt::TextField>(row, "userPlaylistName");
        EXPECT_EQ(user->visible(), expected[i].user != nullptr);
        EXPECT_EQ(child(row, "userMastery")->visible(), expected[i].user != nullptr);
        if (expected[i].user) {
            EXPECT_EQ(user->text(), expected[i].user);
            EXPECT_EQ(user->textColor(), expected[i].userColor);
        }
    }
    // The panel: background, then each row with its separators but the last.
    EXPECT_EQ(list->content()->numChildren(), 1 + 5 + 2 * 4);
    EXPECT_TRUE(list->view()->getChildByName("userPicture")->visible());
}

// A tab's frames must not move its label off the line the list centred it on, and only the chosen
// tab carries the mark that tells it.
TEST_F(MusicCompatibilityDetailListTest, TheTabLabelsStandInOneLineAndOnlyTheChosenTabIsMarked)
{
    auto list = open(twoPlayers());
    const char* tabs[] = {"masteredTab", "sentTab", "likeTab"};
    // As the list opens, then after each tap.
    const char* chosenInTurn[] = {"masteredTab", "sentTab", "likeTab", "masteredTab"};
    // Coming back to the first tab at the end shows that the mark leaves a tab as well as reaching
    // it.
    for (std::size_t turn = 0; turn < std::size(chosenInTurn); ++turn) {
        const std::string chosen = chosenInTurn[turn];
        SCOPED_TRACE(chosen);
        if (turn > 0)
            click(tab(list, chosen.c_str()));
        const double y = child(tab(list, tabs[0]), "description")->y();
        for (const char* name : tabs) {
            SCOPED_TRACE(name);
            auto label = child(tab(list, name), "description");
            ASSERT_TRUE(label);
            EXPECT_DOUBLE_EQ(label->y(), y);
            EXPECT_EQ(child(tab(list, name), "chosenMark") != nullptr, name == chosen);
        }
    }
}

TEST_F(MusicCompatibilityDetailListTest, TheSentTabLeavesOutWhatNobodySentAndCountsRowsAfterThat)
{
    auto list = open(twoPlayers());
    click(tab(list, "sentTab"));
    EXPECT_EQ(list->currentState(), "SentTab");
    EXPECT_EQ(rendered, 2);
    // The other player sent on d (9) and a (4), not on c (0); the signed-in player on f (2).
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(text(list->rows()[0], "opponentPlaylist"), "Playlist d");
    EXPECT_EQ(text(list->rows()[0], "opponentSent"), "9");
    EXPECT_EQ(text(list->rows()[0], "userPlaylists"), "Playlist f");
    EXPECT_EQ(text(list->rows()[0], "userSent"), "2");
    EXPECT_EQ(text(list->rows()[1], "opponentSent"), "4");
    // The signed-in player has one sent playlist against two, so the second row hides that side's
    // name and number.
    EXPECT_FALSE(child(list->rows()[1], "userPlaylists")->visible());
    EXPECT_FALSE(child(list->rows()[1], "userSent")->visible());
    // The shown tab tapped again renders it again; liked songs arriving meanwhile change nothing.
    click(tab(list, "sentTab"));
    EXPECT_EQ(rendered, 3);
    list->onLikedSongsUpdated();
    EXPECT_EQ(rendered, 3);
    EXPECT_TRUE(profiles.requests.empty());

    // Nobody's playlists: an empty panel.
    stage->removeChildren();
    auto none = open(std::make_shared<ProfileDetails>(rt::Value::object({{"id", "p2"}})));
    EXPECT_TRUE(none->rows().empty());
    EXPECT_EQ(none->content()->numChildren(), 1);
    EXPECT_DOUBLE_EQ(none->content()->height(), 3); // the outline alone
}

TEST_F(MusicCompatibilityDetailListTest, LikesAreAskedForOnTheFirstVisitOnlyAndATapLeftOfOneHundredPlays)
{
    // Three likes on the page against two of the signed-in player's, like0 and like2, leave two
    // songs in common; the named next page means the profile does not hold all its likes yet.
    rt::Value page = likesPage(3);
    page.set("nextPage", 1);
    auto details
        = twoPlayers(rt::Value::object({{"likes", page}, {"userLikes", rt::Value::array({"like0", "like2"})}}));
    auto list = open(details);
    EXPECT_TRUE(profiles.requests.empty());
    click(tab(list, "likeTab"));
    EXPECT_EQ(profiles.requests, std::vector<std::string>({"AllLikesFetch"}));
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(text(list->rows()[1], "songTitle"), "Song 2");
    EXPECT_EQ(text(list->rows()[1], "artistName"), "Artist 2");
    EXPECT_DOUBLE_EQ(list->rows()[1]->x(), 14);
    EXPECT_DOUBLE_EQ(list->rows()[1]->y(), 132);
    click(tab(list, "masteredTab"));
    click(tab(list, "likeTab"));
    // Going away and back draws the tab again without a second request.
    EXPECT_EQ(profiles.requests.size(), 1u);

    // Here moved is how far the list travels between press and release, and x is where the tap
    // lands. Ten units still count as a tap and eleven do not; at 40 the song starts playing,
    // while at 100 it is opened without playing.
    struct Tap {
        const char* name;
        double moved;
        double x;
        bool opens;
        bool plays;
    } taps[] {{"still, on the cover", 0, 40, true, true}, {"10 px, on the title", 10, 300, true, false},
        {"11 px", 11, 40, false, false}, {"at x 100", 0, 100, true, false}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        screens->calls.clear();
        list->setY(0);
        press(list->rows()[0]);
        list->setY(t.moved);
        click(list->rows()[0], t.x);
        EXPECT_EQ(!screens->calls.empty(), t.opens);
        if (t.opens) {
            EXPECT_EQ(screens->lastSong, details->getCommonLikes()[0]);
            EXPECT_EQ(screens->lastSongStartPlaying, t.plays);
        }
    }

    // A merged page redraws the shown likes tab.
    const int before = rendered;
    // The fuller page brings no further song that both players like, so a render is counted though
    // the rows stay at two.
    details->updateWithSongData(likesPage(4));
    list->onLikedSongsUpdated();
    EXPECT_EQ(rendered, before + 1);
    EXPECT_EQ(list->rows().size(), 2u);
}

TEST_F(MusicCompatibilityDetailListTest, NoLikesInCommonShowOneRowOfText)
{
    // No userLikes are given, so the two likes match nothing.
    auto list = open(twoPlayers(rt::Value::object({{"likes", likesPage(2)}})));
    click(tab(list, "likeTab"));
    EXPECT_TRUE(list->rows().empty());
    ASSERT_EQ(list->content()->numChildren(), 2);
    auto field = std::dynamic_pointer_cast<rt::TextField>(list->content()->getChildAt(1));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), TranslationManager::getText("NO_LIKES_IN_COMMON_LABEL"));
    EXPECT_DOUBLE_EQ(field->x(), 89.5);
    // One row of 130 plus the 3 of the outline that an empty panel also has.
    EXPECT_DOUBLE_EQ(list->content()->getChildAt(0)->height(), 130 + 3);
}

} // namespace
} // namespace brimble
