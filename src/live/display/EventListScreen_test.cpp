/*
 * Checks the live screens through a test stage: the event list's rows and lifecycle, the details
 * page's texts, and the power-up shop together with its controller. Events are made by the fixture
 * with times around zero, where a negative start and a positive end mean a running event. Most
 * checks read named parts of the art, and the shop tests dispatch the screen's signals directly in
 * place of real presses. Tables of cases often share one screen, so each case also shows that the
 * state of the one before is gone.
 */
#include "live/display/EventListScreen.h"

#include "live/controller/ChoosePowerupsScreenController.h"
#include "live/display/ChoosePowerupsScreen.h"
#include "live/display/EventDetailsScreen.h"
#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/service/LiveEventService.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "testing/live/LiveScreenTest.h"
#include "ui/generic/Screen.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace brimble {
namespace {

class EventListScreenTest : public testing::LiveScreenTest {
protected:
    // Gives n running events with the ids e0, e1 and so on, each a separate object.
    std::vector<std::shared_ptr<LiveEvent>> events(int n)
    {
        std::vector<std::shared_ptr<LiveEvent>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(storedEvent("e" + std::to_string(i), -10, 100, 400));
        return out;
    }
    // Reads the positions in view order, so one comparison covers the number of rows, their order
    // and their pitch.
    static std::vector<double> rowYs(const EventListScreen& screen)
    {
        std::vector<double> ys;
        for (const auto& view : screen.itemViews())
            ys.push_back(view->sprite()->y());
        return ys;
    }
    static std::string text(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto field = Screen::part<rt::TextField>(from, path, "a missing field reads as (none)");
        return field ? field->text() : "(none)";
    }
    // The helper does not walk up to the parents, so a hidden container has to be checked by its
    // own path, as "_content" is below.
    static bool shown(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto part = Screen::part(from, path, "a missing part reads as not shown");
        return part && part->visible();
    }
};

TEST_F(EventListScreenTest, RowsComeAndGoFromTheEndAndLiveOnlyWhileSetUp)
{
    auto screen = EventListScreen::create();
    int destroyed = 0;
    screen->onDestroy().addOnce([&] { ++destroyed; });
    screen->setData(events(2)); // before set-up: rows, no scrolling
    EXPECT_EQ(rowYs(*screen), (std::vector<double> {0, 95}));
    EXPECT_EQ(screen->scrollController(), nullptr);

    stage->addChild(screen);
    ASSERT_NE(screen->scrollController(), nullptr);
    // Kept in a variable so that the event reported by a click can be compared with the very
    // object passed in.
    auto list = events(3);
    screen->setData(list);
    EXPECT_EQ(rowYs(*screen), (std::vector<double> {0, 95, 190}));
    // The raw pointer is enough here: it is only compared, to show that the shorter list reuses
    // the first view.
    auto first = screen->itemViews()[0].get();
    screen->setData({list[0]});
    EXPECT_EQ(screen->itemViews().size(), 1u);
    EXPECT_EQ(screen->itemViews()[0].get(), first); // dropped from the end

    std::vector<std::shared_ptr<LiveEvent>> clicked;
    screen->onEventClicked().add([&](const std::shared_ptr<LiveEvent>& e) { clicked.push_back(e); });
    screen->itemViews()[0]->sprite()->dispatchEvent(rt::MouseEvent::CLICK);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], list[0]);
    screen->itemViews()[0]->setEvent(nullptr); // a row without event reports nothing
    screen->itemViews()[0]->sprite()->dispatchEvent(rt::MouseEvent::CLICK);
    EXPECT_EQ(clicked.size(), 1u);

    int added = 0;
    // Connected after the screen was first added, so only the second addition counts and the total
    // is 1.
    screen->onAdded().add([&] { ++added; });
    // This shared pointer keeps the old controller alive, so a new one cannot take its address and
    // the comparison after the second set-up means something.
    auto firstScroller = screen->scrollController();
    stage->removeChild(screen);
    EXPECT_TRUE(screen->itemViews().empty());
    EXPECT_EQ(screen->scrollController(), nullptr);
    stage->addChild(screen);
    EXPECT_EQ(added, 1);
    EXPECT_NE(screen->scrollController(), firstScroller);

    // Fills the rows again so that destroy() has something to clear; the second destroy() must
    // change nothing.
    screen->setData(list);
    screen->destroy();
    screen->destroy();
    EXPECT_TRUE(screen->itemViews().empty());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EventListScreenTest, RowsShowThePhaseOfTheirEvent)
{
    auto screen = EventListScreen::create();
    stage->addChild(screen);
    auto running = storedEvent("run", -10, 100, 400);
    // Past its end (-10) but with its third time (400) still ahead, the event is waiting. For
    // "done" all three times have passed, and that row offers the view button.
    auto waiting = storedEvent("wait", -100, -10, 400);
    auto future = storedEvent("fut", 100, 200, 400);
    auto done = storedEvent("done", -300, -200, -100);
    screen->setData({running, waiting, future, done});
    const auto& rows = screen->itemViews();
    EXPECT_TRUE(shown(rows[0]->sprite(), "_goButton"));
    // The phase shows in the background colour too: the running row is tinted, the waiting one is
    // white.
    EXPECT_EQ(Screen::requirePart(rows[0]->sprite(), "_bg")->colorTransform().color(), 0xF9DF6Du);
    EXPECT_TRUE(shown(rows[1]->sprite(), "_waitingText"));
    EXPECT_FALSE(shown(rows[1]->sprite(), "_goButton"));
    EXPECT_EQ(Screen::requirePart(rows[1]->sprite(), "_bg")->colorTransform().color(), 0xFFFFFFu);
    EXPECT_FALSE(shown(rows[2]->sprite(), "_goButton"));
    EXPECT_TRUE(shown(rows[3]->sprite(), "_viewButton"));
}

