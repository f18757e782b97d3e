// The sponsored playlist, the star rewards, the companion-app promotions, the free coins offer and
// the guest sign-up: what each button opens, reports and hands back.
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/SessionController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/net/Navigation.h"
#include "testing/RecordingMobileAuthController.h"
#include "testing/RecordingShopController.h"
#include "testing/ui/InterstitialTestStage.h"
#include "ui/interstitials/FreeCoinsFreePlaylistInterstitial.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/NatterlyInterstitial1.h"
#include "ui/interstitials/NatterlyInterstitial2.h"
#include "ui/interstitials/PlaylistInterstitialScreen.h"
#include "ui/interstitials/PlaylistOfferInterstitial.h"
#include "ui/interstitials/PromptInterstitials.h"
#include "ui/interstitials/SignUpDummyUserInterstitial.h"
#include "ui/interstitials/StarRewardInterstitials.h"
#include "ui/popups/FeaturePopUp.h"

#include <algorithm>
#include <functional>

namespace brimble {
namespace {

// Records what the promotion screens would open outside the game: web links through the navigation
// handler, companion-app launches through their seam, and shop and sign-in requests through
// recording controllers. The first two are process-wide hooks, so the destructor puts them back.
class PromotionInterstitialsTest : public testing::InterstitialTestStage {
protected:
    PromotionInterstitialsTest()
    {
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
        natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    }
    ~PromotionInterstitialsTest() override
    {
        // The handler captures this fixture and must not outlive it.
        rt::setNavigationHandler(nullptr);
        // A static flag that the guest sign-up test switches on; left set, it would carry over
        // into later tests.
        GameConstants::isTrial = false;
        MobileAppsUtil::natterlyLaunchSeam().install(nullptr);
    }
    // Creates the screen directly instead of through the registry. Adding it to the stage builds
    // its page, so content() can be used as soon as this returns. The id "12" is the one that
    // appears in the shop calls.
    std::shared_ptr<PlaylistInterstitialScreen> campaign(const rt::Value& data, bool owned = false)
    {
        auto record = std::make_shared<PlaylistInterstitial>(data, std::optional<std::string>("12"));
        (void)owned;
        auto screen = PlaylistInterstitialScreen::create(record);
        stage->addChild(screen);
        return screen;
    }
    std::vector<std::string> opened;
    testing::RecordingShopController shop;
    testing::RecordingMobileAuthController auth;
    std::shared_ptr<native::TestRecorder<std::string>> natterlyLaunches;
};

TEST_F(PromotionInterstitialsTest, TheCampaignPictureTakesThePlatformOnce)
{
    EXPECT_EQ(PlaylistInterstitialScreen::imageAddress("https://x/{platform}/a/{platform}.png"),
        "https://x/mobile/a/{platform}.png");
}

TEST_F(PromotionInterstitialsTest, SocialButtonsShowForPlainNamesAndCentreWhenAlone)
{
    struct Row {
        const char* name;
        rt::Value data;
        bool like;
        bool follow;
        bool centred;
    };
    // The underscore in "brim_ble" is allowed. The slashes and dots of "a/../b" and the spaces of
    // "1 OR 1" are not, and such a name hides its button even when facebookUrl is present.
    const Row rows[] = {
        {"both",
            rt::Value::object(
                {{"image", "i"}, {"facebookUrl", "f"}, {"facebookPageId", "123"}, {"twitterLogin", "brim_ble"}}),
            true, true, false},
        {"login only", rt::Value::object({{"image", "i"}, {"twitterLogin", "brimble"}}), false, true, true},
        {"none", rt::Value::object({{"image", "i"}}), false, false, false},
        {"bad login", rt::Value::object({{"image", "i"}, {"twitterLogin", "a/../b"}}), false, false, false},
        {"bad page", rt::Value::object({{"image", "i"}, {"facebookUrl", "f"}, {"facebookPageId", "1 OR 1"}}), false,
            false, false},
    };
    for (const Row& row : rows) {
        stage->removeChildren();
        auto screen = campaign(row.data);
        // Both buttons exist in the art in every case, so the rows compare visibility and not
        // presence.
        auto like = find(screen->content(), "facebookButton");
        auto follow = find(screen->content(), "twitterButton");
        EXPECT_EQ(like->visible(), row.like) << row.name;
        EXPECT_EQ(follow->visible(), row.follow) << row.name;
        if (row.centred) {
            // An x of minus half the width puts a button drawn from its left edge around the
            // content's origin: at a width of 80 it would reach from -40 to 40.
            EXPECT_EQ(follow->x(), -follow->width() * 0.5) << row.name;
        }
    }
}

TEST_F(PromotionInterstitialsTest, ThePictureOpensOnlyWebLinksAndOtherwiseTheShop)
{
    flowWaits();
    // Without a redirectionUrl the picture leads to the playlist's page in the shop.
    auto noLink = campaign(rt::Value::object({{"image", "i"}, {"ref", "c1"}}));
    noLink->clickImage();
    EXPECT_EQ(shop.calls, std::vector<std::string>({"info|12|Playlist Interstitial Screen|1|1"}));
    EXPECT_TRUE(logged("Playlist Interstitial Buy Playlist"));
    EXPECT_EQ(closes, 1);
    // The tap on the picture has already handed the flow back, so closing afterwards must not
    // announce a second end.
    noLink->clickClose();
    EXPECT_EQ(closes, 1);

    for (const char* url :
        {"https://brimble.example/promo", "javascript:alert(1)", "file:///etc/passwd", "brimble://x"}) {
        stage->removeChildren();
        // The returned pointer is a temporary; the stage holds the screen while the click runs.
        campaign(rt::Value::object({{"image", "i"}, {"redirectionUrl", url}}))->clickImage();
    }
    // Of the four addresses, just the https one reaches the navigation handler; the script, file
    // and custom-scheme ones don't.
    EXPECT_EQ(opened, std::vector<std::string>({"https://brimble.example/promo"}));
    // The tap is reported for all four addresses, whether or not the link was opened.
    EXPECT_EQ(count("Playlist Interstitial Action"), 4);
}

TEST_F(PromotionInterstitialsTest, ATapOnTheCampaignFinishesItsStepsThoughTheHomeScreenReplacesIt)
{
    // Shown on its own: its end goes home, and the home screen takes the campaign's place.
    auto screen = campaign(rt::Value::object({{"image", "i"}, {"ref", "c1"}}));
    auto image = find(screen->content(), "image");
    ASSERT_TRUE(image);
    std::weak_ptr<PlaylistInterstitialScreen> shown = screen;
    // Drops the test's own reference, leaving the stage to hold the screen. When the home screen
    // clears the stage in the middle of the tap, the screen must stay alive until its remaining
    // steps are done.
    screen.reset();
    game.onShowMainScreen = [this] { stage->removeChildren(); };
    tap(image);
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
    // The purchase report must still be written although the stage was cleared during the tap.
    EXPECT_TRUE(logged("Playlist Interstitial Buy Playlist"));
    // Once the tap is over nothing may hold the screen any longer, so whatever kept it alive has
    // to be released.
    EXPECT_TRUE(shown.expired());
}

// Where the phone opens neither the app nor the web page (the desktop without an opener), the
// player is told so, as the other buttons that open something tell.
TEST_F(PromotionInterstitialsTest, AFollowOrLikeThatOpensNothingTellsThePlayer)
{
    // The toasts go through this static screen manager, so it is set for this test and cleared at
    // its end.
    FeaturePopUp::setScreenManager(screens);
    const rt::Value social = rt::Value::object(
        {{"image", "i"}, {"facebookUrl", "f"}, {"facebookPageId", "77"}, {"twitterLogin", "brimble"}});
    // Each entry builds a new screen when called, so no state passes from the refused run to the
    // opened one.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"the campaign's follow", [&] { campaign(social)->clickFollow(); }},
        {"the campaign's like", [&] { campaign(social)->clickLike(); }},
        {"follow us", [&] { show<PromptInterstitial>("followus", "FollowUsInterstitial")->clickAction(); }},
        {"like us", [&] { show<PromptInterstitial>("likeus", "LikeUsInterstitial")->clickAction(); }},
    };
    for (const auto& [name, tapIt] : cases) {
        for (const bool refuses : {true, false}) {
            SCOPED_TRACE(std::string(name) + (refuses ? ", refused" : ", opened"));
            flowWaits();
            // Decides whether the scripted device turns down the request to open something.
            AirCapabilities::instance().scriptForTesting().refusesToOpen = refuses;
            screens->calls.clear();
            tapIt();
            // A refusal must give exactly one toast, and a successful opening none, so the message
            // can't be shown unconditionally.
            EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "toast"), refuses ? 1 : 0);
            stage->removeChildren();
            // A tap that keeps its screen open can leave the flow's listener registered. Removing
            // it here stops listeners from piling up over the eight passes.
            QuizController::userHasClosedInterstitial().removeAll();
        }
    }
    FeaturePopUp::setScreenManager(nullptr);
}

