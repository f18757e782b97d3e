/*
 * Drives the profile page on a fake stage and checks what it shows and which calls it makes. The
 * fixture joins a hand-driven loop, a fake game and recording controllers. A test opens a page,
 * which leaves a pending details fetch in the controller, then completes or fails that fetch and
 * looks at the named clips, the recorded actions or the game calls. Time moves only when a test
 * advances the loop. The last tests cover the message banners, the full-size picture and the
 * orders in which opponents are listed.
 */
#include "ui/screens/profile/ProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/MusicCompatibilityButton.h"
#include "art/widgets/PowerUpCount.h"
#include "art/widgets/ReportButton.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/User.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"
#include "runtime/values/Random.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "testing/core/TextFittingTesting.h"
#include "ui/MobileUIUtils.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/profile/BigProfilePictureScreen.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfileSorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brimble {
namespace {

// Gives null when the parent is null, is no container, has no such child, or has one of another
// type. Calls can therefore be nested, and a missing step anywhere in the path comes out as null
// at the end.
template<typename T = rt::DisplayObject>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

// A missing field yields a marker text, so a comparison fails with a readable message instead of a
// null access.
std::string text(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto field = child<rt::TextField>(from, name);
    return field ? field->text() : "<none>";
}

// The profile controller with the calls of the page recorded and the details fetch in the test's hands.
class PageProfileController : public ProfileController {
public:
    FuturePtr<DetailsPtr> fetchProfileDetails(const ProfileId&) override
    {
        // Each call replaces the future, so a test that opens several pages always completes the
        // fetch of the latest one. An earlier future must be completed before the next page is
        // opened.
        fetch = TriggerFuture<DetailsPtr>::create();
        ++fetches;
        return fetch;
    }
    // Passes the details straight to the page under test. The link is weak: it keeps no page
    // alive, and details for a page that is gone are dropped.
    void displayProfileDetails(const DetailsPtr& details) override
    {
        if (auto page = screen.lock())
            page->update(details);
    }
    // Every call is noted as one string of verb and argument, so a single comparison of the vector
    // checks which calls came, with which id, in which order and how often.
    void showMusicCompatibility(const std::string& id) override { actions.push_back("compatibility " + id); }
    void showCurrentOpponents(const std::string& id) override { actions.push_back("opponents " + id); }
    void showLikes(const std::string& id) override { actions.push_back("likes " + id); }
    void showPlaylists(const std::string& id) override { actions.push_back("playlists " + id); }
    void showPopupWhenProfileHasNoLike(const std::shared_ptr<PvPStatus>&) override { actions.push_back("noLikes"); }
    void editProfile(const std::string& id) override { actions.push_back("edit " + id); }
    void showBigPicture(const std::string& fb, const std::string& brim) override
    {
        actions.push_back("picture " + fb + "/" + brim);
    }
    FuturePtr<rt::Value> reportProfile(const std::optional<std::string>& facebookId) override
    {
        // A dash stands for a missing id, which keeps it apart from an id that is present but
        // empty.
        actions.push_back("report " + facebookId.value_or("-"));
        report = TriggerFuture<rt::Value>::create();
        return report;
    }
    std::shared_ptr<TriggerFuture<DetailsPtr>> fetch;
    std::shared_ptr<TriggerFuture<rt::Value>> report;
    // Counts requests, so a test can prove that a page rebuilt from the history made no new one.
    int fetches {0};
    std::vector<std::string> actions;
    std::weak_ptr<ProfileScreen> screen;
};

// Counts the calls instead of noting them in actions; a test that covers playlists and
// achievements together adds up both.
class PageAchievementController : public AchievementController {
public:
    void showFriendAchievements(const rt::Value&) override { ++shown; }
    int shown {0};
};

std::shared_ptr<PvPStatus> pvpOf(const rt::Value& data)
{
    auto status = std::make_shared<PvPStatus>();
    status->initWithObject(data);
    return status;
}

// Builds opponents o0, o1 and so on in the given order. An empty entry leaves the fuid key out
// altogether, which is how a test gets an opponent without a social-network id.
rt::Value opponentsJson(const std::vector<std::string>& fuids)
{
    rt::Value list = rt::Value::newArray();
    int i = 0;
    for (const auto& fuid : fuids) {
        rt::Value o = rt::Value::object({{"id", "o" + std::to_string(i)}, {"name", "Player " + std::to_string(i)}});
        if (!fuid.empty())
            o.set("fuid", fuid);
        list.asArray()->push(o);
        ++i;
    }
    return list;
}

// The reply carries the songs in full under data and the ids of all likes under total. Here both
// have the same length, so the limit on covers is the only thing that can make the page show fewer
// than count.
rt::Value likesJson(int count)
{
    rt::Value data = rt::Value::newArray();
    rt::Value total = rt::Value::newArray();
    for (int i = 0; i < count; ++i) {
        std::string id = "like" + std::to_string(i);
        data.asArray()->push(rt::Value::object({{"id", id}, {"title", "Song " + std::to_string(i)}, {"artist", "A"}}));
        total.asArray()->push(id);
    }
    return rt::Value::object({{"data", data}, {"total", total}});
}

rt::Value achievementsJson(int completed, int total)
{
    rt::Value list = rt::Value::newArray();
    // The first entries are the completed ones: with 12 and 40, ids 0 to 11 are completed and 12
    // to 39 are not.
    for (int i = 0; i < total; ++i)
        list.asArray()->push(rt::Value::object({{"id", i}, {"completed", i < completed}}));
    return list;
}

// Common ground of the page tests: a stage of 640 by 960 at scale 1, a signed-in player with the
// id me, and other players such as p1. Global state is reset before and after each test, so the
// tests can run in any order.
class ProfileScreenTest : public ::testing::Test {
protected:
    ProfileScreenTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.screens = screens;
        game.userId = "me";
        // Songs are shared between details objects. Emptying the store here and in the destructor
        // keeps songs of one test out of the next.
        ProfileDetails::emptySharedSongs();
    }
    ~ProfileScreenTest() override
    {
        // The order matters: pages leave the stage first and let go of what they registered, then
        // the work still queued runs out, and only then is the global state reset under them.
        stage->removeChildren();
        loop->runUntilIdle();
        ProfileDetails::emptySharedSongs();
        rt::testing::resetAll();
    }

