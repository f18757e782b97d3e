#include "ui/screens/profile/LikedSongScreen.h"

#include "media/Song.h"
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "testing/DevServer.h"
#include "testing/ui/ProfilePageTest.h"
#include "testing/ui/ServedPictures.h"
#include "ui/PictureManager.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

namespace brimble {
namespace {

class LikedSongScreenTest : public testing::LikedSongsPageTest {
protected:
    std::shared_ptr<LikedSongScreen> open(const std::shared_ptr<ProfileDetails>& details)
    {
        auto screen = LikedSongScreen::create(details);
        stage->addChild(screen);
        return screen;
    }
    static std::shared_ptr<ProfileDetails> likes(rt::Value page)
    {
        return std::make_shared<ProfileDetails>(rt::Value::object({{"id", "p1"}, {"likes", std::move(page)}}));
    }

    // The rows hold the consecutive songs from the first one, each pool entry p mod N at 120 p + 12,
    // its separators moving with it.
    static void expectPoolInvariants(const LikedSongScreen& screen)
    {
        const auto& pool = screen.likedSongsPool();
        const auto& list = screen.currentSortedList();
        const int n = static_cast<int>(pool.size());
        ASSERT_EQ(n, std::min<int>(14, static_cast<int>(list.size())));
        const int first = screen.firstItemPosition();
        ASSERT_GE(first, 0);
        ASSERT_LE(first + n, static_cast<int>(list.size()));
        for (int p = first; p < first + n; ++p) {
            const auto entry = static_cast<std::size_t>(p % n);
            ASSERT_EQ(screen.poolSongs()[entry], list[static_cast<std::size_t>(p)]) << "list index " << p;
            ASSERT_DOUBLE_EQ(pool[entry]->y(), 120.0 * p + 12) << "list index " << p;
        }
    }
    // The pool's rows reach from the top of the stage to its bottom, unless the list ends first.
    static void expectViewportCovered(const LikedSongScreen& screen)
    {
        const auto& pool = screen.likedSongsPool();
        const int n = static_cast<int>(pool.size());
        const int first = screen.firstItemPosition();
        auto stageY = [&screen](int p) {
            const auto& row
                = screen
                      .likedSongsPool()[static_cast<std::size_t>(p % static_cast<int>(screen.likedSongsPool().size()))];
            return screen.itemsContainer()->localToGlobal(rt::Point(0, row->y())).y;
        };
        if (first > 0) {
            EXPECT_LE(stageY(first), LikedSongScreen::HEADER_HEIGHT);
        }
        if (first + n < static_cast<int>(screen.currentSortedList().size())) {
            EXPECT_GE(stageY(first + n - 1) + LikedSongScreen::ITEM_HEIGHT, 960);
        }
    }
    // A finger drags the list by `dy` over ten frames and lets go; the list glides to rest. The
    // invariants hold on every frame.
    void fling(const std::shared_ptr<LikedSongScreen>& screen, double dy)
    {
        const double x = 320, y = dy < 0 ? 900 : 200;
        stage->touchBegin(x, y);
        loop.stepFrames(1);
        for (int i = 1; i <= 10; ++i) {
            stage->touchMove(x, y + dy * i / 10);
            loop.stepFrames(1);
            expectPoolInvariants(*screen);
        }
        stage->touchEnd(x, y + dy);
        for (int i = 0; i < 150; ++i) {
            loop.stepFrames(1);
            expectPoolInvariants(*screen);
        }
    }
};

TEST_F(LikedSongScreenTest, TwoHundredSongsScrolledByScriptKeepThePoolEveryFrame)
{
    auto details = likes(likesPage(200));
    auto screen = open(details);
    EXPECT_EQ(profiles.requests, std::vector<std::string>({"AllLikesFetch"}));
    ASSERT_EQ(screen->likedSongsPool().size(), 14u);
    EXPECT_EQ(screen->linesDelimiterPool().size(), 28u);
    EXPECT_DOUBLE_EQ(screen->content()->getChildAt(0)->height(), 200 * 120 + 3);
    expectPoolInvariants(*screen);
    for (int i = 0; i < 4; ++i)
        fling(screen, -700);
    EXPECT_GT(screen->firstItemPosition(), 14);
    expectViewportCovered(*screen);
    for (int i = 0; i < 6; ++i)
        fling(screen, 700);
    EXPECT_EQ(screen->firstItemPosition(), 0);
    EXPECT_TRUE(screen->hasReachedBeginning());
    expectViewportCovered(*screen);

    // The artist tab sorts the profile's own list, ignoring case, and starts again from the top.
    details->likes()[5]->artist = "artist 0";
    ASSERT_TRUE(screen->contentTop());
    fling(screen, -700);
    click(child(screen->contentTop(), "sentTab"));
    EXPECT_EQ(screen->currentState(), "arSt");
    EXPECT_EQ(screen->firstItemPosition(), 0);
    EXPECT_EQ(details->getLikes()[0]->getArtist(), std::optional<std::string>("Artist 0"));
    EXPECT_EQ(details->getLikes()[1]->getArtist(), std::optional<std::string>("artist 0"));
    EXPECT_EQ(screen->poolSongs()[1], details->getLikes()[1]);
    EXPECT_EQ(child<rt::MovieClip>(screen->contentTop(), "sentTab")->currentLabel(), "selected");
    EXPECT_EQ(child<rt::MovieClip>(screen->contentTop(), "masteredTab")->currentFrame(), 1);
}

TEST_F(LikedSongScreenTest, ARestoredJumpSkipsWholeSpans)
{
    auto screen = open(likes(likesPage(200)));
    screen->scrollController()->scrollToXY(0, 18000, false);
    const double position = screen->scrollController()->scrollPosition().y;
    ASSERT_GT(position, 15000);
    // To the song detail page and back: the rows are rebuilt from the top, then the pool is realigned.
    stage->removeChildren();
    EXPECT_FALSE(screen->scrollController());
    const int fills = screen->rowFills();
    stage->addChild(screen);
    EXPECT_DOUBLE_EQ(screen->scrollController()->scrollPosition().y, position);
    expectPoolInvariants(*screen);
    expectViewportCovered(*screen);
    EXPECT_GT(screen->firstItemPosition(), 120);
    // 14 for the rebuild, then far fewer refills than the songs passed over.
    EXPECT_LT(screen->rowFills() - fills - 14, screen->firstItemPosition() / 2);

    // A page merged meanwhile keeps the offset too.
    screen->onLikedSongsUpdated();
    EXPECT_DOUBLE_EQ(screen->scrollController()->scrollPosition().y, position);
    expectPoolInvariants(*screen);
    expectViewportCovered(*screen);
}

TEST_F(LikedSongScreenTest, NinetyNinePercentShowsTheFullBarThenFadesAfterTwoSecondsAndTwentyFrames)
{
    // Half of the hundred likes, then all but one: no end flag.
    rt::Value first = likesPage(50, 0, false);
    rt::Value total = rt::Value::newArray();
    for (int i = 0; i < 100; ++i)
        total.asArray()->push("like" + std::to_string(i));
    first.set("total", total);
    auto details = likes(first);
    auto screen = open(details);
    auto bar = screen->loadingProgress();
    auto title = child(screen->header(), "headerText");
    EXPECT_EQ(bar->currentFrame(), 51);
    EXPECT_EQ(text(bar, "amount"), "50%");
    EXPECT_FALSE(title->visible());

    rt::Value more = likesPage(49, 50, false);
    more.set("total", total);
    details->updateWithSongData(more);
    screen->onLikedSongsUpdated();
    EXPECT_EQ(bar->currentFrame(), 100);
    EXPECT_EQ(text(bar, "amount"), "100%");
    loop.advance(1999);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    // From the 2000th millisecond on, one step of the fade a frame.
    int frames = 0;
    while (bar->visible() && frames < 30) {
        loop.stepFrames(1);
        ++frames;
        if (frames == 19) {
            EXPECT_NEAR(bar->alpha(), 0.05, 1e-9);
            EXPECT_FALSE(title->visible());
        }
    }
    EXPECT_EQ(frames, 20);
    EXPECT_TRUE(title->visible());

    // Once faded it stays hidden, also when the screen comes back.
    stage->removeChildren();
    stage->addChild(screen);
    EXPECT_FALSE(bar->visible());
}

TEST_F(LikedSongScreenTest, AnEmptyListHasNoRowsAndNothingToRecycle)
{
    auto screen = open(likes(likesPage(0)));
    EXPECT_TRUE(screen->likedSongsPool().empty());
    EXPECT_TRUE(screen->linesDelimiterPool().empty());
    ASSERT_EQ(screen->content()->numChildren(), 2); // the background and the empty rows container
    screen->renderForPosition();
    screen->checkElementToMoveUpward();
    fling(screen, -700);
    screen->onLikedSongsUpdated();
    EXPECT_EQ(screen->firstItemPosition(), 0);
    // No likes at all: nothing to load, so the title stands where the bar would.
    EXPECT_FALSE(screen->loadingProgress()->visible());
    EXPECT_TRUE(child(screen->header(), "headerText")->visible());
}

TEST_F(LikedSongScreenTest, AShortListNeverMovesAndATapOpensTheSongPlayingLeftOfOneHundred)
{
    auto screen = open(likes(likesPage(5)));
    ASSERT_EQ(screen->likedSongsPool().size(), 5u);
    // The pairs below every row but the last.
    EXPECT_EQ(screen->linesDelimiterPool().size(), 8u);
    fling(screen, -500);
    EXPECT_EQ(screen->firstItemPosition(), 0);
    const auto& row = screen->likedSongsPool()[2];
    struct Tap {
        const char* name;
        double x;
        bool plays;
    } taps[] {{"on the cover", 60, true}, {"on the title", 300, false}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        press(row);
        click(row, t.x);
        EXPECT_EQ(screens->lastSong, screen->poolSongs()[2]);
        EXPECT_EQ(screens->lastSongStartPlaying, t.plays);
    }
}

// The play button stands on the cover it plays: the cover shows through it, all but its mark.
TEST_F(LikedSongScreenTest, TheCoverShowsThroughItsPlayButton)
{
    auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityLikeItem");
    stage->addChild(row);
    auto cover = child<rt::MovieClip>(row, "cover");
    const auto box = cover->getBounds(stage.get());
    ProfilePageParts::addCover(rt::BitmapData::create(100, 100, false, 0xFFE5484Du), cover);
    auto frame = Renderer().renderStage(*stage);
    int red = 0, all = 0;
    for (int y = int(box.y); y < int(box.bottom()); ++y) {
        for (int x = int(box.x); x < int(box.right()); ++x) {
            const std::uint32_t c = frame->getPixel(x, y);
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            ++all;
            red += r > g + 60 && r > b + 60;
        }
    }
    EXPECT_GT(red, all * 85 / 100) << red << " of the cover's " << all << " pixels show it";
}

// Against the local storage host, whose covers arrive on later turns.
TEST_F(LikedSongScreenTest, ACoverThatArrivesAfterItsRowTookAnotherSongIsDropped)
{
    auto& server = testing::DevServer::shared();
    testing::ServedPictures pictures(server);
    auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("MusicCompatibilityLikeItem");
    auto song = [&](const char* id, int cover) {
        return std::make_shared<Song>(rt::Value::object({{"id", id}, {"title", id}, {"artist", "A"},
            {"picUrl", server.url("storage") + "/images/cover" + std::to_string(cover)}}));
    };
    auto first = song("first", 1);
    auto second = song("second", 2);
    // The second song's cover is at hand already: the row shows it at once, before the first's comes.
    std::shared_ptr<rt::BitmapData> secondPicture;
    PictureManager::loadArtwork(
        second.get(), [&](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>&) {
            secondPicture = data;
        });
    ASSERT_TRUE(loop->runUntil([&] { return secondPicture != nullptr; }));
    std::shared_ptr<Song> shown = first;
    ProfilePageParts::fillLikeItem(row, first, [&] { return shown == first; });
    shown = second;
    ProfilePageParts::fillLikeItem(row, second, [&] { return shown == second; });
    ASSERT_TRUE(loop->runUntil([] { return PictureManager::cachedArtwork() == 2; }));
    loop->runUntilIdle();
    // The cover holds the second song's picture alone, in the album frame's shape.
    auto cover = child<rt::MovieClip>(row, "cover");
    ASSERT_EQ(cover->numChildren(), 2);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(cover->getChildAt(1));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->mask(), cover->getChildAt(0));
    EXPECT_EQ(bitmap->bitmapData(), secondPicture);
}

} // namespace
} // namespace brimble