TEST_F(PromotionInterstitialsTest, FollowAndLikeKeepTheScreenAndReportEachTime)
{
    flowWaits();
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    auto screen = campaign(rt::Value::object(
        {{"image", "i"}, {"facebookUrl", "f"}, {"facebookPageId", "77"}, {"twitterLogin", "brimble"}}));
    // Following twice must ask the device twice and report twice: the button isn't limited to one
    // use.
    screen->clickFollow();
    screen->clickFollow();
    screen->clickLike();
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "twitterAccount"), std::vector<std::string>({"brimble", "brimble"}));
    // The page id is what gets passed to the device, not the value of facebookUrl.
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "page"), std::vector<std::string>({"77"}));
    EXPECT_EQ(count("Playlist Interstitial Follow"), 2);
    EXPECT_EQ(closes, 0);
    screen->clickClose();
    EXPECT_EQ(closes, 1);
    // Closing the campaign is not counted as an action on it.
    EXPECT_FALSE(logged("Playlist Interstitial Action"));
}

TEST_F(PromotionInterstitialsTest, StarRewardsFillAsTheTimelineRunsAndAreSeenOnceGone)
{
    InterstitialController controller;
    // The reward screen takes the playlist's name from this controller, which is why "Eighties" is
    // expected in its subtitle.
    controller.registerPlaylist("Eighties", "e.jpg", 5);
    flowWaits();
    auto five = show<FiveStarRewardInterstitial>("fiveStarReward", "FiveStarRewardInterstitial");
    ASSERT_TRUE(five);
    // The texts are filled in as the timeline moves, so frames must run before they can be read.
    loop->stepFrames(30);
    EXPECT_NE(text(five->content(), "titleBox.subtitle").find("Eighties"), std::string::npos);
    // The timeline waits on the redeem before it shows the rest.
    five->clickRedeem();
    loop->stepFrames(30);
    EXPECT_EQ(text(five->content(), "calendar.week"),
        StarRewardInterstitial::withoutLeadingCount(TranslationManager::getText("VIP_DURATION_ONE_WEEK")));
    // For five stars, redeeming alone reports no action; that comes with the second button, which
    // opens the shop. The four-star screen below has already reported its action after redeeming.
    EXPECT_FALSE(logged("Interstitial Action fiveStarReward"));
    tap(find(five->content(), "secondButton"));
    EXPECT_EQ(shop.calls, std::vector<std::string>({"playlists|fiveStarRewardInterstitial|1"}));
    EXPECT_TRUE(logged("Interstitial Action fiveStarReward"));
    EXPECT_EQ(closes, 1);
    stage->removeChildren();
    // The registered playlist is gone once the screen has left the stage, so the same reward can't
    // be shown again from it.
    EXPECT_TRUE(controller.getPlaylistInfo().isNull());

    flowWaits();
    // The five-star screen has already raised this count to 1.
    closes = 0;
    auto four = show<FourStarRewardInterstitial>("fourStarReward", "FourStarRewardInterstitial");
    loop->stepFrames(30);
    four->clickRedeem();
    loop->stepFrames(30);
    EXPECT_TRUE(logged("Interstitial Action fourStarReward"));
    tap(find(four->content(), "closeButton"));
    EXPECT_EQ(closes, 1);
}