    static std::shared_ptr<ProfileDetails> details(rt::Value data)
    {
        // Defaults match the page that open() shows. The page ignores details with another id, so
        // a test that opens a different player has to set the id itself.
        if (!data.hasOwn("id"))
            data.set("id", "p1");
        if (!data.hasOwn("name"))
            data.set("name", "Pat");
        return std::make_shared<ProfileDetails>(data);
    }

    // Another player's page, opened without a pairing, on stage.
    std::shared_ptr<ProfileScreen> open(const std::string& id = "p1", const std::shared_ptr<PvPStatus>& pvp = nullptr)
    {
        auto screen = ProfileScreen::create(pvp);
        // The controller's link and the profile id are both set before the page goes on stage, so
        // the page is complete when it starts its work there. Opening a second page moves the link
        // to that one.
        profiles.screen = screen;
        screen->setProfileId(std::make_shared<ProfileId>(ProfileId::createFromId(id)));
        stage->addChild(screen);
        return screen;
    }

    // Finds an item of the activity part by its short name, the same clips the setup methods look
    // up by path.
    std::shared_ptr<rt::MovieClip> item(const std::shared_ptr<ProfileScreen>& screen, std::string_view name)
    {
        return child<rt::MovieClip>(child(screen->profileView(), "activity"), name);
    }

    // Press and click are sent separately, so a test can move the content between them, or leave
    // the press out. A click with no press before it counts as a tap.
    static void press(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN));
    }
    static void click(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }

    // Members are destroyed in reverse order, so the loop, declared first, outlives the stage, the
    // game and the controllers that may still use it.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    PageProfileController profiles;
    PageAchievementController achievements;
};

