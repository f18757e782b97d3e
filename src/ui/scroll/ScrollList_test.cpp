/*
 * Runs a ScrollList on a real stage under a hand-stepped loop, checking which rows have elements,
 * which releases count as taps, and how scrolling and data changes reuse rows. The fixture's
 * make() gives the list callbacks that draw from and refill one pool and count each call, so
 * `created - released` is the number of rows the list holds at that moment. Tests keep the list in
 * the fixture's `list` member, because shown() reads it and TearDown() disposes it. Rows are 100
 * high in a window of 400 unless a test measures them otherwise, and positions in the expectations
 * follow from those two numbers.
 */
#include "ui/scroll/ScrollList.h"

#include "core/log/Logger.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollListEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace brimble {
namespace {

// Rows of 300 x 100 from a pool, in a 300 x 400 window at the stage's corner.
class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // The ratio is static and outlives the fixture, so TearDown() overwrites it rather than
        // let 1 carry over into another test.
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the pool before the list, so the rows must be
        // handed back here, while the release callback still has a pool to push into. The list is
        // null when a test never assigned it.
        if (list)
            list->dispose();
        UIUtils::scaleRatio = std::nan("");
        Logger::resetForTesting();
    }

    static ScrollList::Items rows(int count)
    {
        ScrollList::Items items;
        for (int i = 0; i < count; ++i)
            items.emplace_back(i);
        return items;
    }

    // When create() throws, nothing has been added to the stage and the caller's `list` is left as
    // it was.
    std::shared_ptr<ScrollList> make(std::optional<ScrollList::Items> items, std::string_view orientation = "vertical")
    {
        auto made = ScrollList::create(
            orientation, items, rt::Rectangle(0, 0, 300, 400),
            [](const rt::Value&, bool doLoad) {
                // A callback with two parameters takes the create() branch that wraps it and
                // passes false for doLoad.
                EXPECT_FALSE(doLoad);
                // Every row is measured at the origin; the list itself moves each rectangle along
                // the axis.
                return rt::Rectangle(0, 0, 300, 100);
            },
            [this](const rt::Value&) -> std::shared_ptr<rt::DisplayObject> {
                // Counts rows handed out, whether reused or new, so it can exceed the number of
                // sprites that exist.
                ++created;
                if (!pool.empty()) {
                    auto row = pool.back();
                    pool.pop_back();
                    return row;
                }
                auto row = rt::Sprite::create();
                // The filled rectangle gives an otherwise empty sprite its size and an area that
                // touches can hit.
                row->graphics().beginFill(0xFFFFFF);
                row->graphics().drawRect(0, 0, 300, 100);
                row->graphics().endFill();
                return row;
            },
            [this](const std::shared_ptr<rt::DisplayObject>& row) {
                ++released;
                // The cast holds because the create callback above makes nothing but sprites.
                pool.push_back(std::static_pointer_cast<rt::Sprite>(row));
            });
        stage->addChild(made);
        made->addEventListener(ScrollListEvent::CLICK, [this](ScrollListEvent& e) { clicks.push_back(e.data); });
        return made;
    }

    std::set<std::size_t> shown() const
    {
        std::set<std::size_t> indexes;
        // elements() has a slot for each item, so a slot's position is the item's index and a null
        // slot is an item not shown.
        for (std::size_t i = 0; i < list->elements().size(); ++i) {
            if (list->elements()[i])
                indexes.insert(i);
        }
        return indexes;
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<ScrollList> list;
    std::vector<std::shared_ptr<rt::Sprite>> pool;
    int created {0};
    int released {0};
    std::vector<rt::Value> clicks;
};