TEST_F(PromotionInterstitialsTest, TheRewardsPlaylistCoverIsTheQuizsWholeAddressOrAPathBelowTheCovers)
{
    // Taken from the function under the covers' own rules, so the expectation holds for whatever
    // directory is configured. A bare file name is placed below this root, while a full address
    // passes through unchanged.
    const std::string root = PlaylistOfferInterstitial::coverArtRoot();
    EXPECT_EQ(StarRewardInterstitial::playlistImageAddress("cover8.png"), root + "/images/facebook/cover8.png");
    // As the quiz record names it.
    EXPECT_EQ(StarRewardInterstitial::playlistImageAddress("https://127.0.0.1:4711/images/facebook/cover8.png"),
        "https://127.0.0.1:4711/images/facebook/cover8.png");
}

TEST_F(PromotionInterstitialsTest, TheDurationLosesItsFirstCountOnly)
{
    struct Row {
        const char* in;
        const char* out;
    };
    // A number counts when white space follows it: in "7days 2 x" the 7 is attached to a word and
    // stays, and the 2 is removed. A tab, a no-break space and a narrow no-break space all
    // qualify, but an accented letter doesn't, so that text stays as it is.
    for (const Row& row :
        {Row {"1 week", "week"}, Row {"week", "week"}, Row {"7days 2 x", "7days x"}, Row {"12\tweeks", "weeks"},
            Row {"1\u00a0week", "week"}, Row {"1\u202fweek", "week"}, Row {"1\u00e9week", "1\u00e9week"}})
        EXPECT_EQ(StarRewardInterstitial::withoutLeadingCount(row.in), row.out) << row.in;
}

