/*
 * Checks the tournament model without a server: the state an event derives from its three times,
 * its playlist and reward lookups, the quiz lookups, and the badge order. Events are filled
 * through their public fields, so each case sets just the values it needs. The badge cases pass
 * the comparator's int through "< 0", as std::stable_sort needs a bool.
 */
#include "live/logic/model/LiveEvent.h"

#include "live/logic/model/LiveEventBadge.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

TEST(LiveEvent, StatesFollowTheClockWithBoundariesAndMissingTimes)
{
    rt::testing::ManualLoop loop;
    const double now = LiveEvent::nowSeconds();
    struct Case {
        const char* name;
        double start, end, complete;
        const char* state;
    };
    // Both limits are inclusive: with the end equal to now the event is still "current", and with
    // completion equal to now still "waiting". NAN makes every comparison false, so a missing time
    // never moves the event on.
    const Case cases[] = {{"before the start", now + 1, now + 2, now + 3, "future"},
        {"at the start", now, now + 2, now + 3, "current"}, {"at the end", now - 1, now, now + 3, "current"},
        {"after the end", now - 2, now - 1, now + 3, "waiting"}, {"at completion", now - 2, now - 1, now, "waiting"},
        {"after completion", now - 3, now - 2, now - 1, "collect"}, {"no times", NAN, NAN, NAN, "current"},
        {"no completion", now - 2, now - 1, NAN, "waiting"}};
    for (const auto& c : cases) {
        LiveEvent event("e");
        event._startTime = c.start;
        event._endTime = c.end;
        event._completeTime = c.complete;
        EXPECT_EQ(event.getState(), c.state) << c.name;
    }
    LiveEvent blank("b");
    EXPECT_FALSE(blank.isEnded());
    EXPECT_FALSE(blank.isComplete());
}

TEST(LiveEvent, RewardsPlaylistsAndCopies)
{
    LiveEvent event("e");
    EXPECT_EQ(event.getRandomPlaylist(), nullptr);
    event._playlists->push(rt::Value(std::make_shared<LiveEventPlaylist>("p1", "One")));
    EXPECT_EQ(event.getRandomPlaylist()->id(), "p1");
    EXPECT_EQ(event.getPlaylistById("p2"), nullptr);
    // Clearing the returned list must leave the event's own playlist in place, hence the count of
    // 1 afterwards.
    event.playlists().clear();
    EXPECT_EQ(event.numPlaylists(), 1);
    event._rewards->push(rt::Value(std::make_shared<LiveEventReward>(1, 3, 10)));
    EXPECT_FALSE(event.willIGetReward()); // rank -1
    // Rank 3 is the last one in the range 1 to 3, so this also pins the upper end as included.
    event._myRank = 3;
    EXPECT_TRUE(event.willIGetReward());
    EXPECT_EQ(event.rewards(), event._rewards); // the record's own list

    LiveEventQuiz quiz("q", std::make_shared<LiveEvent>(event), "p9", {}, {}, {"doubleDown"});
    EXPECT_EQ(quiz.playlist(), nullptr);
    EXPECT_EQ(quiz.getQuestion(-1), nullptr);
    EXPECT_EQ(quiz.getQuestion(0), nullptr);
    EXPECT_TRUE(quiz.hasQuizMod("doubleDown"));
    EXPECT_FALSE(quiz.hasQuizMod("xpBoost"));
}

TEST(LiveEventBadge, BadgesSortNewestFirstWithoutATimeLast)
{
    std::vector<LiveEventBadge> badges {
        {"a", 3, NAN}, {"b", 5, 100}, {"c", 1, 200}, {"d", 9, 100}, {"e", 3, 200}, {"f", 3, NAN}, {"g", 1, 200}};
    testing::expectStrictWeakOrder(badges, [](const auto& a, const auto& b) { return LiveEventBadge::sort(a, b); });
    // Were a missing time to fall back on the second number, x (5) would precede n (3), n would
    // precede y (1), and y would precede x by time: a cycle no sort can satisfy. Putting n last
    // breaks it.
    std::vector<LiveEventBadge> cycle {{"n", 3, NAN}, {"x", 5, 100}, {"y", 1, 200}};
    std::stable_sort(
        cycle.begin(), cycle.end(), [](const auto& a, const auto& b) { return LiveEventBadge::sort(a, b) < 0; });
    EXPECT_EQ(*cycle[0].genreId(), "y");
    EXPECT_EQ(*cycle[1].genreId(), "x");
    EXPECT_EQ(*cycle[2].genreId(), "n");
    // Time decides first, so b is last despite its 9; a and c share 200, and there the larger
    // second number wins.
    std::vector<LiveEventBadge> ties {{"a", 1, 200}, {"b", 9, 100}, {"c", 3, 200}};
    std::stable_sort(
        ties.begin(), ties.end(), [](const auto& a, const auto& b) { return LiveEventBadge::sort(a, b) < 0; });
    EXPECT_EQ(*ties[0].genreId(), "c");
    EXPECT_EQ(*ties[1].genreId(), "a");
    EXPECT_EQ(*ties[2].genreId(), "b");
}

} // namespace
} // namespace brimble