TEST_F(ScrollListTest, BadArgumentsAreErrorsAndAnEmptyProviderShowsNothing)
{
    struct Case {
        const char* name;
        std::optional<ScrollList::Items> items;
        const char* orientation;
        const char* error;
    } cases[] = {
        {"null provider", std::nullopt, "vertical", "You should provide a dataProvider even if it is empty"},
        {"diagonal", ScrollList::Items {}, "diagonal",
            "Orientation should be one of refered Strings SCROLL_LIST_ORIENTATION_HORIZONTAL or "
            "SCROLL_LIST_ORIENTATION_VERTICAL"},
    };
    for (const auto& c : cases) {
        try {
            make(c.items, c.orientation);
            // Reached only when make() did not throw, which is itself the failure.
            ADD_FAILURE() << c.name;
        } catch (const rt::ArgumentError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
    }
    list = make(ScrollList::Items {});
    EXPECT_TRUE(list->elements().empty());
    EXPECT_EQ(*list->scrollController()->contentBounds(), rt::Rectangle(0, 0, 0, 0));
    EXPECT_EQ(created, 0);
}

TEST_F(ScrollListTest, RowsStackAlongTheAxisAndARowTouchingTheWindowsEdgeIsShown)
{
    list = make(rows(10));
    EXPECT_EQ(list->cachedElementsBounds()[3], rt::Rectangle(0, 300, 300, 100));
    // The window covers 0 to 400 and both edges count: row 4 starts exactly at 400, so five rows
    // are shown rather than four.
    EXPECT_EQ(shown(), (std::set<std::size_t> {0, 1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(list->elements()[4]->y(), 400);
    list->scrollController()->scrollToXY(0, 150);
    list->redraw();
    // The window now covers 150 to 550. Row 0 ends at 100 and is out, row 5 starts at 500 and is
    // in, and row 6 starts at 600 and is out.
    EXPECT_EQ(shown(), (std::set<std::size_t> {1, 2, 3, 4, 5}));
    EXPECT_EQ(created - released, 5);
}

// Each press lands at y 150 on row 1, which spans 100 to 200, and each release stays on that row,
// so only the distance moved decides. Ten units is already too far, and sideways movement does not
// count in a vertical list.
TEST_F(ScrollListTest, ATapMovesLessThanTenUnitsAlongTheAxis)
{
    list = make(rows(10));
    struct Case {
        const char* name;
        double dx;
        double dy;
        bool tap;
    } cases[] = {
        {"still", 0, 0, true},
        {"9 down", 0, 9, true},
        {"10 down", 0, 10, false},
        {"9 up", 0, -9, true},
        {"far sideways", 80, 5, true},
    };
    for (const auto& c : cases) {
        clicks.clear();
        stage->touchBegin(100, 150);
        stage->touchEnd(100 + c.dx, 150 + c.dy);
        ASSERT_EQ(clicks.size(), c.tap ? 1u : 0u) << c.name;
        if (c.tap) {
            EXPECT_EQ(clicks[0].toNumber(), 1) << c.name;
        }
        loop.stepFrames(1);
    }
}

TEST_F(ScrollListTest, AReleaseWithoutAPressIsJudgedAgainstTheLastPress)
{
    list = make(rows(10));
    auto row = list->elements()[0];
    // No press yet: measured from (0, 0).
    stage->mouseMove(100, 5);
    // The pointer is 5 units down from the zero start position, which is under ten, so this counts
    // as a tap; the 100 across is ignored.
    row->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP));
    stage->mouseMove(100, 50);
    // Now 50 units from the same unset press, so no second click is added.
    row->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].toNumber(), 0);
}

TEST_F(ScrollListTest, AShorterProviderPullsTheViewBackToItsEnd)
{
    list = make(rows(1000));
    // Still inside the new content, but past its last full window.
    list->scrollController()->scrollToXY(0, 800);
    list->setDataProvider(rows(10));
    // Ten rows are 1000 high, so the last full window starts at 1000 - 400 = 600.
    EXPECT_DOUBLE_EQ(list->scrollController()->scrollPosition().y, 600);
    // Row 5 spans 500 to 600 and touches the window's top edge, so it is shown along with the four
    // rows inside.
    EXPECT_EQ(shown(), (std::set<std::size_t> {5, 6, 7, 8, 9}));
    EXPECT_EQ(created - released, 5);
}

TEST_F(ScrollListTest, ScrollToFindsTheFirstLooselyEqualItemAndStopsAtTheLastWindow)
{
    ScrollList::Items items = rows(20);
    // Puts a string that loosely equals 7 ahead of the number 7 at index 7, so the two matches
    // have different positions.
    items[3] = rt::Value("7");
    list = make(items);
    list->scrollTo(rt::Value("missing"));
    EXPECT_DOUBLE_EQ(list->scrollController()->scrollPosition().y, 0);
    list->scrollTo(7);
    EXPECT_DOUBLE_EQ(list->scrollController()->scrollPosition().y, 300) << "\"7\" == 7 comes first";
    list->scrollTo(18);
    // Row 18 starts at 1800, but twenty rows are 2000 high and the last window starts at 1600.
    EXPECT_DOUBLE_EQ(list->scrollController()->scrollPosition().y, 1600);
    EXPECT_EQ(shown(), (std::set<std::size_t> {15, 16, 17, 18, 19})) << "15 touches the window's top";
}