TEST_F(PromotionInterstitialsTest, TheCompanionButtonColourFollowsTheIdParity)
{
    struct Row {
        const char* id;
        const char* colour;
    };
    // The even id 42 gives yellow and the odd 43 green. An id that isn't a number also gives
    // green, so a colour is chosen for it too.
    for (const Row& row : {Row {"42", "yellow"}, Row {"43", "green"}, Row {"abc", "green"}}) {
        stage->removeChildren();
        game.user = std::make_shared<User>();
        game.user->setUserId(row.id);
        auto screen = show<NatterlyInterstitial1>("getNatterly", "NatterlyInterstitial1");
        EXPECT_EQ(screen->buttonColor(), row.colour) << row.id;
        EXPECT_EQ(find(screen->content(), "getNatterlyYellowButton")->visible(), std::string(row.colour) == "yellow");
        // The reported colour must match the button on show, or the figures for the two colours
        // would be mixed up.
        EXPECT_EQ(propertiesOf("Display Interstitial getNatterly").get("buttonColor").toString(), row.colour);
    }
}

TEST_F(PromotionInterstitialsTest, TheStandaloneCompanionScreenClosesBackAndTheFullPromotionDebounces)
{
    // No flow is waiting here, so closing returns to the previous screen and announces no end of
    // an interstitial.
    auto alone = show<NatterlyInterstitial1>("getNatterly", "NatterlyInterstitial1");
    tap(topCloseButton(alone));
    EXPECT_TRUE(called("showPreviousScreen"));
    EXPECT_EQ(closes, 0);

    stage->removeChildren();
    game.calls.clear();
    auto promo = show<NatterlyInterstitial2>("getNatterly2", "NatterlyInterstitial2");
    ASSERT_TRUE(promo);
    // The close button object already exists but isn't on the display list yet; the wheel holds
    // that place until the timeline has run.
    EXPECT_FALSE(promo->closeButton()->parent());
    EXPECT_TRUE(promo->loadingWheel()->parent());
    tap(find(promo->screen(), "actionButton"));
    loop->advance(500);
    // The second tap comes 500 ms after the first and must be ignored, leaving a single launch.
    tap(find(promo->screen(), "actionButton"));
    EXPECT_EQ(natterlyLaunches->entries().size(), 1u);
    // Enough frames for the wheel to be taken off and the close button to be put on.
    loop->stepFrames(80);
    EXPECT_TRUE(promo->closeButton()->parent());
    EXPECT_FALSE(promo->loadingWheel()->parent());
    loop->advance(1500);
    tap(promo->closeButton());
    // The calls were cleared before this promotion was shown, so the list holds what its own close
    // did: it goes to the main screen, unlike the first companion screen.
    EXPECT_EQ(game.calls, std::vector<std::string>({"showMainScreen"}));
}