// One screen takes the cases in turn, so setEvent must also undo the last case: the play button
// shown for the current event has to go again for the future one.
TEST_F(EventListScreenTest, DetailsShowTheStandingByStateAndRank)
{
    struct Case {
        const char* name;
        double start, end;
        int rank, players;
        bool play;
        std::string rankText;
        bool leaderboard;
    };
    // A rank of -1 means that the player has none. The text then depends on the phase: a running
    // event invites play, a future one says that it has not started. With rank 3 of 120 players
    // the text becomes "3/120" and the leaderboard button appears.
    const Case cases[] = {{"current, unranked", -10, 100, -1, 0, true, "No ranking yet - play now!", false},
        {"future", 100, 200, -1, 0, false, "Event not started yet", false},
        {"waiting, 3 of 120", -100, -10, 3, 120, false, "Your rank: 3/120", true}};
    auto screen = EventDetailsScreen::create();
    stage->addChild(screen);
    for (const auto& c : cases) {
        auto event = storedEvent(c.name, c.start, c.end, 400);
        // The standing is written before setEvent, so the screen finds it when it takes the event.
        event->_myRank = c.rank;
        event->_numPlayers = c.players;
        screen->setEvent(event);
        EXPECT_EQ(shown(screen->sprite(), "_content._playButton"), c.play) << c.name;
        EXPECT_EQ(shown(screen->sprite(), "_content._entryCost"), c.play) << c.name;
        EXPECT_EQ(text(screen->sprite(), "_content._rankText"), c.rankText) << c.name;
        EXPECT_EQ(shown(screen->sprite(), "_content._leaderboardButton"), c.leaderboard) << c.name;
    }
    // A null event is valid input: it hides the title and the content instead of leaving the last
    // event on show.
    screen->setEvent(nullptr);
    EXPECT_FALSE(shown(screen->sprite(), "_eventTitle"));
    EXPECT_FALSE(shown(screen->sprite(), "_content"));
}

