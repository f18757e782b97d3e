/*
 * Checks that pooled rows are reused, that a row sheds its game on the way back, and that its
 * picture survives only a clearing for the same player. showAGame() puts a row into the used
 * state, and the tests then read its children, frame, visibility and listeners. The picture is
 * held by the test itself, so it can still be examined after it has left the row.
 */
#include "ui/screens/home/HomeRowPool.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/PvpListElement.h"
#include "art/widgets/WidgetBases.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// The symbol library and the button state are global, so they are reset on both sides of a test;
// the widget classes are registered anew before the pool makes its first row.
class HomeRowPoolTest : public ::testing::Test {
protected:
    HomeRowPoolTest()
    {
        SymbolLibrary::resetForTesting();
        Button::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
    }
    ~HomeRowPoolTest() override
    {
        Button::resetForTesting();
        SymbolLibrary::resetForTesting();
    }

    // A row as a game left it: a picture on it, moved on, hidden by the viewport, listening.
    std::shared_ptr<rt::MovieClip> showAGame(const std::shared_ptr<PvpListElement>& row, int& heard)
    {
        auto picture = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePictureClip");
        row->addChild(picture);
        row->gotoAndStop(row->totalFrames());
        row->setVisible(false);
        // One listener sits on the row and one on the picture, both counting into `heard`, so a
        // single counter shows whether either of them was left behind.
        pool.subscriptions(row).listen(row, "ping", [&heard] { ++heard; });
        pool.subscriptions(row).listen(picture, "ping", [&heard] { ++heard; });
        return picture;
    }
    static bool holds(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<rt::MovieClip>& picture)
    {
        return picture->parent() == row;
    }

    rt::testing::ManualLoop loop;
    HomeRowPool pool;
};

TEST_F(HomeRowPoolTest, ARowGivenBackIsTakenAgainBeforeANewOne)
{
    auto first = pool.take();
    ASSERT_TRUE(first);
    EXPECT_EQ(pool.size(), 0u);
    pool.give(first);
    pool.give(nullptr);
    EXPECT_EQ(pool.size(), 1u) << "nothing is pooled for no row";
    EXPECT_EQ(pool.take(), first);
    EXPECT_EQ(pool.size(), 0u);
    // The first row is still held by the test, so the pool is empty and has to make another one.
    auto second = pool.take();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    pool.give(second);
    pool.dropIdle();
    EXPECT_EQ(pool.size(), 0u);
}

// Coming back and being cleared for another game both shed the game; only clearing for the same
// player keeps the picture, and then without its listeners.
TEST_F(HomeRowPoolTest, ARowShedsItsGameAndKeepsThePictureOnlyForTheSamePlayer)
{
    struct Case {
        const char* name;
        bool giveBack;
        std::string keptKey;
        std::string clearedFor;
        bool pictureStays;
    };
    // A picture stays only if a key was kept and the same key is asked for. The last case keeps no
    // key at all: "anna" is then compared with an empty key and the picture goes.
    const Case cases[] = {
        {"given back", true, "anna", "", false},
        {"cleared for nobody in particular", false, "anna", "", false},
        {"cleared for another player", false, "anna", "bert", false},
        {"cleared for the same player", false, "anna", "anna", true},
        {"cleared with no picture kept", false, "", "anna", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = pool.take();
        ASSERT_TRUE(row);
        int heard = 0;
        auto picture = showAGame(row, heard);
        // Without this call the row still has an entry, opened by its listeners, but with an empty
        // picture key.
        if (!c.keptKey.empty())
            pool.keepPicture(row, picture, c.keptKey);
        std::shared_ptr<rt::MovieClip> kept;
        if (c.giveBack)
            pool.give(row);
        else
            kept = pool.clear(row, c.clearedFor);
        EXPECT_EQ(kept != nullptr, c.pictureStays);
        EXPECT_EQ(holds(row, picture), c.pictureStays);
        if (c.pictureStays) {
            EXPECT_EQ(kept, picture);
        }
        EXPECT_EQ(row->currentFrame(), 1);
        EXPECT_TRUE(row->visible());
        // Both objects are sent the event, since the kept picture must have lost its listener as
        // well.
        row->dispatchEvent("ping");
        picture->dispatchEvent("ping");
        EXPECT_EQ(heard, 0) << "the game's listeners are gone";
        EXPECT_EQ(pool.size(), c.giveBack ? 1u : 0u);
        // Drops the row given back in the first case, so that the next case gets a fresh one and
        // its expected pool size starts from 0.
        pool.dropIdle();
    }
}

// A picture moved off the row is no longer the row's to keep.
TEST_F(HomeRowPoolTest, APictureThatLeftTheRowIsNotKept)
{
    auto row = pool.take();
    int heard = 0;
    auto picture = showAGame(row, heard);
    pool.keepPicture(row, picture, "anna");
    auto elsewhere = rt::MovieClip::create();
    // The key still matches, so only the parent test in clear() can refuse the picture.
    elsewhere->addChild(picture);
    EXPECT_EQ(pool.clear(row, "anna"), nullptr);
    EXPECT_EQ(picture->parent(), elsewhere);
}

// Rows of one pool are not another's: each keeps its own rows and their games.
TEST_F(HomeRowPoolTest, PoolsShareNothing)
{
    HomeRowPool other;
    auto row = pool.take();
    int heard = 0;
    showAGame(row, heard);
    // The other pool has no entry for this row, so there are no listeners for it to release; the
    // first pool's entry stays as it was.
    other.clear(row);
    row->dispatchEvent("ping");
    EXPECT_EQ(heard, 1) << "another pool leaves the row's listeners alone";
    pool.give(row);
    // The row returns to the pool it was given to, and the other pool's idle rows stay empty.
    EXPECT_EQ(other.size(), 0u);
    EXPECT_EQ(pool.size(), 1u);
}

} // namespace
} // namespace brimble