TEST_F(PromotionInterstitialsTest, FreeCoinsValidatesTheHeldAddressAndSignInGrantsOnSuccessOnly)
{
    game.user = std::make_shared<User>();
    SessionController session;
    flowWaits();
    auto screen = show<FreeCoinsFreePlaylistInterstitial>("freeCoinsFreePlaylist", "FreeCoinsFreePlaylistInterstitial");
    // Validating pairs the address, marks the session's data as probably changed and ends the
    // screen, but it isn't reported as an interstitial action.
    screen->clickValidate();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(auth.emailPairings.size(), 1u);
    EXPECT_TRUE(session.backendProbablyUpdated);
    EXPECT_FALSE(logged("Interstitial Action freeCoinsFreePlaylist"));

    stage->removeChildren();
    flowWaits();
    auto signIn = show<FreeCoinsFreePlaylistInterstitial>("freeCoinsFreePlaylist", "FreeCoinsFreePlaylistInterstitial");
    signIn->clickFacebook();
    // A cancelled pairing must leave the one-time offer unspent and the button usable, as the
    // second attempt shows.
    auth.lastFacebookPairing->fail(rt::Value("cancelled"));
    EXPECT_FALSE(game.user->getHasReceivedOneTimeFacebookOffer());
    signIn->clickFacebook();
    // Success marks the offer as used, shows the loading screen and sends one request for the free
    // playlist.
    auth.lastFacebookPairing->complete(rt::Value::null());
    EXPECT_TRUE(game.user->getHasReceivedOneTimeFacebookOffer());
    EXPECT_TRUE(screens->loadingScreenShown());
    ASSERT_EQ(shop.freePlaylistRequests, 1);
    // The shop takes over once the playlist is given: the flow no longer waits, and nothing was announced.
    shop.freePlaylistAnswer(true);
    EXPECT_EQ(QuizController::userHasClosedInterstitial().numListeners(), 0u);
    // This is still the 1 from the validated screen above, since the count isn't reset in between.
    EXPECT_EQ(closes, 1);
}

TEST_F(PromotionInterstitialsTest, ARefusedFreePlaylistTellsThePlayerAndEndsTheScreenOnce)
{
    game.user = std::make_shared<User>();
    flowWaits();
    auto screen = show<FreeCoinsFreePlaylistInterstitial>("freeCoinsFreePlaylist", "FreeCoinsFreePlaylistInterstitial");
    screen->clickFacebook();
    // The pairing succeeds, but the screen can't end yet because the playlist request is still
    // open.
    auth.lastFacebookPairing->complete(rt::Value::null());
    ASSERT_EQ(shop.freePlaylistRequests, 1);
    EXPECT_EQ(closes, 0) << "the flow waits for the answer";
    shop.freePlaylistAnswer(false);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, TranslationManager::getText("SERVER_ERROR_POPUP_TITLE"));
    EXPECT_EQ(closes, 1);
    // The refusal has already handed the flow back, so a later tap on the close button must change
    // nothing.
    screen->clickClose();
    EXPECT_EQ(closes, 1) << "handed back once";
    EXPECT_TRUE(shop.calls.empty()) << "no shop opens";
}

TEST_F(PromotionInterstitialsTest, TheGuestSignUpLeadsIntoSignUpAndReleasesTheFlow)
{
    flowWaits();
    auto screen = show<SignUpDummyUserInterstitial>("signUpDummyUser", "SignUpDummyUserInterstitial");
    // The bubble and description are read after some frames, once the timeline has brought them
    // on.
    loop->stepFrames(20);
    EXPECT_EQ(
        text(screen->content(), "bubble.textfield"), TranslationManager::getText("SIGNUP_DUMMY_INTERSTITIAL_BUBBLE"));
    // The translated text carries a {newline} placeholder that has to be replaced before it is
    // shown.
    EXPECT_EQ(text(screen->content(), "descriptionTextfield").find("{newline}"), std::string::npos);
    screen->clickButton();
    EXPECT_TRUE(GameConstants::isTrial);
    EXPECT_TRUE(called("showSignupScreen"));
    EXPECT_TRUE(logged("Interstitial Action signUpDummyUser"));
    // The flow's listener is removed without being called: sign-up takes over, and announcing an
    // end here would let the waiting flow carry on at the same time.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(QuizController::userHasClosedInterstitial().numListeners(), 0u);
}

} // namespace
} // namespace brimble