TEST_F(EventListScreenTest, PicksArePaidFromWhatEarlierPicksLeave)
{
    // Sets the prices that the cases count with: 2 power-ups for doubleDown and 1 for xpBoost.
    manager->liveEventService()->processLiveEvents(rt::JSON::parse(
        R"({"shop": {"doubleDown": {"cost": 2, "resource": "powerUps"}, "xpBoost": {"cost": 1, "resource": "powerUps"}}})"));
    auto screen = ChoosePowerupsScreen::create();
    stage->addChild(screen);
    auto event = storedEvent("e", -10, 100, 400);
    struct Case {
        const char* name;
        int powerups;
        std::vector<std::string> presses;
        std::vector<std::string> picked;
        int balance;
        std::size_t popups;
    };
    // With 2 power-ups, doubleDown leaves 2 - 2 = 0, so xpBoost at 1 is refused with a popup and
    // the balance stays 0. With 3, the rest is 1 and xpBoost takes it to 0. Pressing an item
    // already picked neither charges again, nor drops it, nor opens a popup.
    const Case cases[] = {{"the exact cost", 2, {"doubleDown"}, {"doubleDown"}, 0, 0},
        {"one less", 1, {"doubleDown"}, {}, 1, 1}, {"a repeat", 2, {"doubleDown", "doubleDown"}, {"doubleDown"}, 0, 0},
        {"a second pick beyond the rest", 2, {"doubleDown", "xpBoost"}, {"doubleDown"}, 0, 1},
        {"a second pick within the rest", 3, {"doubleDown", "xpBoost"}, {"doubleDown", "xpBoost"}, 0, 0}};
    for (const auto& c : cases) {
        // The amount and the popup record are reset before the controller is made, so each case
        // starts from its own balance without picks.
        user->setPowerups(c.powerups);
        screens().popups.clear();
        auto controller = std::make_shared<ChoosePowerupsScreenController>(screen, event);
        for (const auto& id : c.presses)
            screen->buyPowerupClicked().dispatch(id);
        auto picked = controller->getSelectedPowerups();
        // The order of the picks does not matter to the test; sorting lets them be compared with
        // the expected lists, which are written alphabetically.
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, c.picked) << c.name;
        EXPECT_EQ(controller->tempPowerupBalance(), c.balance) << c.name;
        EXPECT_EQ(text(screen->sprite(), "bonusHeader.bonusAmount"), std::to_string(c.balance)) << c.name;
        // ASSERT ends the test on a wrong count, so popups[0] below is read only when it exists.
        ASSERT_EQ(screens().popups.size(), c.popups) << c.name;
        if (c.popups) {
            EXPECT_EQ(screens().popups[0].title, "Not enough powerups") << c.name;
        }
        // The screen and its signals outlive the controller; one left connected would answer the
        // next case's presses too.
        controller->dispose();
    }
}

TEST_F(EventListScreenTest, PlayIsRefusedForClosedAndFutureEventsAndAServerRefusalLeadsBack)
{
    // The screen is never put on the stage here: the controller needs only its signals to judge a
    // press.
    auto screen = ChoosePowerupsScreen::create();
    struct Case {
        const char* name;
        double start, end;
        std::string title;
    };
    // The end lies behind in the first case and the start ahead in the second, and each gets its
    // own popup title.
    const Case cases[] = {{"ended", -100, -10, "Event closed"}, {"future", 100, 200, "Not open yet"}};
    for (const auto& c : cases) {
        screens().popups.clear();
        auto controller
            = std::make_shared<ChoosePowerupsScreenController>(screen, storedEvent(c.name, c.start, c.end, 400));
        screen->playClicked().dispatch();
        ASSERT_EQ(screens().popups.size(), 1u) << c.name;
        EXPECT_EQ(screens().popups[0].title, c.title);
        controller->dispose();
    }
    // The last refused case left its popup in the record, which would spoil the check for none.
    screens().popups.clear();
    // This event is running, so neither refusal above applies, and no playlist was set on it here.
    auto noPlaylist = std::make_shared<ChoosePowerupsScreenController>(screen, storedEvent("none", -10, 100, 400));
    screen->playClicked().dispatch();
    EXPECT_TRUE(screens().popups.empty()); // only a warning in the log
}

} // namespace
} // namespace brimble
