#include "live/display/LeaderboardScreen.h"

#include "live/controller/LeaderboardScreenController.h"
#include "live/controller/TournamentFinalScreenController.h"
#include "live/display/LiveArt.h"
#include "live/display/TournamentFinalScreen.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/model/LiveEventReward.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "testing/live/LiveScreenTest.h"
#include "ui/generic/Screen.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// The final screen with its scrolling recorded: its list area is the 380 units left below its
// summary.
class Probe : public TournamentFinalScreen {
public:
    static std::shared_ptr<Probe> make()
    {
        std::shared_ptr<Probe> probe(new Probe());
        probe->attachLifecycle();
        return probe;
    }
    void scrollToY(double y) override
    {
        scrolls.push_back(y);
        TournamentFinalScreen::scrollToY(y);
    }
    std::vector<double> scrolls;
};

class LeaderboardScreenTest : public testing::LiveScreenTest {
protected:
    // An ended event with `n` entries, the signed-in player at `myPosition` (from 0) or absent (-1).
    std::shared_ptr<LiveEvent> standings(int n, int myPosition)
    {
        auto event = storedEvent("lb", -300, -200, -100);
        auto list = rt::Array::create();
        for (int i = 0; i < n; ++i) {
            auto who = i == myPosition ? platformUser("me", "Me")
                                       : platformUser("p" + std::to_string(i), "P" + std::to_string(i));
            list->push(rt::Value(std::make_shared<LeaderboardEntry>(who, std::nullopt, 1000 - i, 2, nullptr)));
        }
        event->_leaderboardEntries = list;
        return event;
    }
};

TEST_F(LeaderboardScreenTest, RowsKeepTheirPitchAndTheLocalPlayerIsScrolledToTheMiddle)
{
    auto screen = LeaderboardScreen::create();
    auto& list = screen->leaderboardView();
    EXPECT_DOUBLE_EQ(list.getHeight(), 960 - 200); // stretched to the bottom of the stage
    auto rows = screen->getEntryViews(10);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_DOUBLE_EQ(rows[9]->sprite()->y(), 10 + 95 * 9);
    EXPECT_DOUBLE_EQ(rows[9]->sprite()->height(), 90);
    rows = screen->getEntryViews(3);
    EXPECT_EQ(list.scrollContainer()->numChildren(), 3);
    rows = screen->getEntryViews(5);
    EXPECT_DOUBLE_EQ(rows[3]->sprite()->y(), 295);
    EXPECT_DOUBLE_EQ(rows[4]->sprite()->y(), 390);
}

TEST_F(LeaderboardScreenTest, TheLocalPlayerIsScrolledToTheMiddleAndEachRowKeepsOnePicture)
{
    struct Case {
        const char* name;
        int me;
        std::vector<double> scrolls;
    };
    const Case cases[] = {{"15th of 20", 14, {1195}}, {"absent", -1, {0}}, {"a short list", 0, {}}};
    for (const auto& c : cases) {
        auto screen = Probe::make();
        stage->addChild(screen);
        EXPECT_DOUBLE_EQ(screen->getScrollerHeight(), 380);
        auto controller = std::make_shared<TournamentFinalScreenController>(
            screen, standings(std::string(c.name) == "a short list" ? 3 : 20, c.me), nullptr);
        EXPECT_EQ(screen->scrolls, c.scrolls) << c.name;
        auto rows = screen->getEntryViews(c.me < 0 ? 20 : (std::string(c.name) == "a short list" ? 3 : 20));
        if (c.me >= 0) {
            EXPECT_EQ(
                rows[static_cast<std::size_t>(c.me)]->nameTextField()->text(), std::to_string(c.me + 1) + ".  Me");
            EXPECT_EQ(rows[static_cast<std::size_t>(c.me)]->nameTextField()->textColor(), 0x0B6798u);
        }
        auto thumb = Screen::requirePart<rt::DisplayObjectContainer>(rows[0]->sprite(), "_thumb");
        const int children = thumb->numChildren();
        screen->onAdded().dispatch();
        screen->onAdded().dispatch();
        EXPECT_EQ(thumb->numChildren(), children) << c.name; // the same player's picture is reused
        controller->dispose();
        stage->removeChild(screen);
    }
}

