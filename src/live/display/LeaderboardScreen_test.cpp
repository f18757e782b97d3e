#include "live/display/LeaderboardScreen.h"

#include "live/controller/LeaderboardScreenController.h"
#include "live/controller/TournamentFinalScreenController.h"
#include "live/display/LiveArt.h"
#include "live/display/TournamentFinalScreen.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/model/LiveEventReward.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "runtime/display/DisplayList.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "testing/live/HeldStandings.h"
#include "testing/live/LiveScreenTest.h"
#include "tween/FrameTween.h"
#include "ui/generic/Screen.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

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

using testing::HeldStandings;

// Each object of a display tree, the root first.
void eachObject(const std::shared_ptr<rt::DisplayObject>& root, const std::function<void(rt::DisplayObject&)>& visit)
{
    visit(*root);
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root)) {
        for (const auto& child : container->children())
            eachObject(child, visit);
    }
}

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

    // A finger pressed at (x, y) and moved by dy in `steps` moves, one frame each, then lifted.
    void flick(double x, double y, double dy, int steps)
    {
        stage->touchBegin(x, y);
        loop.stepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            stage->touchMove(x, y + dy * i / steps);
            loop.stepFrames(1);
        }
        stage->touchEnd(x, y + dy);
    }

    // The board of `count` standings (the player at `me`) as scrolled: every row that meets the list
    // area has its art at its place, showing its own player, the rows in their order and no more
    // than one row beyond each edge of the area.
    static void expectTheRowsInView(LeaderboardScreen& screen, int count, int me, const std::string& when)
    {
        auto& list = screen.leaderboardView();
        const double top = list.scrollController()->scrollPosition().y;
        const double height = list.getHeight();
        const auto& rows = list.scrollContainer();
        std::set<int> shown;
        double lastY = -1;
        for (int c = 0; c < rows->numChildren(); ++c) {
            auto row = rows->getChildAt(c);
            const double at = (row->y() - LeaderboardView::FIRST_ROW_Y) / LeaderboardView::ROW_PITCH;
            ASSERT_EQ(at, std::floor(at)) << when;
            const int i = static_cast<int>(at);
            ASSERT_TRUE(i >= 0 && i < count) << when;
            EXPECT_DOUBLE_EQ(row->x(), LeaderboardView::ROW_X) << when;
            EXPECT_GT(row->y(), lastY) << "the rows stand in order, " << when;
            lastY = row->y();
            const std::string name = i == me ? "Me" : "P" + std::to_string(i);
            EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_name")->text(), std::to_string(i + 1) + ".  " + name)
                << when;
            EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_score")->text(), std::to_string(1000 - i)) << when;
            // The player's own row shows the level of the player's own record.
            if (i != me) {
                EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_thumb._levelNum")->text(), "Lv.2") << when;
            }
            shown.insert(i);
        }
        const double margin = LeaderboardView::MARGIN_ROWS * LeaderboardView::ROW_PITCH;
        for (int i = 0; i < count; ++i) {
            const double y = LeaderboardView::FIRST_ROW_Y + LeaderboardView::ROW_PITCH * i;
            // A row's band is its pitch, from its top.
            if (y + 90 >= top && y <= top + height) {
                EXPECT_TRUE(shown.count(i)) << "row " << i << " meets the area, " << when;
            } else if (y + LeaderboardView::ROW_PITCH < top - margin || y > top + height + margin) {
                EXPECT_FALSE(shown.count(i)) << "row " << i << " lies beyond the margin, " << when;
            }
        }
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

// A board of a thousand players keeps art for the dozen rows about the list area, however far it
// is scrolled, and each row it shows is the right player's at the right place.
TEST_F(LeaderboardScreenTest, AThousandRowsBoardKeepsArtOnlyForTheRowsInViewAndShowsTheRightOnes)
{
    constexpr int count = 1000, me = 499;
    auto screen = LeaderboardScreen::create();
    stage->addChild(screen);
    auto controller = std::make_shared<HeldStandings>(screen, standings(count, me));
    auto& list = screen->leaderboardView();
    // Opened with the player's row in the middle of the 760 units of the list area.
    EXPECT_DOUBLE_EQ(list.scrollController()->scrollPosition().y, 10 + 95 * me + 45 - 380);
    expectTheRowsInView(*screen, count, me, "as opened");
    std::shared_ptr<rt::TextField> myName;
    for (const auto& row : list.scrollContainer()->children()) {
        if (row->y() == 10 + 95 * me)
            myName = Screen::requirePart<rt::TextField>(row, "_name");
    }
    ASSERT_TRUE(myName);
    EXPECT_EQ(myName->text(), "500.  Me");
    EXPECT_EQ(myName->textColor(), 0x0B6798u);
    // Every row that may meet the area, one beyond each edge, and the two ends the scroller measured.
    const std::size_t most = 760 / 95 + 1 + 2 * LeaderboardView::MARGIN_ROWS + 2;
    auto everyFrameUntilItRests = [&](const std::string& what) {
        for (int frame = 0; frame < 400; ++frame) {
            loop.stepFrames(1);
            expectTheRowsInView(*screen, count, me, what + ", frame " + std::to_string(frame));
            EXPECT_LE(list.rowArtCount(), most) << what;
            if (HasFailure() || !screen->sprite()->hasEventListener(rt::Event::ENTER_FRAME))
                return;
        }
        ADD_FAILURE() << what << " never came to rest";
    };
    // A finger's flick up the list, and its glide.
    flick(320, 800, -400, 4);
    everyFrameUntilItRests("the flick");
    EXPECT_GT(list.scrollController()->scrollPosition().y, 10 + 95 * me + 45);
    // All the way up, then down to the end of the list.
    list.scrollController()->scrollToXY(0, 0, true);
    everyFrameUntilItRests("up to the top");
    EXPECT_DOUBLE_EQ(list.scrollController()->scrollPosition().y, 0);
    // The end the scroller measured as it took the list (its own scrollToBottom measures again).
    list.scrollController()->scrollToXY(0, list.scrollController()->contentRect()->bottom() - 760, true);
    everyFrameUntilItRests("down to the end");
    EXPECT_EQ(list.shownRows().back(), static_cast<std::size_t>(count - 1));
    // A shorter board after a refresh drops the rows beyond its end.
    auto shorter = standings(30, 3);
    controller->dispose();
    controller = std::make_shared<HeldStandings>(screen, shorter);
    expectTheRowsInView(*screen, 30, 3, "thirty rows");
    EXPECT_LE(list.rowArtCount(), most);
    controller->dispose();
}

// The board kept in the history once the player went on: its glide, its scroll bars' timer and its
// rows' display objects (every frame's pass over the display list visits each) are gone, and it
// comes back as it was left.
TEST_F(LeaderboardScreenTest, LeavingTheBoardStopsWhatItStarted)
{
    auto screen = LeaderboardScreen::create();
    stage->addChild(screen);
    const std::size_t objects = rt::DisplayList::liveObjects(), clips = rt::DisplayList::liveClips();
    auto controller = std::make_shared<HeldStandings>(screen, standings(1000, 499));
    auto& list = screen->leaderboardView();
    auto scroller = list.scrollController();
    flick(320, 800, -400, 4);
    loop.stepFrames(1);
    ASSERT_TRUE(screen->sprite()->hasEventListener(rt::Event::ENTER_FRAME)) << "the list glides";
    stage->removeChild(screen);
    const double left = scroller->scrollPosition().y;
    auto nothingRuns = [&](const std::string& when) {
        eachObject(screen, [&](rt::DisplayObject& o) {
            EXPECT_FALSE(o.hasEventListener(rt::Event::ENTER_FRAME)) << o.name() << ", " << when;
            EXPECT_FALSE(o.hasEventListener(rt::Event::EXIT_FRAME)) << o.name() << ", " << when;
            auto* clip = dynamic_cast<rt::MovieClip*>(&o);
            EXPECT_FALSE(clip && clip->isPlaying() && clip->totalFrames() > 1) << o.name() << ", " << when;
            EXPECT_TRUE(FrameTween::getTweensOf(rt::Value(o.sharedDisplayObject()), true).empty())
                << o.name() << ", " << when;
        });
        EXPECT_FALSE(scroller->scrollBarFadeOutTimer()->running()) << when;
        EXPECT_EQ(list.rowArtCount(), 0u) << when;
        EXPECT_LE(rt::DisplayList::liveObjects(), objects) << when;
        EXPECT_LE(rt::DisplayList::liveClips(), clips) << when;
    };
    nothingRuns("as it leaves");
    loop.stepFrames(48);
    nothingRuns("two seconds later");
    EXPECT_DOUBLE_EQ(scroller->scrollPosition().y, left);
    // Back on the stage, the controller fills it again, at the player's row.
    stage->addChild(screen);
    expectTheRowsInView(*screen, 1000, 499, "back");
    EXPECT_DOUBLE_EQ(list.scrollController()->scrollPosition().y, 10 + 95 * 499 + 45 - 380);
    controller->dispose();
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
