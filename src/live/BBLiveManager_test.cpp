/*
 * Drives a BBLiveManager the way the game does, through player flags, login signals and popup
 * buttons, and checks the outcome in the fixture's recorded screens, popups and flag updates. Each
 * test starts from a freshly initialised manager and counts its enabled changes from that point
 * on. Popups are never answered by themselves: a test picks one from the recording and calls its
 * yes() or no(), which runs the manager's reaction. Several tests build on the state their own
 * earlier steps left, so the order of steps inside a test matters.
 */
#include "live/BBLiveManager.h"

#include "brimsdk/services/LoginService.h"
#include "core/settings/GameConfig.h"
#include "live/controller/EventListScreenController.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/service/TicketService.h"
#include "testing/live/LiveTestLibrary.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class BBLiveManagerTest : public testing::LiveTest {
protected:
    // The listener is added after init(), so enabledChanges leaves out whatever init() itself
    // dispatches.
    BBLiveManagerTest()
    {
        manager->init();
        manager->onEnabledChanged.add([this] { ++enabledChanges; });
    }
    testing::LiveScreens& screens() { return *game.screens; }
    const std::vector<testing::RecordingScreenManager::Popup>& popups() { return game.screens->popups; }

    // Owned by a shared_ptr because the class derives from enable_shared_from_this, which can hand
    // out owners only when one already exists.
    std::shared_ptr<BBLiveManager> manager {std::make_shared<BBLiveManager>()};
    int enabledChanges = 0;
};

TEST_F(BBLiveManagerTest, TheFlagsDecideWhetherThePlayerMayPlay)
{
    struct Case {
        const char* name;
        std::optional<rt::Value> live;
        std::optional<bool> optedIn;
        bool enabled;
    };
    // The presence of the live flag decides, not its value: a stored false still enables. An
    // opt-in answer matters only when it is false, which disables a live player; agreeing without
    // the live flag enables nothing.
    const Case cases[] = {{"no live flag", std::nullopt, std::nullopt, false},
        {"live, not answered", rt::Value(true), std::nullopt, true}, {"live, agreed", rt::Value(true), true, true},
        {"live, declined", rt::Value(true), false, false},
        {"live flag false counts", rt::Value(false), std::nullopt, true},
        {"no live flag, agreed", std::nullopt, true, false}};
    for (const auto& c : cases) {
        // Clears the flags of the previous case, since an absent flag and a false one give
        // different results.
        user->setFlags({});
        if (c.live)
            user->addFlag("isLiveUser", *c.live);
        if (c.optedIn)
            user->addFlag("liveOptedIn", *c.optedIn);
        manager->checkEnabled();
        EXPECT_EQ(manager->isEnabled(), c.enabled) << c.name;
    }
    // The last case left the manager disabled and the flags have not changed since, so this check
    // computes false again and the counter must stand still.
    const int changes = enabledChanges;
    manager->checkEnabled();
    EXPECT_EQ(enabledChanges, changes); // the same value dispatches nothing

    // The fixture's user object gets the live flag, but the game no longer hands out a player, so
    // asking for the list must set up no screen.
    game.user = nullptr;
    user->addFlag("isLiveUser", true);
    manager->showLiveEventsList();
    EXPECT_TRUE(screens().setups.empty());
}

TEST_F(BBLiveManagerTest, TheDisclaimerSendsOneAnswerAndDecliningLocksTheModeOut)
{
    user->addFlag("isLiveUser", true);
    manager->checkEnabled();
    EXPECT_TRUE(manager->shouldShowOptInPopup());
    // Each call records a further popup, so the three disclaimers of this test are popups 0, 1 and
    // 2.
    manager->showOptInPopup();
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0].title, "Welcome to Tournament");
    EXPECT_NE(popups()[0].text.find(GameConfig::LIVE_GROUP_URL), std::string::npos);
    EXPECT_NE(popups()[0].text.find("\u2018Agree' button"), std::string::npos);
    popups()[0].yes();
    EXPECT_TRUE(manager->didUserOptIn());
    EXPECT_EQ(game.flags->flagUpdates, 1);
    manager->showOptInPopup();
    popups()[1].yes(); // already agreed: nothing sent
    EXPECT_EQ(game.flags->flagUpdates, 1);
    manager->showOptInPopup();
    // Declining after having agreed is a changed answer, so it is sent: the update count goes from
    // 1 to 2, and the mode is disabled at once.
    popups()[2].no();
    EXPECT_TRUE(manager->didUserOptOut());
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(game.flags->flagUpdates, 2);
}

