// Screens that are drawn again, shown again or handed their data again keep one handler per
// button: one tap after a redraw or a return does one thing, and a second push of the same
// details draws one set of pictures.
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/core/Store.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SettingsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "platform/native/Facebook.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/MemoryStorage.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingShopController.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/screens/AccountSettingsScreen.h"
#include "ui/screens/AdvancedSettingsScreen.h"
#include "ui/screens/LegalTermsScreen.h"
#include "ui/screens/SelectLocaleScreen.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/screens/home/PvpListScreen.h"
#include "ui/screens/profile/ProfileScreen.h"
#include "ui/screens/setup/IOSConnectScreen.h"
#include "ui/screens/setup/NewChallengeDetailsScreen.h"
#include "ui/screens/shop/SelectPlaylistRegionScreen.h"
#include "ui/screens/songdetails/SongDetailScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// The rows of the table reach the fixture through a reference: its parts are public.
class ScreenListenersTest : public ::testing::Test {
public:
    ScreenListenersTest()
    {
        // Static state left by an earlier test goes first, before the lines below set up the
        // stage, the texts and the platform library anew.
        rt::testing::resetAll();
        Logger::setConsole([](const std::string&) {});
        // The widget classes must be known to the symbol library before a screen creates art from
        // it, or buttons in that art would not get their widget behaviour.
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        brim::testing::configureOffline(loop.loop());
        // The game's id, the user's id and the session's user all name the same player, "me", so
        // screens reading any of the three agree on who is signed in.
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.screens = screens;
        game.sessionProxy = session;
        game.storage = storage;
        game.carousel = std::make_shared<CarouselController>(CarouselDefinitions::getPool());
        session->setUser(game.user);
    }
    // Takes the screens down while the loop, the game and the controllers still exist. Members are
    // destroyed after this body, so whatever a leaving screen calls or queues still finds them
    // alive.
    ~ScreenListenersTest() override
    {
        // Index 0 is removed until nothing is left, because each removal moves the remaining
        // children down by one.
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
        if (home)
            home->clearEventListeners();
        home.reset();
        // Runs what the departing screens queued before the platform library is settled and reset
        // on the same loop.
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }

    // Dispatches the click straight to the target, so neither its position nor what covers it
    // matters. ASSERT_TRUE leaves just this helper: a missing target is recorded as a failure and
    // the caller goes on.
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Counts exact matches among the calls the screen manager recorded. Calls made on the game
    // itself, such as "showMainScreen", are counted by gameCallsOf() instead.
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }
    int gameCallsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(game.calls.begin(), game.calls.end(), name));
    }
    // The screen shown, left for a screen opened over it, shown again, and the back key pressed.
    void backAfterAReturn(const std::shared_ptr<rt::DisplayObject>& screen)
    {
        // Two arrivals with one departure between them. A screen that took the back key on each
        // arrival without giving it up on leaving would answer the single key press twice, and the
        // row would count 2 instead of 1.
        stage->addChild(screen);
        stage->removeChild(screen);
        stage->addChild(screen);
        stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    }
    void showHome()
    {
        // Kept in the fixture rather than in the row, so that the destructor can clear its
        // listeners and release it before the loop is drained.
        home = PvpListScreen::create();
        stage->addChild(home);
        home->refreshPvpList({});
        loop.stepFrames(1);
    }
    // Looks at direct children alone. Each comparison adds 0 or 1, so names such as
    // "opponentPhoto" with any ending count once each.
    static int childrenNamed(const std::shared_ptr<rt::DisplayObjectContainer>& item, const std::string& prefix)
    {
        int n = 0;
        for (int i = 0; i < item->numChildren(); ++i)
            n += item->getChildAt(i)->name().starts_with(prefix);
        return n;
    }

    // Declared first and therefore destroyed last: the members below may still refer to the loop
    // while they go.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    testing::FakeGame game;
    // The recorders are made by their initialisers, before the constructor body runs, so the body
    // can hand them to the game.
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    std::shared_ptr<testing::MemoryStorage> storage {std::make_shared<testing::MemoryStorage>()};
    // The shop and the three controllers live as long as the fixture, so every row finds them in
    // place.
    testing::RecordingShopController shop;
    PvPController pvp;
    QuizController quiz;
    SettingsController settings;
    std::shared_ptr<PvpListScreen> home;
};

