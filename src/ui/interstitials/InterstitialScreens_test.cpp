/*
 * Puts interstitial screens on a test stage and checks what closing them and clicking their
 * buttons sets off. A test shows a screen by id and class name, taps or clicks it, then reads the
 * close count, the logged events and the calls kept by the recorders. With flowWaits() called
 * first, a close is announced to the waiting flow; without it, the close goes back to the previous
 * screen. The close signal and the premium flag are static, so they are reset where one row or
 * test could affect the next.
 */
#include "ui/interstitials/InterstitialScreens.h"

#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "logic/interstitials/InterstitialManager.h"
#include "testing/RecordingMobileAuthController.h"
#include "testing/RecordingShopController.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/ui/InterstitialTestStage.h"
#include "ui/interstitials/PromptInterstitials.h"

namespace brimble {
namespace {

class InterstitialScreensTest : public testing::InterstitialTestStage {
protected:
    // The fixture is built anew for each test, so the screens are registered before any test body
    // asks for one by class name.
    InterstitialScreensTest() { InterstitialScreens::registerAll(ScreenRegistry::instance()); }
    // The flag is static. Resetting it in the destructor keeps the premium test from leaking into
    // later ones, even when an assertion leaves a test early.
    ~InterstitialScreensTest() override { GameConstants::isPremium = false; }
    testing::RecordingShopController shop;
    testing::RecordingMobileAuthController auth;
    testing::RecordingShareController share;
};

TEST_F(InterstitialScreensTest, TheBasePaintsTheBackdropAndHandsBackOnceThroughTheCloseButton)
{
    flowWaits();
    auto screen = show("tipRemoveTwo", "TipRemoveTwoInterstitial");
    ASSERT_TRUE(screen);
    EXPECT_EQ(closeButtons(screen), 1);
    auto close = topCloseButton(screen);
    EXPECT_EQ(close->x(), 15);
    // The layout symbol comes after the close button, above it.
    EXPECT_LT(screen->getChildIndex(close), screen->numChildren() - 1);
    // The second tap is the point of the pair: the count must stay at 1.
    tap(close);
    tap(close);
    EXPECT_EQ(closes, 1);
    // Closing is not the prompt's action, so no action event may be logged for it.
    EXPECT_FALSE(logged("Interstitial Action tipRemoveTwo"));

    // Added again, the screen paints and adds its button again.
    stage->removeChild(screen);
    stage->addChild(screen);
    // The first button stays a child of the screen after its removal from the stage, so the second
    // adding brings the count from 1 to 2.
    EXPECT_EQ(closeButtons(screen), 2);
}

TEST_F(InterstitialScreensTest, EveryPromptClickDoesItsStepsAndTracksItsAction)
{
    // One recorder serves the whole loop. The checks after it therefore see the requests of all
    // nine rows together, and a size of 1 means that a single row made that request.
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    struct Row {
        const char* id;
        const char* className;
        // False for the two prompts whose click leaves the close unannounced.
        bool closes;
        // Null here, as for gameCall, means the row does not check these calls, not that there
        // must be none.
        const char* shopCall;
        const char* gameCall;
    };
    const Row rows[] = {
        {"followus", "FollowUsInterstitial", true, nullptr, nullptr},
        {"rateAppNormal", "RateAppInterstitial", true, nullptr, nullptr},
        {"buyPowerUp", "BuyPowerUpInterstitial", true, "playlists||1", nullptr},
        {"tipRemoveTwo", "TipRemoveTwoInterstitial", true, nullptr, nullptr},
        {"likeus", "LikeUsInterstitial", true, nullptr, nullptr},
        {"tipShuffle", "TipShuffleInterstitial", true, nullptr, nullptr},
        {"connectFacebook", "ConnectFacebookInterstitial", false, nullptr, "showMainScreen"},
        {"twitter", "TwitterInterstitial", true, nullptr, nullptr},
        {"inviteFriends", "InviteFriendInterstitial", false, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        // Counters and recorders live as long as the test, so they are emptied per row; otherwise
        // a row would be compared with the calls of those before it.
        closes = 0;
        game.events.clear();
        game.calls.clear();
        shop.calls.clear();
        flowWaits();
        auto screen = show<PromptInterstitial>(row.id, row.className);
        ASSERT_TRUE(screen) << row.className;
        screen->clickAction();
        EXPECT_EQ(closes, row.closes ? 1 : 0) << row.className;
        EXPECT_TRUE(logged(std::string("Interstitial Action ") + row.id)) << row.className;
        if (row.shopCall) {
            EXPECT_EQ(shop.calls, std::vector<std::string>({row.shopCall})) << row.className;
        }
        if (row.gameCall) {
            EXPECT_EQ(game.calls, std::vector<std::string>({row.gameCall})) << row.className;
        }
        stage->removeChildren();
        // A row that does not close leaves its flow waiting. Dropping the listeners keeps it from
        // hearing the next row's close.
        QuizController::userHasClosedInterstitial().removeAll();
    }
    // The game's one handle and page id: the ones the follow-us check and the like check name.
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "twitterAccount"),
        std::vector<std::string>({InterstitialManager::twitterAccount}));
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "page"), std::vector<std::string>({GameConstants::FB_PAGE_ID}));
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "rating").size(), 1u);
    EXPECT_EQ(auth.pairings.size(), 1u);
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "tweet").size(), 1u);
}