TEST_F(BBLiveManagerTest, ScreensArePairedWithOneControllerEachAndDisposedOnce)
{
    user->addFlag("isLiveUser", true);
    manager->showLiveEventsList();
    auto ev = storedEvent("e1", -10, 100, 400);
    manager->showLiveEventDetails(ev);
    manager->showChoosePowerupsScreen(ev);
    manager->showLeaderboardScreen(ev);
    EXPECT_EQ(
        screens().setups, (std::vector<std::string> {"eventList", "eventDetails", "choosePowerups", "leaderboard"}));
    EXPECT_EQ(manager->numScreenControllers(), 4u);
    auto list = screens().screens[0];
    EXPECT_EQ(list->onEventClicked().numListeners(), 1);
    // A second controller for the same screen replaces the first, which lets go of the screen.
    manager->addScreenController(list, std::make_shared<EventListScreenController>(list));
    // A count of 2 would mean the replaced controller was still listening, and one click would be
    // handled twice.
    EXPECT_EQ(list->onEventClicked().numListeners(), 1);
    list->destroy();
    // The second destroy() finds no pairing left to remove, so the count drops from 4 to 3 and no
    // further.
    list->destroy();
    EXPECT_EQ(manager->numScreenControllers(), 3u);
    EXPECT_EQ(list->onEventClicked().numListeners(), 0); // disposed with its screen

    // With no screen handed back there is nothing to pair, so the count stays at 3 instead of
    // gaining an entry with a null key.
    screens().answerNull = true;
    manager->showLeaderboardScreen(ev);
    EXPECT_EQ(manager->numScreenControllers(), 3u);
}

TEST_F(BBLiveManagerTest, PopupsAndTheirTexts)
{
    // Level 5 with 100 coins and 2 tickets lists just those two rewards, as zero amounts get no
    // line. When every amount is zero, the "You've earned" heading goes as well.
    EXPECT_EQ(BBLiveManager::levelRewardText(LevelRewardData(5, 100, 0, 0, 2)),
        "You are now level 5!\n\nYou've earned:\n100 Coins\n2 Tickets\n");
    EXPECT_EQ(BBLiveManager::levelRewardText(LevelRewardData(3, 0, 0, 0, 0)), "You are now level 3!\n");
    bool awesome = false;
    manager->showLevelRewardPopup(LevelRewardData(5, 100, 0, 0, 2))->onSuccess([&] { awesome = true; });
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0].buttonText, "Awesome!");
    popups()[0].yes();
    EXPECT_TRUE(awesome);

    // A balance of 5 with a max of 5 leaves nothing to refill, so the popup says so; 2 of 5 below
    // brings the offer, priced from costToRefill. Stamping the update with the current time keeps
    // the balance from having aged by a refillPeriod.
    manager->ticketService()->updateFromServer(rt::Value::object({{"balance", 5}, {"max", 5}, {"refillPeriod", 600},
        {"lastUpdatedTime", LiveEvent::nowSeconds()}, {"costToRefill", 120}}));
    manager->showBuyTicketsPopup();
    EXPECT_EQ(popups().back().title, "Tickets full");
    manager->ticketService()->updateFromServer(rt::Value::object({{"balance", 2}, {"max", 5}, {"refillPeriod", 600},
        {"lastUpdatedTime", LiveEvent::nowSeconds()}, {"costToRefill", 120}}));
    manager->showBuyTicketsPopup();
    EXPECT_EQ(popups().back().title, "Refill tickets");
    EXPECT_EQ(popups().back().text, "Refill your tickets for 120 coins?");

    user->setPowerups(1);
    manager->usePowerup();
    EXPECT_EQ(user->powerups(), 0);
}

TEST_F(BBLiveManagerTest, LoggingOutWhileEnabledTellsOnceAndUnloadsTheTickets)
{
    user->addFlag("isLiveUser", true);
    // The login signal alone enables the manager here; the test makes no checkEnabled() call.
    brim::LoginService::instance().loggedIn->dispatch(brim::Brim::me());
    ASSERT_TRUE(manager->isEnabled());
    manager->ticketService()->updateFromServer(rt::Value::object({{"balance", 2}, {"max", 5}, {"refillPeriod", 600},
        {"lastUpdatedTime", LiveEvent::nowSeconds()}, {"costToRefill", 120}}));
    // Login has already moved the counter, so it restarts at zero to count just the logout.
    enabledChanges = 0;
    brim::LoginService::instance().loggedOut->dispatch();
    EXPECT_FALSE(manager->isEnabled());
    EXPECT_EQ(enabledChanges, 1);
    // The balance of 2 is dropped at logout, and -1 is what the service reports then, distinct
    // from a real balance of 0.
    EXPECT_EQ(manager->ticketService()->numTickets(), -1);
}

} // namespace
} // namespace brimble
