/*
 * Drives the ticket counter through made-up server updates and checks the count, the texts and the
 * refill popups that come out. Each update carries a balance and a time in the past, and the
 * service works out from the elapsed time how many tickets have grown back. The listener counter
 * shows when a change is announced, and refill replies are fed in as parsed JSON without a request
 * being sent.
 */
#include "live/logic/service/TicketService.h"

#include "live/logic/model/LiveEvent.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class TicketServiceTest : public testing::LiveTest {
protected:
    // The update time is counted back from the present, so a test picks the elapsed seconds and
    // not a date.
    void serverSays(double balance, double max, double period, double secondsAgo, int cost = 100)
    {
        tickets.updateFromServer(rt::Value::object({{"balance", balance}, {"max", max}, {"refillPeriod", period},
            {"lastUpdatedTime", LiveEvent::nowSeconds() - secondsAgo}, {"costToRefill", cost}}));
    }
    TicketService tickets;
    int updates = 0;
};

TEST_F(TicketServiceTest, TicketsRegenerateOnePerPeriodUpToTheMaximum)
{
    tickets.ticketsUpdated.add([this] { ++updates; });
    serverSays(2, 5, 600, 1000);
    // 1000 seconds hold one full period of 600, so 2 becomes 3; the 400 left over leave 200 to
    // wait, shown as 3:20.
    EXPECT_EQ(tickets.numTickets(), 3);
    EXPECT_EQ(updates, 2); // the server update, then the regenerated ticket
    EXPECT_EQ(tickets.getNextTicketTimeString(), "3:20 until your next ticket");
    EXPECT_EQ(tickets.getTicketsLeftText(), "Tickets 3/5");
    EXPECT_EQ(updates, 2);

    // Three hours are 18 periods, but growth stops at the maximum of 5 and the countdown text goes
    // empty.
    serverSays(0, 5, 600, 3 * 3600);
    EXPECT_EQ(tickets.numTickets(), 5);
    EXPECT_EQ(tickets.getNextTicketTimeString(), "");

    // A balance above the maximum is kept, not cut down: 7 of 5 reads as 5/5 + 2.
    serverSays(7, 5, 600, 3 * 3600);
    EXPECT_EQ(tickets.getTicketsLeftText(), "Tickets 5/5 + 2");
    EXPECT_EQ(tickets.getNextTicketTimeString(), "");

    serverSays(1, 5, 600, 600 - 65);
    EXPECT_EQ(tickets.getNextTicketTimeString(), "1:05 until your next ticket");
    serverSays(1, 5, 600, 600 - 9);
    EXPECT_EQ(tickets.getNextTicketTimeString(), "0:09 until your next ticket");
}

TEST_F(TicketServiceTest, APeriodThatIsNotPositiveRegeneratesNothingAndAFarClockCostsNoLoop)
{
    serverSays(1, 5, 0, 1e9);
    EXPECT_EQ(tickets.numTickets(), 1);
    serverSays(1, 5, -600, 1e9);
    EXPECT_EQ(tickets.numTickets(), 1);
    serverSays(1, 1e12, 1e-6, 1e6); // about 10^12 periods: counted, not walked
    EXPECT_EQ(tickets.numTickets(), 1e12);
}

TEST_F(TicketServiceTest, ClearFallsBackUntilTheNextUpdate)
{
    EXPECT_EQ(tickets.getTicketsLeftText(), "--");
    serverSays(3, 5, 600, 0);
    tickets.clear();
    EXPECT_EQ(tickets.getTicketsLeftText(), "--");
    EXPECT_EQ(tickets.getNextTicketTimeString(), "");
    EXPECT_EQ(tickets.numTickets(), -1);
    EXPECT_EQ(tickets.maxRegenTickets(), -1);
    EXPECT_EQ(tickets.ticketRefillCost(), -1);
}

TEST_F(TicketServiceTest, RefillRepliesUpdateCoinsTicketsAndTrackingOrShowTheirPopups)
{
    serverSays(2, 5, 600, 0, 150);
    user->setCash(500);
    // Going from 2 tickets to 5 is tracked as 3 bought.
    tickets.processTicketRefillData(json(R"({"success":true,"coins":350,"tickets":{"balance":5,"max":5,
        "refillPeriod":600,"lastUpdatedTime":1,"costToRefill":150}})"));
    EXPECT_EQ(user->cash(), 350);
    EXPECT_EQ(tickets.numTickets(), 5);
    auto bought = tracked("liveEventsTicketRefillBought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(rt::JSON::stringify(bought[0].data),
        R"({"tournamentId":"-1","coinCost":150,"ticketsBought":3,"leaderboardRank":-1})");

    // Without a "coins" member the tickets still change, but the cash stays at 350 and no second
    // purchase is tracked.
    tickets.processTicketRefillData(json(R"({"success":true,"tickets":{"balance":4,"max":5,"refillPeriod":600,
        "lastUpdatedTime":1,"costToRefill":150}})"));
    EXPECT_EQ(user->cash(), 350);
    EXPECT_EQ(tickets.numTickets(), 5); // applied, then one regenerated since 1970
    EXPECT_EQ(tracked("liveEventsTicketRefillBought").size(), 1u);

    tickets.processTicketRefillData(json(R"({"success":false,"reason":"NOT_ENOUGH_COINS"})"));
    tickets.processTicketRefillData(json(R"({"success":false,"reason":"TICKETS_FULL"})"));
    ASSERT_EQ(game.popups.size(), 2u);
    EXPECT_EQ(game.popups[0].title, "Not enough coins");
    EXPECT_EQ(game.popups[0].message, "You don't have enough coins to buy more tickets.");
    EXPECT_EQ(game.popups[1].title, "Couldn't refill tickets");
}

} // namespace
} // namespace brimble