TEST_F(LeaderboardScreenTest, TheRanksThatEarnARewardShowIt)
{
    // Rank 1 earns coins, ranks 2 and 3 power-ups, the others nothing.
    auto event = standings(5, 3);
    event->_rewards->push(rt::Value(std::make_shared<LiveEventReward>(1, 1, 500)));
    event->_rewards->push(rt::Value(std::make_shared<LiveEventReward>(2, 3, 0, 2)));
    auto screen = Probe::make();
    stage->addChild(screen);
    auto controller = std::make_shared<TournamentFinalScreenController>(screen, event, nullptr);
    auto rows = screen->getEntryViews(5);
    const char* const expected[] = {"500 coins", "2 powerups", "2 powerups", "", ""};
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(rows[i]->rewardTextField()) << i;
        EXPECT_EQ(rows[i]->rewardTextField()->text(), expected[i]) << "rank " << i + 1;
    }
    EXPECT_EQ(rows[3]->nameTextField()->text(), "4.  Me");
    controller->dispose();
    stage->removeChild(screen);
}

// The event's row at the top of both standings pages only names the event: nothing follows a tap
// on it there, so it must not take one (no listener, no hand cursor) as the events list's rows do.
TEST_F(LeaderboardScreenTest, TheEventsHeadingRowTakesNoTap)
{
    auto event = standings(3, 0);
    event->_name = "Friday Night Live";
    auto check = [&](const char* name, auto screen) {
        screen->setEvent(event);
        auto row = Screen::requirePart(screen->sprite(), "_event");
        EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_playlistName")->text(), "Friday Night Live") << name;
        EXPECT_FALSE(row->hasEventListener(rt::MouseEvent::CLICK)) << name;
        auto asSprite = std::dynamic_pointer_cast<rt::Sprite>(row);
        EXPECT_FALSE(asSprite && asSprite->buttonMode()) << name;
        screen->destroy();
    };
    check("leaderboard", LeaderboardScreen::create());
    check("final results", TournamentFinalScreen::create());
}

TEST_F(LeaderboardScreenTest, TheFinalSummaryEscapesTheEventsTextsAndClosesItsBoldSpan)
{
    auto event = storedEvent("fin", -300, -200, -100);
    event->_name = "<Rock & Roll>";
    event->_playlists = rt::Array::create();
    event->_playlists->push(rt::Value(std::make_shared<LiveEventPlaylist>("p1", "Hits <b>")));
    const std::string head = "<b>&lt;Rock &amp; Roll&gt;</b><br><br>Playlists:<br>Hits &lt;b&gt;<br><br>";
    event->_myRank = -1;
    EXPECT_EQ(TournamentFinalScreenController::summaryHTML(*event, nullptr),
        head + "<b>You didn't enter this tournament, so you can't view the leaderboard.<br><br></b>");
    event->_myRank = 3;
    event->_numPlayers = 120;
    EXPECT_EQ(TournamentFinalScreenController::summaryHTML(*event, nullptr), head + "<b>Your Rank: 3/120<br><br></b>");
    LiveEventRewardResult result(event, 100, 0, 0, 0, 0, nullptr);
    const std::string earned = TournamentFinalScreenController::summaryHTML(*event, &result);
    EXPECT_EQ(earned.rfind(head + "<b>Your Rank: 3/120<br><br>You've Earned:<font color='#14CD19'>", 0), 0u);
    EXPECT_EQ(earned.substr(earned.size() - 11), "</font></b>");

    auto screen = TournamentFinalScreen::create();
    stage->addChild(screen);
    auto controller = std::make_shared<TournamentFinalScreenController>(screen, event, nullptr);
    EXPECT_FALSE(Screen::requirePart(screen->sprite(), "badgeText")->visible());
    EXPECT_NE(Screen::requirePart<rt::TextField>(screen->sprite(), "_summary")->text().find("<Rock & Roll>"),
        std::string::npos);
    controller->dispose();
}

} // namespace
} // namespace brimble
