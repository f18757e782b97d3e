// The best matches pages and the invitation for a free playlist.
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/User.h"
#include "logic/vo/OpponentDetails.h"
#include "testing/RecordingShopController.h"
#include "testing/ui/InterstitialTestStage.h"
#include "ui/ScreenLayout.h"
#include "ui/interstitials/BestMatchesInterstitial.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/InviteFBFriendsForPlaylistInterstitial.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {
namespace {

// Each test gets its own fixture: the screens are registered so that show() can build them, the
// user is new, and the shop controller records its calls for comparison as text.
class SocialInterstitialsTest : public testing::InterstitialTestStage {
protected:
    SocialInterstitialsTest()
    {
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        game.user = std::make_shared<User>();
    }
    // Builds n records with the ids "o0", "o1" and so on, each holding its own array of genres.
    // matches(3, 2) gives three opponents with the playlists "G0" and "G1"; the default of 0 gives
    // opponents with an empty list, the case in which the page shows its newPlayer part.
    static BestMatchesInterstitial::DetailsList matches(int n, int playlists = 0)
    {
        BestMatchesInterstitial::DetailsList list;
        for (int i = 0; i < n; ++i) {
            rt::Value genres = rt::Value::newArray();
            for (int g = 0; g < playlists; ++g)
                genres.asArray()->push(
                    rt::Value::object({{"id", std::to_string(g)}, {"name", "G" + std::to_string(g)}}));
            list.push_back(std::make_shared<OpponentDetails>(rt::Value::object(
                {{"id", "o" + std::to_string(i)}, {"name", "Opp" + std::to_string(i)}, {"playlists", genres}})));
        }
        return list;
    }
    // Sets the invitation flag to n text ids counting up from 1000: invited(4) stores "1000" to
    // "1003". They differ from the ids 2001 and 2002 that a later test adds, so those count as
    // further friends.
    void invited(int n)
    {
        rt::Value list = rt::Value::newArray();
        for (int i = 0; i < n; ++i)
            list.asArray()->push(rt::Value(std::to_string(1000 + i)));
        game.user->setFlags(rt::Value::object({{InviteFBFriendsForPlaylistInterstitial::FLAG, list}}));
    }
    testing::RecordingShopController shop;
};

TEST_F(SocialInterstitialsTest, ThreeBestMatchesMakeThreePagesAndCentredDots)
{
    auto screen = show<BestMatchesInterstitial>("bestmatches", "BestMatchesInterstitial");
    screen->updateBestMatchesList(matches(3, 2));
    ASSERT_EQ(screen->panels().size(), 3u);
    // Pages lie 640 apart, and the dots are centred on half of that: three dots with a step of 30
    // stand at 290, 320 and 350.
    EXPECT_EQ(screen->panels()[1]->x() - screen->panels()[0]->x(), 640);
    ASSERT_EQ(screen->dots().size(), 3u);
    EXPECT_EQ(screen->dots()[0]->x(), 290);
    EXPECT_EQ(screen->dots()[2]->x(), 350);
    EXPECT_EQ(screen->dots()[0]->alpha(), 1);
    EXPECT_EQ(screen->dots()[1]->alpha(), 0.5);
    // Two playlists fill rows 0 and 1.
    EXPECT_TRUE(find(screen->panels()[0], "stars1")->visible());
    EXPECT_FALSE(find(screen->panels()[0], "stars2")->visible());
    EXPECT_FALSE(find(screen->panels()[0], "newPlayer")->visible());

    // The page is set by hand and then announced, so the dots are tested without a scroll gesture.
    screen->scrollController()->currentPage.x = 1;
    screen->pageChanged();
    EXPECT_EQ(screen->dots()[0]->alpha(), 0.5);
    EXPECT_EQ(screen->dots()[1]->alpha(), 1);

    // A shorter refresh leaves only its own pages and dots; records without an id are left out.
    auto shorter = matches(1);
    // Two records go in but only the one with an id may become a page.
    shorter.push_back(std::make_shared<OpponentDetails>(rt::Value::object({{"name", "nobody"}})));
    screen->updateBestMatchesList(shorter);
    EXPECT_EQ(screen->panels().size(), 1u);
    // The dots are counted among the screen's children and not through dots(), since a dot dropped
    // from that list could still be on the stage.
    int dots = 0;
    for (int i = 0; i < screen->numChildren(); ++i)
        dots += isSymbol(screen->getChildAt(i), "NavigationDotWhite");
    EXPECT_EQ(dots, 1);
    EXPECT_TRUE(find(screen->panels()[0], "newPlayer")->visible());
}

TEST_F(SocialInterstitialsTest, ChallengeGoesHomeAndReleasesTheFlow)
{
    flowWaits();
    auto screen = show<BestMatchesInterstitial>("bestmatches", "BestMatchesInterstitial");
    // Six playlists are enough to show the row with index 3, which two playlists leave hidden.
    screen->updateBestMatchesList(matches(2, 6));
    EXPECT_TRUE(find(screen->panels()[0], "stars3")->visible());
    screen->clickChallenge(1);
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
    EXPECT_TRUE(logged("Interstitial Action bestmatches"));
    // Leaving for the home screen must not count as closing: no close is announced, and no
    // listener may stay behind on the signal.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(QuizController::userHasClosedInterstitial().numListeners(), 0u);
}

TEST_F(SocialInterstitialsTest, AChallengeTappedFinishesItsStepsThoughTheHomeScreenReplacesTheScreen)
{
    flowWaits();
    auto screen = show<BestMatchesInterstitial>("bestmatches", "BestMatchesInterstitial");
    screen->updateBestMatchesList(matches(1));
    auto button = find(screen->panels()[0], "button");
    ASSERT_TRUE(button);
    // Once the test drops its own pointer, only the game's side keeps the screen alive. The weak
    // pointer then shows whether anything still holds it after the tap.
    std::weak_ptr<BestMatchesInterstitial> shown = screen;
    screen.reset();
    // As the game's screens do: the home screen takes the stage's place of the one before it.
    game.onShowMainScreen = [this] { stage->removeChildren(); };
    // The tap's handler empties the stage halfway through its own steps. The action must still be
    // logged, and the screen must be gone once the handler has returned.
    tap(button);
    EXPECT_TRUE(logged("Interstitial Action bestmatches"));
    EXPECT_TRUE(shown.expired());
}

TEST_F(SocialInterstitialsTest, TheGoalFollowsTheFriendsInvitedSoFar)
{
    // One case per row. The goal is a running total while the view's name carries the size of the
    // current batch: 5, then 5 + 10 = 15, then 15 + 15 = 30. A null count means that the progress
    // number is not checked for that row.
    struct Row {
        int invited; // -1: no flag
        const char* view;
        int goal;
        const char* count;
    };
    const Row rows[] = {
        {-1, "FBfriends5", 5, nullptr},
        {4, "FBfriends5", 5, nullptr},
        {5, "FBfriends10", 15, nullptr},
        {7, "FBfriends10", 15, nullptr},
        {15, "FBfriends15", 30, "15"},
        {20, "FBfriends15", 30, "20"},
    };
    // Every text the goal views show has its translation: none is looked up by an empty key.
    std::vector<std::string> untranslated;
    // The callback holds a reference to the local list, so the logger has to be reset before this
    // test returns.
    Logger::setConsole([&](const std::string& line) {
        if (line.find("no entry for key") != std::string::npos)
            untranslated.push_back(line);
    });
    for (const Row& row : rows) {
        // The last row's screen and events are cleared first, otherwise logged() could be
        // satisfied by an earlier row.
        stage->removeChildren();
        game.events.clear();
        if (row.invited >= 0)
            invited(row.invited);
        else
            game.user->setFlags(rt::Value::newObject());
        auto screen = show<InviteFBFriendsForPlaylistInterstitial>(
            "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
        screen->userFlagsReturned();
        EXPECT_TRUE(isSymbol(screen->inviteView(), row.view)) << row.invited;
        EXPECT_EQ(screen->friendsGoal(), row.goal) << row.invited;
        EXPECT_EQ(closeButtons(screen), 0);
        if (row.count) {
            EXPECT_EQ(text(screen->inviteView(), "progressCount.textfield"), row.count) << row.invited;
        }
        // With 4 of 5 friends invited just one is missing, which has a text of its own.
        if (row.invited == 4) {
            EXPECT_EQ(text(screen->inviteView(), "textfield"), TranslationManager::getText("INVITE_MORE_FRIEND"));
        }
        if (row.invited == 20) {
            // The mask shows the share of the total goal: 20 of 30 friends uncover two thirds of
            // the bar.
            auto bar = find(screen->inviteView(), "inviteFriendsProgress.barBG");
            auto mask = find(screen->inviteView(), "inviteFriendsProgress.barMask");
            EXPECT_DOUBLE_EQ(mask->width(), bar->width() * 20 / 30);
        }
        // The event names the batch and not the total, so the goals 5, 15 and 30 are logged as
        // "5", "10" and "15".
        EXPECT_TRUE(logged(std::string("Invite FB Interstitial Display ")
            + (row.goal == 5         ? "5"
                    : row.goal == 15 ? "10"
                                     : "15")));
    }
    Logger::resetForTesting();
    EXPECT_EQ(untranslated, std::vector<std::string>());
}

TEST_F(SocialInterstitialsTest, WhileTheFlagsAreAwaitedTheInviteScreenHasAWorkingCloseButton)
{
    flowWaits();
    auto screen = show<InviteFBFriendsForPlaylistInterstitial>(
        "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
    // The content does not exist until the flags have returned, so the screen needs a close button
    // of its own for that time.
    ASSERT_FALSE(screen->content());
    ASSERT_EQ(closeButtons(screen), 1);
    tap(topCloseButton(screen));
    EXPECT_EQ(closes, 1);

    stage->removeChildren();
    auto later = show<InviteFBFriendsForPlaylistInterstitial>(
        "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
    later->userFlagsReturned();
    EXPECT_EQ(closeButtons(later), 0) << "the content's own close button takes over";
}

TEST_F(SocialInterstitialsTest, ReachingTheGoalAsksForThePlaylistWithEveryId)
{
    // Starts one short of the goal of 5, so the two friends added below pass it with 6.
    invited(4);
    flowWaits();
    auto screen = show<InviteFBFriendsForPlaylistInterstitial>(
        "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
    screen->userFlagsReturned();
    rt::Value friends = rt::Value::newArray();
    friends.asArray()->push(rt::Value::object({{"id", "2001"}}));
    friends.asArray()->push(rt::Value::object({{"id", "2002"}}));
    screen->inviteFriendsSuccess(friends);
    EXPECT_TRUE(called("showPreviousScreen"));
    // One event is logged per friend and one for the whole batch, whose count is the 2 new friends
    // and not the total of 6.
    EXPECT_EQ(count("Invite FB Interstitial Unique Invite"), 2);
    EXPECT_EQ(propertiesOf("Invite FB Interstitial Batch Invite").get("count").toNumber(), 2);
    EXPECT_FALSE(screen->inviteButton()->visible());
    EXPECT_TRUE(screen->playlistButton()->visible());
    EXPECT_FALSE(screen->playlistButton()->enabled());
    // The text names the goal of 5, although 6 friends have been invited by now.
    EXPECT_EQ(text(screen->inviteView(), "textfield"),
        TranslationManager::getText("ALL_FRIENDS_INVITED", rt::Value::object({{"count", 5}})));
    // Disabled, the button does nothing yet.
    screen->clickGetFreePlaylist();
    EXPECT_EQ(closes, 0);

    // The reply arrives as JSON text. It supplies the number of free playlists and enables the
    // button, which can then close the screen and open the shop.
    screen->onFreePlaylistAdded(rt::Value(R"({"freePlaylists":2})"));
    EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), 2);
    EXPECT_TRUE(screen->playlistButton()->enabled());
    screen->clickGetFreePlaylist();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shop.calls, std::vector<std::string>({"playlists|pvpScreen|1"}));
}

TEST_F(SocialInterstitialsTest, AnUnreadableReplyStillEnablesTheButton)
{
    invited(4);
    auto screen = show<InviteFBFriendsForPlaylistInterstitial>(
        "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
    screen->userFlagsReturned();
    // A second load of the same friends replaces the pictures shown instead of stacking them.
    auto insert = ScreenLayout::findPart<rt::MovieClip>(screen->inviteView(), "slot1.insert");
    insert->addChild(rt::MovieClip::create());
    // An empty list of new friends still reloads the pictures, so the child put into the slot
    // above has to disappear.
    screen->inviteFriendsSuccess(rt::Value::newArray());
    EXPECT_EQ(insert->numChildren(), 0);
    // This reply is not JSON: the button is enabled all the same, and the user's number of free
    // playlists stays 0.
    screen->onFreePlaylistAdded(rt::Value("<html>"));
    EXPECT_TRUE(screen->playlistButton()->enabled());
    EXPECT_EQ(game.user->getNumberOfFreePlaylistsAvailable(), 0);
}

TEST_F(SocialInterstitialsTest, AFlagThatIsNotAListCountsAsNoFriends)
{
    // The flag holds text where a list is expected. The screen must still build its first view,
    // with the goal of 5.
    game.user->setFlags(rt::Value::object({{InviteFBFriendsForPlaylistInterstitial::FLAG, "1,2,3"}}));
    auto screen = show<InviteFBFriendsForPlaylistInterstitial>(
        "inviteFBFriendsforPlaylist", "InviteFBFriendsForPlaylistInterstitial");
    screen->userFlagsReturned();
    EXPECT_TRUE(isSymbol(screen->inviteView(), "FBfriends5"));
    EXPECT_EQ(screen->friendsGoal(), 5);
}

} // namespace
} // namespace brimble