TEST_F(ScrollListTest, DraggingThroughAThousandRowsKeepsExactlyTheRowsMeetingTheWindow)
{
    list = make(rows(1000));
    // Works out the expected rows by testing all thousand, independently of how the list searches.
    // A failed ASSERT leaves only this lambda, so the drag goes on and later steps are still
    // checked.
    auto check = [&](int step) {
        double top = list->scrollController()->scrollPosition().y;
        std::set<std::size_t> expected;
        for (std::size_t i = 0; i < 1000; ++i) {
            double rowTop = static_cast<double>(i) * 100;
            if (rowTop + 100 >= top && rowTop <= top + 400)
                expected.insert(i);
        }
        ASSERT_EQ(shown(), expected) << "step " << step << " at " << top;
        ASSERT_EQ(created - released, static_cast<int>(expected.size())) << "step " << step;
        ASSERT_EQ(list->listContent()->numChildren(), static_cast<int>(expected.size())) << "step " << step;
    };
    int step = 0;
    for (int flick = 0; flick < 6; ++flick) {
        // Each flick drags from 390 up to 30 in four moves of 90, then lets the list run for
        // thirty frames, with a check after every frame.
        stage->touchBegin(150, 390);
        loop.stepFrames(1);
        for (int i = 1; i <= 4; ++i) {
            stage->touchMove(150, 390 - 90 * i);
            loop.stepFrames(1);
            check(++step);
        }
        stage->touchEnd(150, 30);
        for (int i = 0; i < 30; ++i) {
            loop.stepFrames(1);
            check(++step);
        }
    }
    // Six drags of 360 units come to 2160, so getting past 3000 needs the movement that continues
    // after each release.
    EXPECT_GT(list->scrollController()->scrollPosition().y, 3000);
    // Every sprite made is either pooled or shown. A window resting on a row boundary, such as 200
    // to 600, meets six rows (1 to 6), so six sprites are enough.
    EXPECT_LE(pool.size() + shown().size(), 6u) << "the pool reuses its rows";
}

// The rows a data change takes again from the pool stay in the list layer rather than leaving the
// stage and coming back; the others leave it. The items are measured by the caller's function.
TEST_F(ScrollListTest, ADataChangeKeepsTheRowsItTakesAgainOnTheStage)
{
    list = make(rows(10));
    ASSERT_EQ(shown(), (std::set<std::size_t> {0, 1, 2, 3, 4}));
    int left = 0;
    int arrived = 0;
    for (const auto& element : list->elements()) {
        if (!element)
            continue;
        element->addEventListener(rt::Event::REMOVED_FROM_STAGE, [&] { ++left; });
        element->addEventListener(rt::Event::ADDED_TO_STAGE, [&] { ++arrived; });
    }
    // Cleared so that the counts below cover the data change alone.
    released = 0;
    created = 0;
    std::vector<std::size_t> measured;
    list->setDataProvider(rows(3), [&](std::size_t index, const rt::Value& item) {
        EXPECT_EQ(item.toNumber(), static_cast<double>(index));
        measured.push_back(index);
        return rt::Rectangle(0, 0, 300, 50);
    });
    EXPECT_EQ(measured, (std::vector<std::size_t> {0, 1, 2}));
    // All five old rows are released first; the three new ones, 150 high together, all fit in the
    // window and come from the pool.
    EXPECT_EQ(released, 5);
    EXPECT_EQ(created, 3);
    EXPECT_EQ(left, 2) << "two rows were not taken again";
    EXPECT_EQ(arrived, 0);
    ASSERT_EQ(list->listContent()->numChildren(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& element = list->elements()[i];
        ASSERT_TRUE(element);
        // The pool returns the last released row first, so a reused row's old place among the
        // children says nothing about its new one.
        EXPECT_EQ(list->listContent()->getChildIndex(element), static_cast<int>(i)) << "in the order drawn";
        EXPECT_DOUBLE_EQ(element->y(), 50.0 * static_cast<double>(i));
    }
    EXPECT_EQ(pool.size(), 2u);
    for (const auto& row : pool)
        EXPECT_FALSE(row->parent());
}

} // namespace
} // namespace brimble