// Every prompt's one button tells what it does: the art's caption where the screen sets none.
TEST_F(InterstitialScreensTest, EveryPromptButtonShowsACaption)
{
    struct Row {
        const char* id;
        const char* className;
        const char* caption;
    };
    for (const Row& row : {Row {"followus", "FollowUsInterstitial", "followButton.textfield"},
             Row {"rateAppNormal", "RateAppInterstitial", "button.textfield"}}) {
        auto screen = show<PromptInterstitial>(row.id, row.className);
        ASSERT_TRUE(screen) << row.className;
        const std::string caption = text(screen->content(), row.caption);
        EXPECT_NE(caption, "") << row.className;
        EXPECT_NE(caption, "<none>") << row.className;
        stage->removeChildren();
    }
}

TEST_F(InterstitialScreensTest, ThePremiumEditionRatesItsOwnStorePage)
{
    // Set before the screen is shown, so it holds both while the screen is built and when it is
    // clicked.
    GameConstants::isPremium = true;
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    auto screen = show<PromptInterstitial>("rateAppNormal", "RateAppInterstitial");
    screen->clickAction();
    // The recorded value joins both store ids with a bar, the premiumAppStoreId first.
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "rating"),
        std::vector<std::string> {
            PromptInterstitial::premiumAppStoreId + "|" + PromptInterstitial::premiumAndroidAppId});
}

TEST_F(InterstitialScreensTest, WithNoFlowWaitingTheCloseGoesBack)
{
    // No flowWaits() here, so nobody hears the close and the screen must go back by itself.
    auto screen = show("tipShuffle", "TipShuffleInterstitial");
    tap(topCloseButton(screen));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(called("showPreviousScreen"));
}

TEST_F(InterstitialScreensTest, ADiscardedScreenReleasesTheWaitingFlowUnannounced)
{
    flowWaits();
    auto screen = show("tipShuffle", "TipShuffleInterstitial");
    screen->destroy();
    // The listener is gone while the count is still 0: the flow was let go without being told of a
    // close.
    EXPECT_EQ(QuizController::userHasClosedInterstitial().numListeners(), 0u);
    EXPECT_EQ(closes, 0);
    // Its close button, if still reached, announces nothing now.
    tap(topCloseButton(screen));
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(called("showPreviousScreen"));
}

TEST_F(InterstitialScreensTest, TheAdPlaceholderHandsBackOnceAndItsLateTimerAddsNothing)
{
    flowWaits();
    auto screen = show("ad", "AdInterstitial");
    EXPECT_EQ(closeButtons(screen), 0);
    // The button is due at 5000 ms; stopping at 4999 and then adding 1 pins both sides of that
    // limit.
    loop->advance(4999);
    EXPECT_EQ(closeButtons(screen), 0);
    loop->advance(1);
    ASSERT_EQ(closeButtons(screen), 1);
    // The close button's tap reaches the screen-wide tap too: one announcement.
    tap(topCloseButton(screen));
    // A further tap on the screen itself must not announce a second close.
    tap(screen);
    EXPECT_EQ(closes, 1);

    // An early tap, then the screen leaves: the timer no longer adds its button.
    closes = 0;
    flowWaits();
    auto early = show("ad", "AdInterstitial");
    tap(early);
    stage->removeChild(early);
    // 6000 ms is well past the 5000 at which the button would have come. The one close counted is
    // that of the early tap.
    loop->advance(6000);
    EXPECT_EQ(closeButtons(early), 0);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace brimble
