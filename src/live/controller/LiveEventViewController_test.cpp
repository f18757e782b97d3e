/*
 * Checks the shared texts and the redraw interval against exact strings and numbers. Event times
 * are set relative to the current time and the loop is never advanced, so the expected values rely
 * on the clock standing still within a test. Event and reward objects are filled in directly,
 * without any service.
 */
#include "live/controller/LiveEventViewController.h"

#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class LiveEventViewControllerTest : public ::testing::Test {
protected:
    double now() const { return LiveEvent::nowSeconds(); }
    rt::testing::ManualLoop loop;
};

TEST_F(LiveEventViewControllerTest, RelativeTimesPickTheFirstUnitThatApplies)
{
    struct Case {
        double offset; // seconds from now
        const char* text;
    };
    // The cases sit on or near unit limits: 364 days is the last whole day before a year, 9:59 and
    // 600 s lie on either side of the switch to plain minutes, and offset 0 must still count as
    // coming.
    const Case cases[] = {{365 * 86400.0, "in 1 year"}, {364 * 86400.0, "in 12 months"}, {2 * 86400.0, "in 2 days"},
        {9 * 60 + 59, "in 9:59"}, {600, "in 10 minutes"}, {65, "in 1:05"}, {1, "in 1 second"}, {0, "in 0 seconds"},
        {-2 * 3600.0, "2 hours ago"}, {-45, "45 seconds ago"}, {-3600.0, "1 hour ago"}};
    for (const auto& c : cases)
        EXPECT_EQ(LiveEventViewController::getRelativeTimeString(now() + c.offset), c.text) << c.offset;
}

TEST_F(LiveEventViewControllerTest, EventsDescribeTheirStartOrEndAndTheRedrawInterval)
{
    LiveEvent future("f");
    // 2.5 hours are 9000 s: the text drops the half hour, and the interval is that same half hour,
    // 1800 s.
    future._startTime = now() + 2 * 3600 + 30 * 60;
    future._endTime = now() + 5 * 3600;
    EXPECT_EQ(LiveEventViewController::getTimeDescription(future), "Starts in 2 hours");
    EXPECT_EQ(LiveEventViewController::getDisplayUpdateInterval(future), 1800000);

    LiveEvent ending("e");
    ending._startTime = now() - 100;
    // The event has started, so its end is described; 300 s is under the ten-minute limit and
    // needs a redraw each second.
    ending._endTime = now() + 300;
    EXPECT_EQ(LiveEventViewController::getTimeDescription(ending), "Ends in 5:00");
    EXPECT_EQ(LiveEventViewController::getDisplayUpdateInterval(ending), 1000);

    LiveEvent ended("d");
    ended._startTime = now() - 10 * 86400;
    ended._endTime = now() - 3 * 86400;
    EXPECT_EQ(LiveEventViewController::getTimeDescription(ended), "Ended 3 days ago");
}

TEST_F(LiveEventViewControllerTest, RewardTexts)
{
    // Coins come before tickets in the order of choice, so the 2 tickets must not show up.
    LevelRewardData coinsAndTickets(4, 1, 0, 0, 2);
    EXPECT_EQ(LiveEventViewController::getLevelRewardText(4, &coinsAndTickets), "Level 4 Reward: 1 coin");
    LevelRewardData tickets(5, 0, 0, 0, 3);
    EXPECT_EQ(LiveEventViewController::getLevelRewardText(5, &tickets), "Level 5 Reward: 3 tickets");
    // A reward with no amounts gives an empty text, without the "Level 6" prefix.
    LevelRewardData nothing(6, 0, 0, 0, 0);
    EXPECT_EQ(LiveEventViewController::getLevelRewardText(6, &nothing), "");

    auto event = std::make_shared<LiveEvent>("e");
    event->_name = "Summer";
    event->_myRank = 2;
    LiveEventRewardResult result(event, 500, 0, 0, 0, 1, nullptr);
    EXPECT_EQ(
        LiveEventViewController::getRewardPopupText(&result), "Event: Summer\nYour rank: #2\nCoins: 500\nTickets: 1");
    // With HTML on, the text starts with the break, as the separator precedes the first part too.
    LiveEventRewardResult powerups(event, 0, 2, 0, 0, 0, nullptr);
    EXPECT_EQ(LiveEventViewController::getShortRewardPopupText(&powerups, true), "<br>Powerups: 2");
    // Unlike the popup, this text has line breaks only between its parts, and it puts the XP bonus
    // last, after the tickets.
    LiveEventRewardResult mixed(event, 1, 2, 1, 30, 3, nullptr);
    EXPECT_EQ(LiveEventViewController::getLeaderboardLevelText(mixed),
        "1 coin\n2 powerups\n1 day VIP\n3 tickets\n30 bonus XP");
}

} // namespace
} // namespace brimble