TEST_F(ProfileScreenTest, TimeSinceLastOnline)
{
    // Cut to whole seconds, so that the differences below are whole numbers of seconds too.
    const double now = std::trunc(rt::now() / 1000);
    struct Case {
        const char* name;
        double ago;
        const char* expected;
    } cases[] {
        {"90 s", 90, "1 minute"},
        {"91 s", 91, "2 minutes"},
        {"3539 s", 3539, "59 minutes"},
        {"3540 s", 3540, "1 hour"},
        {"5401 s", 5401, "2 hours"},
        {"82800 s", 82800, "1 day"},
        {"129600 s", 129600, "2 days"},
        {"604800 s", 604800, "more than a week"},
        {"10 s ahead", -10, "7 days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileScreen::getDisplayedTimeFromTimestamp(now - c.ago), c.expected);
    }
    // A last-online time that is no number shows the offline word alone.
    auto screen = open();
    ASSERT_TRUE(profiles.fetch);
    profiles.fetch->complete(details(
        rt::Value::object({{"onlineStatus", rt::Value::object({{"isOnline", false}, {"lastOnline", "soon"}})}})));
    EXPECT_EQ(text(screen->profileView(), "onlineDescription"), "Offline");
    auto status = child<rt::MovieClip>(screen->profileView(), "onlineStatus");
    ASSERT_TRUE(status);
    // The status clip must agree with the text: its frame label is offline as well.
    EXPECT_EQ(status->currentLabel(), "offline");
}

TEST_F(ProfileScreenTest, AnotherPlayersPageWaitsBehindTheLoadingScreenThenShowsTheSummary)
{
    auto screen = open();
    EXPECT_EQ(game.calls, std::vector<std::string>({"showLoadingScreen"}));
    EXPECT_FALSE(screen->profileView()->visible());
    // Twelve entries, out of order and one without an id. The numbers have a leading zero because
    // the order is one of text, in which f9 would come after f10.
    std::vector<std::string> fuids {"f09", "f11", "f02", "", "f10", "f01", "f12", "f05", "f03", "f08", "f04", "f06"};
    rt::Value data = rt::Value::object(
        {{"opponents", opponentsJson(fuids)}, {"likes", likesJson(9)}, {"achievements", achievementsJson(12, 40)},
            {"musicCompatibility", 75}, {"canBeChallenged", true}, {"description", "Hi"}});
    profiles.fetch->complete(details(data));
    EXPECT_EQ(game.calls.back(), "removeLoadingScreen");
    EXPECT_TRUE(screen->profileView()->visible());
    EXPECT_EQ(text(screen->profileView(), "userName"), "Pat");

    // The opponents, in place on the shared list, by social-network id as text; a missing one first.
    const auto& opponents = screen->profileDetails()->getOpponents();
    ASSERT_EQ(opponents.size(), 12u);
    EXPECT_FALSE(opponents[0]->getFacebookId());
    // Starts at 1 because the first opponent has no id to read, and stops one short of the end
    // because each step looks at its successor.
    for (std::size_t i = 1; i + 1 < opponents.size(); ++i)
        EXPECT_LT(*opponents[i]->getFacebookId(), *opponents[i + 1]->getFacebookId());
    auto opponentsItem = item(screen, "opponents");
    int photos = 0;
    // Looks for all twelve names, not just the seven expected, so that a photo too many would be
    // counted as well.
    for (int i = 0; i < 12; ++i)
        photos += child(opponentsItem, "opponentPhoto" + std::to_string(i)) != nullptr;
    EXPECT_EQ(photos, 7);
    auto photo = child<rt::MovieClip>(opponentsItem, "opponentPhoto6");
    ASSERT_TRUE(photo);
    // The seventh and last photo: 18 + 83 * 6 = 516.
    EXPECT_DOUBLE_EQ(photo->x(), 18 + 83 * 6);
    EXPECT_DOUBLE_EQ(photo->y(), 66);
    EXPECT_EQ(photo->currentFrame(), 8);
    // The amount is the length of the whole list, not the number of photos drawn.
    EXPECT_EQ(text(opponentsItem, "amount"), "12");

    auto likes = item(screen, "likes");
    int covers = 0;
    for (int i = 0; i < 9; ++i)
        covers += child(likes, "likedCover" + std::to_string(i)) != nullptr;
    // Nine liked songs, five covers: the row stops at its limit while the amount below still says
    // 9.
    EXPECT_EQ(covers, 5);
    EXPECT_EQ(text(likes, "amount"), "9");
    EXPECT_EQ(text(item(screen, "achievements"), "amount"), "12/40");
    EXPECT_TRUE(item(screen, "musicCompatibility")->visible());
    EXPECT_FALSE(screen->noLikesButton());
    EXPECT_TRUE(screen->acceptanceTextfield());
}

TEST_F(ProfileScreenTest, NoLikedSongsGivesTheButtonWithZeroAndLiftsTheItemsBelow)
{
    // A page with likes comes first and supplies the normal positions, so the check needs only the
    // distance of 85 and not the layout of the artwork.
    auto withLikes = open();
    profiles.fetch->complete(details(rt::Value::object({{"likes", likesJson(2)}})));
    double playlistsWithLikes = item(withLikes, "playlists")->y();
    double highScoreWithLikes = item(withLikes, "highScore")->y();
    // The first page has to go before the next one opens, as both would otherwise share the stage.
    stage->removeChildren();

    auto without = open();
    profiles.fetch->complete(details(rt::Value::object({{"id", "p1"}})));
    ASSERT_TRUE(without->noLikesButton());
    EXPECT_EQ(text(without->noLikesButton(), "amount"), "0");
    EXPECT_FALSE(item(without, "likes")->visible());
    EXPECT_DOUBLE_EQ(item(without, "playlists")->y(), playlistsWithLikes - 85);
    EXPECT_DOUBLE_EQ(item(without, "highScore")->y(), highScoreWithLikes - 85);
    // No press is sent here, so the click passes the tap test, and the popup is asked for without
    // a sub-page being opened.
    click(without->noLikesButton());
    EXPECT_EQ(profiles.actions, std::vector<std::string>({"noLikes"}));
}

// On the own page the edit button is there from the start but half transparent and deaf to the
// mouse. Only when the details arrive does it become opaque and lead to the edit call with the
// player's own id.
TEST_F(ProfileScreenTest, OwnProfileSharesHasNoCompatibilityAndEditsOnceDetailsArrive)
{
    game.user = std::make_shared<User>();
    game.user->setUserId("me");
    auto screen = ProfileScreen::create();
    profiles.screen = screen;
    auto id = std::make_shared<ProfileId>(ProfileId::createFromId("me"));
    screen->setProfileId(id);
    stage->addChild(screen);
    ASSERT_TRUE(screen->isOwnProfile());
    EXPECT_TRUE(game.calls.empty()); // no loading screen: the own page draws at once
    ASSERT_TRUE(screen->editButton());
    EXPECT_DOUBLE_EQ(screen->editButton()->alpha(), 0.5);
    EXPECT_FALSE(screen->editButton()->mouseEnabled());
    auto share = child(screen->profileView(), "shareInteraction");
    EXPECT_TRUE(share->visible());
    EXPECT_DOUBLE_EQ(share->y(), 200);
    profiles.fetch->complete(details(rt::Value::object({{"id", "me"}, {"likes", likesJson(1)}})));
    // The item is hidden only by the summary setup, so it can be checked no earlier than after the
    // fetch.
    EXPECT_FALSE(item(screen, "musicCompatibility")->visible());
    EXPECT_DOUBLE_EQ(screen->editButton()->alpha(), 1);
    click(screen->editButton());
    EXPECT_EQ(profiles.actions, std::vector<std::string>({"edit me"}));
}

// Both pages, the player's own and another player's, cut a long name to the box under the picture.
TEST_F(ProfileScreenTest, ALongNameIsCutWithAnEllipsisOnBothPages)
{
    const std::string name = "Maximiliana Bartholomew-Jonesz"; // 30 characters
    game.user = std::make_shared<User>();
    game.user->setUserId("me");
    // The long name is set on the game as well as in the details, so the check holds whichever of
    // the two a page takes its name from.
    game.userName = name;
    struct Case {
        const char* name;
        const char* id;
    } cases[] {{"own page", "me"}, {"another player's page", "p1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(c.id);
        ASSERT_TRUE(profiles.fetch);
        profiles.fetch->complete(details(rt::Value::object({{"id", c.id}, {"name", name}})));
        // Makes sure that the two cases really cover the two kinds of page, since the difference
        // lies only in the id.
        EXPECT_EQ(screen->isOwnProfile(), std::string(c.id) == "me");
        EXPECT_TRUE(testing::cutWithEllipsisInItsBox(*child<rt::TextField>(screen->profileView(), "userName")));
        // Removes just this page, so the next round starts with an empty stage.
        stage->removeChild(screen);
    }
}

// Walks through the states that decide which block stands under the description, and where:
// challenge, not available, game over, own profile and free challenge. Each page is taken off the
// stage before the next is opened.
TEST_F(ProfileScreenTest, ReachabilityBlockPositions)
{
    // A short description still starts the block at 200.
    auto challengeable = open();
    profiles.fetch->complete(details(rt::Value::object({{"canBeChallenged", true}, {"description", "x"}})));
    EXPECT_DOUBLE_EQ(child(challengeable->profileView(), "challengeInteraction")->y(), 200);
    EXPECT_TRUE(child(challengeable->profileView(), "challengeInteraction")->visible());
    // Without a controller that knows the pair, the power-up cost shows.
    EXPECT_TRUE(child(child(challengeable->profileView(), "challengeInteraction"), "numberItemOwned")->visible());
    stage->removeChildren();

    auto unavailable = open();
    profiles.fetch->complete(details(rt::Value::object({{"canBeChallenged", false}})));
    EXPECT_FALSE(child(unavailable->profileView(), "challengeInteraction")->visible());
    // With no challenge possible a plate takes the place of the challenge block at the same
    // height, and no acceptance text is made.
    ASSERT_TRUE(unavailable->turnToPlay());
    EXPECT_DOUBLE_EQ(unavailable->turnToPlay()->y(), 200);
    EXPECT_FALSE(unavailable->acceptanceTextfield());
    stage->removeChildren();

    // A pairing whose challenge was deleted: the game-over plate, then chat and stats.
    auto pvp = pvpOf(rt::Value::object({{"aId", "me"}, {"bId", "p1"}, {"opponentName", "Pat"}, {"deleterId", "p1"},
        {"quiz", rt::Value::object({{"createdBy", "me"}, {"currentState", "finished"}})}}));
    // Checks the precondition first: the deleterId is what marks the pairing as deleted, and
    // without it the page would show another state.
    ASSERT_TRUE(pvp->hasBeenDeleted());
    auto over = open("p1", pvp);
    ASSERT_TRUE(over->turnToPlay());
    EXPECT_DOUBLE_EQ(over->turnToPlay()->y(), 200);
    auto chatStats = child(over->profileView(), "chatStatsInteraction");
    EXPECT_TRUE(chatStats->visible());
    // The chat and stats block hangs below the plate: 200, plus the height of the plate, plus a
    // gap of 30. A plate 100 high would put it at 330.
    EXPECT_DOUBLE_EQ(chatStats->y(), 200 + over->turnToPlay()->height() + 30);
    EXPECT_FALSE(child(over->profileView(), "challengeInteraction")->visible());
    // The name is there although no details have been delivered to this page; it comes from the
    // opponentName of the pairing.
    EXPECT_EQ(text(over->profileView(), "userName"), "Pat");
    stage->removeChildren();

    // The own profile with a short description: the share block at 200 too.
    game.user = std::make_shared<User>();
    game.user->setUserId("me");
    auto own = open("me");
    ASSERT_TRUE(own->isOwnProfile());
    profiles.fetch->complete(details(rt::Value::object({{"id", "me"}, {"description", "x"}})));
    EXPECT_DOUBLE_EQ(child(own->profileView(), "shareInteraction")->y(), 200);
    stage->removeChildren();

    // A VIP challenges for free: the power-up cost on the button is hidden.
    game.vip = true;
    // Made only at this point, because the first check in this test relies on there being no such
    // controller. It lives to the end of the test, so the page opened next can use it.
    PvPController challenges;
    auto free = open();
    profiles.fetch->complete(details(rt::Value::object({{"canBeChallenged", true}, {"description", "x"}})));
    auto challenge = child(free->profileView(), "challengeInteraction");
    EXPECT_DOUBLE_EQ(challenge->y(), 200);
    EXPECT_FALSE(child(challenge, "numberItemOwned")->visible());
    EXPECT_FALSE(child(challenge, "itemNote")->visible());
}

TEST_F(ProfileScreenTest, TheCompatibilityItemItselfTakesTheHighRangeFromSeventy)
{
    // The two values on either side of the limit: 70 is already high, 69 is not.
    for (auto [compatibility, high] : {std::pair {70, true}, {69, false}}) {
        SCOPED_TRACE(compatibility);
        auto screen = open();
        profiles.fetch->complete(details(rt::Value::object({{"musicCompatibility", compatibility}})));
        // The cast is part of the test. The setup sets the high range only if the item itself has
        // this type, so a symbol registered with another class would lose it silently.
        auto button = std::dynamic_pointer_cast<MusicCompatibilityButton>(item(screen, "musicCompatibility"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isHighRange(), high);
        EXPECT_EQ(text(child(button, "compatibility"), "amount"), std::to_string(compatibility));
        stage->removeChildren();
    }
}

TEST_F(ProfileScreenTest, TapsActWithinTenPixelsAndTheUnrecordedItemsAlways)
{
    auto screen = open();
    profiles.fetch->complete(details(rt::Value::object({{"likes", likesJson(3)}})));
    auto likes = item(screen, "likes");
    // The clip that holds the page view is what moves when the page scrolls. The test shifts it by
    // hand between press and click, in place of a real drag.
    auto content = std::dynamic_pointer_cast<rt::DisplayObject>(screen->profileView()->parent());
    ASSERT_TRUE(content);
    const double start = content->y();
    struct Case {
        const char* name;
        double moved;
        bool acts;
    } cases[] {{"10 px", 10, true}, {"11 px", 11, false}, {"10.9 px", 10.9, true}, {"11 px up", -11, false}};
    // The distance counts in both directions, and the limit lies between 10.9 and 11, so a
    // fraction above 10 still passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profiles.actions.clear();
        // Back to the start before the press, since the press records where the content stands and
        // the distance is measured from there.
        content->setY(start);
        press(likes);
        content->setY(start + c.moved);
        click(likes);
        EXPECT_EQ(profiles.actions.size(), c.acts ? 1u : 0u);
    }
    // These two items do not report their mouse down, so a shift of 50 between press and click
    // goes unnoticed and the tap still acts.
    for (const char* name : {"playlists", "achievements"}) {
        SCOPED_TRACE(name);
        profiles.actions.clear();
        int before = achievements.shown;
        content->setY(start);
        press(item(screen, name));
        content->setY(start + 50);
        click(item(screen, name));
        // Playlists are noted in actions and achievements in shown. The sum of both must be one,
        // so the same line serves either item.
        EXPECT_EQ(profiles.actions.size() + static_cast<std::size_t>(achievements.shown - before), 1u);
    }
    // Two taps on the high score return to the all-time score.
    content->setY(start);
    click(item(screen, "highScore"));
    // The page starts in the all-time mode hgat; the first tap leads to the weekly mode hgw and
    // the second back.
    EXPECT_EQ(screen->highScoreMode(), "hgw");
    click(item(screen, "highScore"));
    EXPECT_EQ(screen->highScoreMode(), "hgat");
}

TEST_F(ProfileScreenTest, UpdateIgnoresNullAndAnotherPlayersDetails)
{
    auto screen = open("p1");
    screen->update(nullptr);
    // With null nothing may be stored; the page still waits for its first details.
    EXPECT_FALSE(screen->profileDetails());
    auto first = details(rt::Value::object({{"id", "p1"}, {"name", "Pat"}}));
    screen->update(first);
    screen->update(details(rt::Value::object({{"id", "p2"}, {"name", "Other"}})));
    // Compares the pointer: the page keeps the very object it was given first, and details of p2
    // replace neither it nor the name on display.
    EXPECT_EQ(screen->profileDetails(), first);
    EXPECT_EQ(text(screen->profileView(), "userName"), "Pat");

    // With a pairing, details of anyone but its opponent are ignored even before the first.
    stage->removeChildren();
    auto pvp = pvpOf(rt::Value::object({{"aId", "me"}, {"bId", "p1"}, {"opponentName", "Pat"}}));
    auto paired = open("p1", pvp);
    // The pairing already names p1 as the opponent, so the page can turn p9 away without having
    // any details to compare with.
    paired->update(details(rt::Value::object({{"id", "p9"}})));
    EXPECT_FALSE(paired->profileDetails());
}

TEST_F(ProfileScreenTest, TwoTooltipsLeaveOneGoneAMomentAfterTheSecond)
{
    auto screen = open();
    screen->showSendMessageSuccess();
    auto first = screen->messageTooltip();
    // Long enough for the first message to be well under way, but not yet gone, when the second
    // one replaces it.
    loop.advance(600);
    screen->showSendMessageError();
    auto second = screen->messageTooltip();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // Taken off as soon as the second appears, so two messages never lie on top of each other.
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(second->parent().get(), screen.get());
    EXPECT_DOUBLE_EQ(second->y(), 500);
    // By now 1550 have passed since the first message and 950 since the second. A message goes
    // between 950 and 1050 after it appears, so a timer left over from the first would have
    // removed the second some 350 to 450 into its stay.
    loop.advance(950);
    EXPECT_TRUE(screen->messageTooltip());
    loop.advance(100);
    EXPECT_FALSE(screen->messageTooltip());
    EXPECT_FALSE(second->parent());
}

// Whatever the failure, the loading screen must go, or the player would be stuck behind it. A
// reply that cannot be parsed brings up one popup, while IO_ERROR adds none from the page.
TEST_F(ProfileScreenTest, AFailedFetchTakesTheLoadingScreenAwayAndShowsTheServerErrorForAnErrorReply)
{
    struct Case {
        const char* error;
        std::size_t popups;
    } cases[] {{"Couldn't parse JSON data.", 1}, {"IO_ERROR", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The game is shared by both rounds, so its records are cleared to let the exact
        // comparison of the calls hold for each.
        game.calls.clear();
        game.popups.clear();
        auto screen = open();
        profiles.fetch->fail(rt::Value(c.error));
        EXPECT_EQ(game.calls, std::vector<std::string>({"showLoadingScreen", "removeLoadingScreen"}));
        EXPECT_EQ(game.popups.size(), c.popups);
        stage->removeChildren();
    }
    // With a pairing, the wheel stops.
    auto pvp = pvpOf(rt::Value::object({{"aId", "me"}, {"bId", "p1"}, {"opponentName", "Pat"}}));
    auto paired = open("p1", pvp);
    // A paired page shows a wheel while it waits, so a failure has to hide that wheel.
    ASSERT_TRUE(paired->loadingWheel());
    EXPECT_TRUE(paired->loadingWheel()->visible());
    profiles.fetch->fail(rt::Value("IO_ERROR"));
    EXPECT_FALSE(paired->loadingWheel()->visible());
}

// Follows the path of the history: getData gives the record, getClass makes a new page of the same
// type, and renderWithData fills it before it goes on stage.
TEST_F(ProfileScreenTest, TheHistoryRebuildsThePageFromItsRecordWithoutARequest)
{
    auto screen = open();
    auto held = details(rt::Value::object({{"likes", likesJson(1)}}));
    profiles.fetch->complete(held);
    rt::Value record = screen->getData();
    EXPECT_EQ(&screen->getClass(), &screen->classInfo());
    stage->removeChildren();
    // Leaving the stage ends the timing of the page view, so the stop event must be the last one
    // recorded.
    EXPECT_EQ(game.timedEvents.back(), "stop:Show Profile Screen");

    auto rebuilt = std::dynamic_pointer_cast<ProfileScreen>(screen->getClass().create());
    ASSERT_TRUE(rebuilt);
    rebuilt->renderWithData(record);
    profiles.screen = rebuilt;
    game.calls.clear();
    stage->addChild(rebuilt);
    // Still the one request of the first page. The cleared game calls show in the same way that no
    // loading screen came up.
    EXPECT_EQ(profiles.fetches, 1);
    EXPECT_TRUE(game.calls.empty());
    // The same object and not a copy: the record carries the details themselves.
    EXPECT_EQ(rebuilt->profileDetails(), held);
    EXPECT_TRUE(rebuilt->profileView()->visible());
    EXPECT_EQ(rebuilt->highScoreMode(), "hgat");
}

// The same page left for another and shown again from the history: what it registered with the
// header and the device for its first stay is let go as it leaves and comes back with it.
TEST_F(ProfileScreenTest, AReturnFromTheHistoryFollowsThePowerUpsAndTakesTheBackKeyAgain)
{
    auto screen = open();
    profiles.fetch->complete(details(rt::Value::object({{"canBeChallenged", true}})));
    // The label of the power-up cost is a counter that listens for changes of the amount; the test
    // holds on to it across all stays.
    auto count = std::dynamic_pointer_cast<PowerUpCount>(
        child(child(screen->profileView(), "challengeInteraction"), "numberItemOwned"));
    ASSERT_TRUE(count);
    // Counts from the full record each time, so the checks below compare before and after instead
    // of clearing the record.
    auto backs = [this] { return std::count(screens->calls.begin(), screens->calls.end(), "showPreviousScreen"); };
    // One return would not show a registration that piles up; over three stays a doubled or lost
    // one changes the count or the number of back calls.
    for (int stay = 1; stay <= 3; ++stay) {
        SCOPED_TRACE("stay " + std::to_string(stay));
        EXPECT_EQ(PowerUpUIManager::getCount(), 1) << "one count enrolled, however many stays";
        PowerUpUIManager::setPowerupAmount(10 + stay);
        EXPECT_EQ(count->textfield->text(), std::to_string(10 + stay));
        const auto before = backs();
        stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
        EXPECT_EQ(backs(), before + 1) << "the back key leaves the page";

        stage->removeChild(screen);
        EXPECT_EQ(PowerUpUIManager::getCount(), 0);
        // A value unlike the one set on stage, so an update that got through would show: in the
        // second stay the label must keep 12 and not turn to 52.
        PowerUpUIManager::setPowerupAmount(50 + stay);
        EXPECT_EQ(count->textfield->text(), std::to_string(10 + stay)) << "off the stage the count hears nothing";
        stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
        EXPECT_EQ(backs(), before + 1) << "off the stage the back key is not the page's";
        // Back on stage for the next round; the checks at the top of the loop then judge the
        // return.
        stage->addChild(screen);
    }
}

// The identity and the summary let their taps go as the page leaves and hear them again on its
// return: one action a tap in every stay, none off the stage.
TEST_F(ProfileScreenTest, EachTapActsOnceInEveryStayAndNotOffTheStage)
{
    auto screen = open();
    profiles.fetch->complete(details(rt::Value::object({{"fuid", "fb-pat"}, {"likes", likesJson(2)}})));
    // The order is that of the taps in tapAll. The picture entry ends with a slash because these
    // details carry a social-network id and no second id.
    const std::vector<std::string> expected {"picture fb-pat/", "likes p1", "opponents p1", "playlists p1"};
    auto tapAll = [&] {
        profiles.actions.clear();
        click(child(screen->profileView(), "picture"));
        for (const char* name : {"likes", "opponents", "playlists"})
            click(item(screen, name));
    };
    for (int stay = 1; stay <= 3; ++stay) {
        SCOPED_TRACE("stay " + std::to_string(stay));
        tapAll();
        // The comparison covers the whole list, so a listener registered twice shows as a repeated
        // entry and a lost one as a gap.
        EXPECT_EQ(profiles.actions, expected);
        stage->removeChild(screen);
        tapAll();
        EXPECT_TRUE(profiles.actions.empty());
        stage->addChild(screen);
    }
}

TEST(SendingMessageTootlip, BannersKeepTheirSizeAndKeys)
{
    // Runs without the page fixture, so it brings its own loop and translations, and resets the
    // translations at the end to leave nothing behind for other tests.
    rt::testing::ManualLoop loop;
    TranslationManager::init();
    for (auto banner :
        {SendingMessageTootlipUtil::createSendingMessage(), SendingMessageTootlipUtil::createSuccessMessage(),
            SendingMessageTootlipUtil::createErrorMessage("USER_REPORTED_LABEL")}) {
        // The text field is the second child, which the lookup by index below depends on.
        ASSERT_EQ(banner->numChildren(), 2);
        EXPECT_NEAR(banner->width(), 608, 1);
        auto field = std::dynamic_pointer_cast<rt::TextField>(banner->getChildAt(1));
        ASSERT_TRUE(field);
        EXPECT_DOUBLE_EQ(field->width(), 585);
    }
    auto error = SendingMessageTootlipUtil::createErrorMessage("USER_REPORTED_LABEL");
    // The error banner shows the translation of the key it is given, not a fixed text.
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(error->getChildAt(1))->text(), "Player reported");
    TranslationManager::resetForTesting();
}

// --- The full-size picture ---

class BigPictureTest : public ProfileScreenTest { };

TEST_F(BigPictureTest, OwnPictureHasNoReportButtonAndAReportThatFailsIsReadyAgain)
{
    game.userFacebookId = "fb-me";
    // Without a platform user the own picture cannot be told, so both ids never match.
    auto one = BigProfilePictureScreen::create("fb-me", "brim-other");
    stage->addChild(one);
    auto button = one->reportButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->textfield->text(), "Report this player");
    click(button);
    EXPECT_EQ(profiles.actions, std::vector<std::string>({"report fb-me"}));
    // Locked as soon as it is tapped, so the same report cannot be sent twice while the answer is
    // pending.
    EXPECT_FALSE(button->mouseEnabled());
    EXPECT_EQ(button->currentLabel(), "feedback");
    EXPECT_EQ(button->textfield->text(), "Report this player"); // nothing said until the server answers
    profiles.report->fail(rt::Value("GENERIC_ERROR"));
    // A failure undoes the lock and the feedback frame, so the player can try again, and a toast
    // tells about it.
    EXPECT_TRUE(button->mouseEnabled());
    EXPECT_EQ(button->currentLabel(), "normal");
    EXPECT_FALSE(button->checkMark->visible());
    EXPECT_NE(std::find(screens->calls.begin(), screens->calls.end(), "toast"), screens->calls.end());

    // The second tap makes the controller create a new future, so the completion below belongs to
    // this report and not to the one that failed.
    click(button);
    profiles.report->complete(rt::Value::object({}));
    EXPECT_EQ(button->textfield->text(), "Player reported");
    EXPECT_TRUE(button->checkMark->visible());
    // The check mark must stand left of the middle of the text field.
    EXPECT_LT(button->checkMark->x(), button->textfield->x() + button->textfield->width() / 2);
    // After a report that went through the button stays locked, unlike after a failure.
    EXPECT_FALSE(button->mouseEnabled());
}

// --- Orders ---

TEST(ProfileSortingTest, OpponentTabsAndTheirTies)
{
    auto make = [](const char* id, const char* name, int lastConnection) {
        return std::make_shared<OpponentDetails>(
            rt::Value::object({{"id", id}, {"name", name}, {"lastConnection", lastConnection}}));
    };
    // The reply leaves out missing and both twins, gives junk values of the wrong type, and has
    // two values above 100, so each order also has to place opponents without usable data.
    const rt::Value reply
        = rt::Value::object({{"bob", rt::Value::object({{"online", true}, {"musicCompatibility", 97.5}})},
            {"alice", rt::Value::object({{"online", true}, {"musicCompatibility", 97}})},
            {"old", rt::Value::object({{"online", true}, {"musicCompatibility", 120}})},
            {"new", rt::Value::object({{"online", true}, {"musicCompatibility", 110}})},
            {"junk", rt::Value::object({{"online", "yes"}, {"musicCompatibility", "high"}})}});
    const auto map = OpponentActivity::mapFromValue(reply, "Opponents");
    auto names = [](const ProfileSorting::Opponents& list) {
        std::string out;
        for (const auto& o : list)
            out += (out.empty() ? "" : ",") + o->getName().value_or("");
        return out;
    };
    ProfileSorting::Opponents list {make("alice", "alice", 100), make("bob", "Bob", 100), make("missing", "Zed", 300),
        make("old", "Old", 100), make("new", "New", 200), make("junk", "Junk", 50), make("twin1", "Twin", 10),
        make("twin2", "Twin", 10)};
    ProfileSorting::sortByOnlineActivity(list, map);
    // Online players come first, then the latest connection. Bob, Old and alice tie at 100 and go
    // by name, with capitals before small letters. Zed has the latest connection of all, 300, but
    // is not in the reply and so leads only the offline group; junk, whose online value is no
    // boolean, is in that group too.
    EXPECT_EQ(names(list), "New,Bob,Old,alice,Zed,Junk,Twin,Twin");
    EXPECT_EQ(list[6]->getId(), std::optional<std::string>("twin1")); // equal keys keep list order
    ProfileSorting::sortByMusicCompatibility(list, map);
    // Highest value first: 120, 110, 97.5, 97. A cap at 100 would tie Old and New, and the names
    // would then put New first. Those without a number follow by name.
    EXPECT_EQ(names(list), "Old,New,Bob,alice,Junk,Twin,Twin,Zed");
    ProfileSorting::sortByName(list);
    // Here case does not count, so alice comes before Bob, unlike among the ties in the online
    // order.
    EXPECT_EQ(names(list), "alice,Bob,Junk,New,Old,Twin,Twin,Zed");
    // With an empty map nobody is online, and the connection time alone puts Zed with 300 in
    // front.
    ProfileSorting::sortByOnlineActivity(list, {});
    EXPECT_EQ(names(list).substr(0, 3), "Zed");
}

// Checks the rules that standard sorting needs from a comparison: nothing comes before itself, two
// items never each come before the other, and the order carries over from pair to pair. A
// comparison that breaks them makes the result of a standard sort undefined.
TEST(ProfileSortingTest, TheLessIsAStrictOrderOnRandomLists)
{
    // A fixed seed gives the same list on every run, so a failure can be repeated.
    rt::seedRandom(7);
    ProfileSorting::Opponents list;
    rt::Value reply = rt::Value::newObject();
    for (int i = 0; i < 40; ++i) {
        std::string id = "o" + std::to_string(i);
        int pick = static_cast<int>(rt::random() * 4);
        list.push_back(std::make_shared<OpponentDetails>(rt::Value::object(
            {{"id", id}, {"name", std::string(1, static_cast<char>('a' + pick)) + (pick % 2 ? "X" : "x")},
                {"lastConnection", static_cast<int>(rt::random() * 3)}})));
        // About three in ten opponents stay out of the reply, so pairs with and without activity
        // data are compared as well.
        if (rt::random() < 0.7)
            reply.set(
                id, rt::Value::object({{"online", rt::random() < 0.5}, {"musicCompatibility", rt::random() * 3}}));
    }
    const auto map = OpponentActivity::mapFromValue(reply, "Opponents");
    for (auto less : {&ProfileSorting::onlineLess, &ProfileSorting::compatibilityLess}) {
        for (const auto& a : list) {
            EXPECT_FALSE(less(*a, *a, map));
            for (const auto& b : list) {
                if (less(*a, *b, map)) {
                    EXPECT_FALSE(less(*b, *a, map));
                }
                // Goes through all triples, 40 * 40 * 40 = 64000 for each comparison, which is why
                // the list is kept short.
                for (const auto& c : list) {
                    if (less(*a, *b, map) && less(*b, *c, map)) {
                        EXPECT_TRUE(less(*a, *c, map));
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace brimble