TEST_F(ScreenListenersTest, OneTapAfterARedrawOrAReturnDoesOneThing)
{
    // One scenario. The function gets the fixture and returns a count, which lets rows that look
    // at the shop, the screen manager, the game or the drawn children share one comparison.
    struct Row {
        const char* name;
        // Shows the screen, draws it again or brings it back, taps once; returns what the tap did.
        std::function<int(ScreenListenersTest&)> run;
        int expected;
    };
    const std::vector<Row> rows {
        {"home: the shop button after two stage resizes",
            [](ScreenListenersTest& t) {
                // Each resize makes the home screen lay itself out again. A handler added per
                // layout would give three shop calls for the one tap.
                t.showHome();
                for (int i = 0; i < 2; ++i)
                    t.stage->dispatchEvent(std::make_shared<rt::Event>(rt::Event::RESIZE));
                tap(t.home->storeButton());
                // The size counts shop calls of whatever name, so an unexpected extra call fails
                // the row as well.
                return static_cast<int>(t.shop.calls.size());
            },
            1},
        {"home: the VIP notice's shop button after three refreshes",
            [](ScreenListenersTest& t) {
                t.showHome();
                for (int i = 0; i < 3; ++i)
                    t.home->refreshPvpList({});
                // The button is looked up after the last refresh, so the tap reaches the one now
                // shown even if a refresh replaced it.
                tap(t.home->vipExpirationWarning()->getChildByName("shopButton"));
                return static_cast<int>(t.shop.calls.size());
            },
            1},
        {"received challenge: a tap on the intro shown twice",
            [](ScreenListenersTest& t) {
                // The opponent's details go into the cache under "c9" before the intro is created
                // with that same id.
                t.pvp.opponentsDetailsCache.push_back(
                    std::make_shared<OpponentDetails>(rt::Value::object({{"id", "c9"}, {"name", "Nine"}})));
                auto intro
                    = NewChallengeDetailsScreen::create(rt::Value::array({"c9"}), rt::Value::array({"c9"}), true);
                t.stage->addChild(intro);
                t.stage->removeChild(intro);
                t.stage->addChild(intro);
                int accepted = 0;
                // Listening starts after the second showing, so the count covers what the tap
                // causes and nothing from the arrivals.
                intro->addEventListener(NewChallengeDetailsScreen::ACCEPT_CHALLENGE, [&] { ++accepted; });
                tap(intro);
                return accepted;
            },
            1},
        {"nearby players: the back key back from a profile",
            [](ScreenListenersTest& t) {
                auto nearby = IOSConnectScreen::create({});
                t.stage->addChild(nearby);
                t.stage->removeChild(nearby); // a row opened a profile
                t.stage->addChild(nearby); // and the player came back
                // The key goes to the stage, where the screen has arrived twice; one recorded
                // return shows that the first arrival's handler is gone.
                t.stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
                return t.callsOf("showPreviousScreen");
            },
            1},
        {"account settings: the back key back from the password screen",
            [](ScreenListenersTest& t) {
                auto account = AccountSettingsScreen::create(t.game.user);
                t.stage->addChild(account);
                // A frame passes after each arrival, so work the screen leaves for the next frame
                // is done before it is taken away or sent the key.
                t.loop.stepFrames(1);
                t.stage->removeChild(account); // the password screen opened over it
                t.stage->addChild(account); // and went back to it
                t.loop.stepFrames(1);
                t.stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
                return t.callsOf("showPreviousScreen");
            },
            1},
        {"song details: the back key back from the report screen",
            [](ScreenListenersTest& t) {
                auto song = SongDetailScreen::create();
                t.stage->addChild(song);
                t.stage->removeChild(song); // the report screen opened over it
                t.stage->addChild(song); // and went back to it
                t.stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
                return t.callsOf("showPreviousScreen");
            },
            1},
        {"profile: the details pushed twice draw one strip of opponents and one of covers",
            [](ScreenListenersTest& t) {
                auto profile = ProfileScreen::create();
                t.stage->addChild(profile);
                rt::Value opponents = rt::Value::newArray();
                rt::Value songs = rt::Value::newArray();
                rt::Value liked = rt::Value::newArray();
                // Builds matching data: for i = 0 the opponent "o0", the song "like0" and the
                // liked id "like0". The songs go under "data" and the ids under "total", and each
                // id has its song.
                for (int i = 0; i < 3; ++i) {
                    const std::string n = std::to_string(i);
                    opponents.asArray()->push(rt::Value::object({{"id", "o" + n}, {"name", "Player " + n}}));
                    songs.asArray()->push(
                        rt::Value::object({{"id", "like" + n}, {"title", "Song " + n}, {"artist", "A"}}));
                    liked.asArray()->push("like" + n);
                }
                auto details = std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}, {"name", "Me"},
                    {"opponents", opponents}, {"likes", rt::Value::object({{"data", songs}, {"total", liked}})}}));
                // The same object is pushed twice on purpose: the second update has to replace the
                // pictures of the first, not add to them.
                profile->update(details);
                profile->update(details);
                auto activity = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
                    profile->profileView()->getChildByName("activity"));
                auto strip
                    = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(activity->getChildByName("opponents"));
                auto covers = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(activity->getChildByName("likes"));
                // Three photos and three covers, however often the details come.
                return childrenNamed(strip, "opponentPhoto") * 10 + childrenNamed(covers, "likedCover");
            },
            33},
        {"advanced settings: the back key back from a screen opened over them",
            [](ScreenListenersTest& t) {
                // The settings data is built from the fixture's user, and the helper does the
                // showing, leaving and returning.
                t.backAfterAReturn(
                    AdvancedSettingsScreen::create(std::make_shared<AdvancedSettingsData>(*t.game.user)));
                return t.callsOf("showPreviousScreen");
            },
            1},
        {"legal terms: the back key back from a screen opened over them",
            [](ScreenListenersTest& t) {
                t.backAfterAReturn(LegalTermsScreen::create());
                // Leaving this page goes through the game, so the game's record is counted here
                // and not the screen manager's.
                return t.gameCallsOf("showMainScreen");
            },
            1},
        {"the language list: the back key back from a screen opened over it",
            [](ScreenListenersTest& t) {
                t.backAfterAReturn(SelectLocaleScreen::create());
                return t.gameCallsOf("showMainScreen");
            },
            1},
        {"the region list: the back key back from a screen opened over it",
            [](ScreenListenersTest& t) {
                t.backAfterAReturn(SelectPlaylistRegionScreen::create());
                return t.callsOf("showPreviousScreen");
            },
            1},
    };
    for (const Row& row : rows) {
        // Adds the row's name to a failure message; without it a wrong count in this shared loop
        // would not say which screen it came from.
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the three records are emptied before each; otherwise a
        // return counted in one row would add to the next.
        shop.calls.clear();
        screens->calls.clear();
        game.calls.clear();
        EXPECT_EQ(row.run(*this), row.expected);
        // A screen left on the stage would still hear the back key pressed in a later row and add
        // to that row's count.
        while (stage->numChildren() > 0)
            stage->removeChildAt(0);
    }
}

} // namespace
} // namespace brimble
