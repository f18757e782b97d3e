/*
 * Drives the home screen on a 640 by 960 stage with a hand-stepped loop and recording fakes, and
 * checks rows, layouts, the pull panel, friend suggestions and the chat marks. A test usually puts
 * games into the session with games(), brings the screen up with show(), then changes something
 * and calls relayout() or steps a frame. Layouts wait for a frame, so a count taken before a step
 * and one taken after tell exactly what a change cost. The fixture resets global state before each
 * test and settles the loop after it. The last class runs the same screen against the local
 * development servers.
 */
#include "ui/screens/home/PvpListScreen.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/LanguageSetting.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/native/Facebook.h"
#include "render/PangoTextMetrics.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/text/TextMetricsProvider.h"
#include "testing/DevServer.h"
#include "testing/MemoryStorage.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/screens/home/GameRowsTesting.h"
#include "ui/screens/home/PullToRefreshPanel.h"
#include "ui/screens/home/PvpListScreenCarousel.h"
#include "ui/scroll/ScrollController.h"

#include "brimsdk/core/OfflineLibrary.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>

namespace brimble {
namespace {

// Whole seconds, the unit of the entries' time stamps: two days back is now() - 2 * 86400.
double now()
{
    return std::trunc(rt::now() / 1000);
}

// One entry of the game server's "pvp" list, seen by the player "me".
rt::Value entry(const std::string& opponent, const char* creator, const char* state, int myScore,
    double lastNotification, bool deleted = false, const std::string& facebookId = {})
{
    // The creator and the state together tell whose turn it is. In "secondPlayerTurn" a game
    // created by the opponent waits for "me", and one created by "me" waits for the opponent.
    rt::Value quiz = rt::Value::object({{"createdBy", creator}, {"currentState", state}});
    quiz.set("lastNotification", lastNotification);
    // The player is put on side a whoever created the game, so myScore goes to aGlobalScore and
    // the opponent's score is 0. The platform id is the opponent's name with "brim-" in front,
    // which storeUnread has to be given in the same form.
    rt::Value e
        = rt::Value::object({{"quiz", quiz}, {"opponentName", opponent}, {"opponentGrandoId", "brim-" + opponent},
            {"aId", "me"}, {"bId", opponent}, {"aGlobalScore", myScore}, {"bGlobalScore", 0}});
    // Naming the opponent as the deleter is what turns the row into a finished game.
    if (deleted)
        e.set("deleterId", opponent);
    if (!facebookId.empty())
        e.set("opponentFuid", facebookId);
    return e;
}

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest()
    {
        // Comes first, since the setup below writes to singletons and statics that an earlier test
        // may have left filled.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        // With a ratio of 1 the expected positions can be written in stage units as they are.
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        brim::testing::configureOffline(loop.loop());
        // The same id as in aId of the entries, so that the games are seen from the player's side.
        game.userId = "me";
        game.sessionProxy = session;
        game.storage = storage;
        game.carousel = std::make_shared<CarouselController>(CarouselDefinitions::getPool());
    }
    ~HomeScreenTest() override
    {
        // The screen goes first, while the stage, the session and the fakes it listens to are
        // still there. Some tests have taken it off the stage or dropped it themselves, hence the
        // two checks.
        if (screen) {
            if (screen->parent())
                screen->parent()->removeChild(screen);
            screen->clearEventListeners();
            screen.reset();
        }
        // Work still queued may refer to the fixture's members, which are destroyed after this
        // body, so it runs now.
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }

    // Builds each status through initWithObject, so the rows read what they would read from a
    // server's answer. The session's former list is replaced as a whole.
    void games(const std::vector<rt::Value>& entries)
    {
        SessionProxy::PvPStatusList list;
        for (const auto& e : entries) {
            auto status = std::make_shared<PvPStatus>();
            status->initWithObject(e);
            list.push_back(status);
        }
        session->setPvpStatusArray(std::move(list));
    }
    // The five row states, in list order.
    void fiveStates()
    {
        // "gone" has a deleter. "fresh" and "ready" both wait for the player, but "fresh" has no
        // score on either side and is a first challenge. "slow" and "busy" wait for the opponent,
        // and only the two days without a notification make "slow" ready for a nudge.
        games(
            {entry("gone", "gone", "completed", 4, now(), true), entry("fresh", "fresh", "secondPlayerTurn", 0, now()),
                entry("ready", "ready", "secondPlayerTurn", 3, now()),
                entry("slow", "me", "secondPlayerTurn", 2, now() - 2 * 86400),
                entry("busy", "me", "secondPlayerTurn", 2, now())});
    }
    void show()
    {
        // Can be called again: a screen that exists is refreshed, and a new one is made only at
        // the first call or after the test has dropped the last.
        if (!screen)
            screen = PvpListScreen::create();
        stage->addChild(screen);
        screen->refreshPvpList({});
        // The refresh leaves the layout to the next frame; without this step the rows would still
        // be those from before it.
        loop.stepFrames(1);
    }
    // What a session refresh asks of the device before it goes to the servers.
    static void withDeviceServices()
    {
        brim::Brim::anes().setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        brim::Brim::anes().setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
    }
    // The rows drawn again, as a data update does: they take the chat setting the last refresh copied.
    void relayout()
    {
        session->triggerUpdate(SessionProxy::onUpdatePvpStatusArray);
        loop.stepFrames(1);
    }
    // Searches the standard list only. A screen that shows turn sections has no cells there, and
    // the answer is then null, as for an unknown opponent.
    std::shared_ptr<PvpListElement> row(const std::string& opponent) const
    {
        for (const auto& r : screen->pvpCells())
            if (r->opponentId == opponent)
                return r;
        return nullptr;
    }
    // The opponent's platform user with `unread` unread chat messages.
    static void storeUnread(const std::string& brimId, int unread)
    {
        // The count is read from the platform's store by way of the user's duo and its chat, so
        // the whole chain is built here and the number is set directly on the chat.
        auto user = std::make_shared<brim::BrimUser>(brimId);
        auto duo = std::make_shared<brim::BrimDuo>("duo-" + brimId);
        duo->_chat = std::make_shared<brim::BrimChat>(duo->id());
        duo->_chat->_nbUnread = unread;
        user->_duos->items.push_back(rt::Value(duo));
        brim::Store::instance().updateModel(user, false, false);
    }
    // Gives an empty text when the row, its button or the label is missing, so a comparison fails
    // instead of crashing.
    static std::string label(const std::shared_ptr<PvpListElement>& r)
    {
        return r && r->action && r->action->textfield ? r->action->textfield->text() : "";
    }
    // The sign of the offset gives the direction. onDelete only looks at whether it is 0.
    static void swipe(const std::shared_ptr<PvpListElement>& r, double offsetX)
    {
        r->dispatchEvent(std::make_shared<rt::TransformGestureEvent>(
            rt::TransformGestureEvent::GESTURE_SWIPE, true, false, "all", 0, 0, 1, 1, 0, offsetX, 0));
    }
    // Goes straight to the object without a hit test, so the object's place on the stage plays no
    // part.
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }

    // Declared first and therefore destroyed last, after the members that may have work waiting on
    // it.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    std::shared_ptr<testing::MemoryStorage> storage {std::make_shared<testing::MemoryStorage>()};
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<PvpListScreen> screen;
    // These two note the nudges and the profiles that the row handlers ask for, so a test can tell
    // both that a tap was answered and how often.
    testing::RecordingChatController chat;
    testing::RecordingProfileController profiles;
    // Filled by the console hook set in the constructor, for tests that expect a message.
    std::vector<std::string> logged;
};

// Checks the whole choice made in showGame, one game for each of its five branches: the state, the
// two flags, the button and the swipe.
TEST_F(HomeScreenTest, EachEntryShowsItsRowState)
{
    fiveStates();
    show();
    struct Case {
        const char* opponent;
        const char* state;
        bool shouldDelete, shouldNudge;
        const char* label; // null: the row shows no button
        bool swipeable;
    };
    // Both flags are listed for each state because the tap handler goes by them and not by the
    // state itself.
    const Case cases[] = {
        {"gone", PvpListElement::GAME_OVER_STATE, true, false, "GAME_OVER_BTN", false},
        {"fresh", PvpListElement::CHALLENGE_STATE, false, false, "ACCEPT_BTN", true},
        {"ready", PvpListElement::PLAY_STATE, false, false, "PLAY_BTN", true},
        {"slow", PvpListElement::NUDGE_STATE, false, true, "NUDGE_BTN", true},
        {"busy", PvpListElement::WAITING_STATE, false, false, nullptr, true},
    };
    ASSERT_EQ(screen->pvpCells().size(), 5u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        auto r = row(c.opponent);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->currentState, std::optional<std::string>(c.state));
        EXPECT_EQ(r->shouldDelete, c.shouldDelete);
        EXPECT_EQ(r->shouldNudge, c.shouldNudge);
        // A waiting row may still have text in its label; what counts is that the button is
        // hidden.
        if (c.label)
            EXPECT_EQ(label(r), TranslationManager::getText(c.label));
        else
            EXPECT_FALSE(r->action->visible());
        EXPECT_EQ(r->hasEventListener(rt::TransformGestureEvent::GESTURE_SWIPE), c.swipeable);
        EXPECT_EQ(r->friendsNameString, std::optional<std::string>(c.opponent));
    }
}

// Follows delete mode over two rows whose buttons differ, so that a label given back to the wrong
// row would show.
TEST_F(HomeScreenTest, SwipesMoveDeleteModeBetweenRows)
{
    fiveStates();
    show();
    auto a = row("ready");
    auto b = row("slow");
    const std::string deleteLabel = TranslationManager::getText("DELETE_BTN");
    struct Step {
        const char* name;
        std::shared_ptr<PvpListElement> target;
        double offset;
        bool aDeleting, bDeleting;
    };
    // The steps build on each other and can't be put in another order. After the second A is
    // deleting, the third moves the mode to B, the fourth ends it, and the last two switch A on
    // and off.
    const Step steps[] = {
        {"offset 0 with none deleting does nothing", a, 0, false, false},
        {"A enters delete mode", a, -1, true, false},
        {"B takes it over", b, 1, false, true},
        {"B again leaves it", b, -1, false, false},
        {"A, then A again", a, 1, true, false},
        {"A twice ends normal", a, 1, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        swipe(s.target, s.offset);
        EXPECT_EQ(a->shouldDelete, s.aDeleting);
        EXPECT_EQ(b->shouldDelete, s.bDeleting);
        // Compared as truth values, so that a label left over on a normal row fails as well as one
        // missing on a deleting row.
        EXPECT_EQ(label(a) == deleteLabel, s.aDeleting);
        EXPECT_EQ(label(b) == deleteLabel, s.bDeleting);
    }
    // Leaving the mode has to bring back the text of the row's own state, not just remove the
    // delete label.
    EXPECT_EQ(label(a), TranslationManager::getText("PLAY_BTN"));
    EXPECT_EQ(label(b), TranslationManager::getText("NUDGE_BTN"));
}

// The nudged row changes to waiting at once, while the layout that follows is left to the next
// frame.
TEST_F(HomeScreenTest, NudgeTapAndTheWaitingStateAfterIt)
{
    fiveStates();
    show();
    tap(row("slow")->action);
    EXPECT_EQ(chat.nudges, std::vector<std::string>({"slow"}));
    screen->refreshPvpListAfterNudge({"slow"});
    EXPECT_EQ(row("slow")->currentState, std::optional<std::string>(PvpListElement::WAITING_STATE));
    // Read after the nudge and before the step, so the difference of one is the deferred layout
    // alone.
    const int layouts = screen->layoutCount();
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts + 1);
}

TEST_F(HomeScreenTest, StandardRowsCrossingTheStageEdgeAreHidden)
{
    // Eight rows are enough to run past the bottom of the stage, which the count at the end makes
    // sure of.
    std::vector<rt::Value> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(entry("p" + std::to_string(i), "me", "secondPlayerTurn", 1, now()));
    games(entries);
    show();
    int crossing = 0;
    for (const auto& r : screen->pvpCells()) {
        // Measured in stage coordinates, as the list may be scrolled. A row at 900 with a height
        // of 120 ends at 1020, beyond 960, and has to be hidden as a whole.
        const rt::Rectangle b = r->getBounds(stage.get());
        const bool inside = b.y >= 0 && b.y + b.height <= 960;
        crossing += b.y < 960 && b.y + b.height > 960;
        EXPECT_EQ(r->visible(), inside) << *r->opponentId;
    }
    // Without a row across the edge the loop would only have seen rows fully in or fully out, and
    // the case in question would go unchecked.
    EXPECT_GE(crossing, 1);
}

// A relayout shows the new games in the rows already on the list: nothing of the game a row
// showed before (its state, its picture, its listeners, delete mode) may stay with it, and the
// rows left over go back to the pool.
TEST_F(HomeScreenTest, ARelayoutLeavesNothingOfTheGamesTheRowsShowedBefore)
{
    // The three games are followed by two others. The first row goes from "fresh" to "ready", the
    // second from "slow" to "gone", and the third has no game left.
    games({entry("fresh", "fresh", "secondPlayerTurn", 0, now()),
        entry("slow", "me", "secondPlayerTurn", 2, now() - 2 * 86400),
        entry("busy", "me", "secondPlayerTurn", 2, now())});
    show();
    // A copy that holds the rows, so they can be compared and looked at after they have left the
    // list.
    const auto before = screen->pvpCells();
    ASSERT_EQ(before.size(), 3u);
    // Puts the second row into delete mode just before it is given another game, which is the
    // state a refill has to forget.
    swipe(row("slow"), -1);
    ASSERT_TRUE(row("slow")->shouldDelete);

    games({entry("ready", "ready", "secondPlayerTurn", 3, now()), entry("gone", "gone", "completed", 4, now(), true)});
    relayout();
    ASSERT_EQ(screen->pvpCells().size(), 2u);
    EXPECT_EQ(screen->pvpCells()[0], before[0]) << "the rows are kept";
    EXPECT_EQ(screen->elementPoolSize(), 1u) << "the row left over is pooled";
    EXPECT_FALSE(before[2]->parent());

    // Counts the profile pictures among the row's children by the name of their symbol. A picture
    // added for the new game without removing the old one would give 2.
    auto pictures = [](const std::shared_ptr<PvpListElement>& r) {
        int n = 0;
        for (int i = 0; i < r->numChildren(); ++i)
            if (auto* art = dynamic_cast<Symbol*>(r->getChildAt(i).get());
                art && art->manifest() && art->manifest()->name == "ProfilePictureClip")
                ++n;
        return n;
    };
    auto ready = row("ready");
    auto gone = row("gone");
    ASSERT_TRUE(ready && gone);
    EXPECT_EQ(ready->currentState, std::optional<std::string>(PvpListElement::PLAY_STATE));
    EXPECT_EQ(label(ready), TranslationManager::getText("PLAY_BTN"));
    EXPECT_EQ(ready->friendsNameString, std::optional<std::string>("ready"));
    EXPECT_EQ(gone->currentState, std::optional<std::string>(PvpListElement::GAME_OVER_STATE));
    EXPECT_EQ(label(gone), TranslationManager::getText("GAME_OVER_BTN"));
    EXPECT_FALSE(gone->hasEventListener(rt::TransformGestureEvent::GESTURE_SWIPE)) << "a deleted game takes no swipe";
    for (const auto& r : {ready, gone})
        EXPECT_EQ(pictures(r), 1) << *r->opponentId;

    // The row that was in delete mode shows another game now: a swipe elsewhere leaves it alone.
    swipe(ready, -1);
    EXPECT_TRUE(ready->shouldDelete);
    // The flag is up because the game is over, not because of the earlier swipe. Had the screen
    // still remembered the row as swiped, the swipe on "ready" would have taken the flag and the
    // label away.
    EXPECT_TRUE(gone->shouldDelete) << "a game over stays to be deleted";
    EXPECT_EQ(label(gone), TranslationManager::getText("GAME_OVER_BTN"));

    // A player who stays keeps the picture: it answers a tap once, whatever the relayouts.
    GameConstants::isChatActivated = true;
    // The setting reaches the screen through a refresh, so switching it on isn't enough by itself.
    show();
    const auto shown = testing::rowPicture(row("ready"));
    ASSERT_TRUE(shown);
    relayout();
    relayout();
    // The same object, not an equal one: the key of player, VIP look and chat setting hasn't
    // changed, so the picture is kept.
    EXPECT_EQ(testing::rowPicture(row("ready")), shown);
    EXPECT_EQ(pictures(row("ready")), 1);
    tap(shown);
    // A listener left behind by either relayout would open the profile a second time and make the
    // list longer.
    EXPECT_EQ(profiles.profileShows, std::vector<std::string>({"ready"}));
}

// The "New challenge!" line is fitted to its box at every refresh: it stays where the first showing
// put it, and the score line of the row's next game is back in the art's place.
TEST_F(HomeScreenTest, TheNewChallengeLineHoldsItsPlaceThroughRefreshes)
{
    // Measured in the game's own fonts, where the line is fitted to its box.
    rt::TextMetricsProvider::install(std::make_shared<PangoTextMetrics>());
    // Takes the real metrics out again when the scope ends, which also covers the early return of
    // a failed ASSERT.
    struct FakeMetricsAgain {
        ~FakeMetricsAgain() { rt::TextMetricsProvider::install(nullptr); }
    } restore;
    games({entry("fresh", "fresh", "secondPlayerTurn", 0, now())});
    show();
    auto line = row("fresh")->friendsScore;
    ASSERT_EQ(line->text(), TranslationManager::getText("NEW_CHALLENGE"));
    // Taken after the line has been fitted once. A fit that starts from its own last result would
    // move or shrink the line a little more each time, and the loop below would see it.
    const double y = line->y();
    const double height = line->height();
    const auto size = line->getTextFormat().size;
    for (int refresh = 1; refresh <= 4; ++refresh) {
        SCOPED_TRACE(refresh);
        // Refreshes 1 and 3 come as a data update and 2 and 4 as a refresh of the screen, so both
        // ways are mixed.
        if (refresh % 2)
            relayout();
        else
            show();
        line = row("fresh")->friendsScore;
        EXPECT_EQ(line->text(), TranslationManager::getText("NEW_CHALLENGE"));
        EXPECT_DOUBLE_EQ(line->y(), y);
        EXPECT_DOUBLE_EQ(line->height(), height);
        EXPECT_EQ(line->getTextFormat().size, size);
    }

    // The same row, pooled and taken for a game at the player's turn, shows its score as drawn.
    const auto drawn = SymbolLibrary::instance().createAs<PvpListElement>("PvpListElement")->friendsScore;
    games({entry("ready", "ready", "secondPlayerTurn", 3, now())});
    relayout();
    auto score = row("ready")->friendsScore;
    // The field shows the opponent's score, which entry() sets to 0; the 3 is the player's own.
    EXPECT_EQ(score->text(), "0");
    EXPECT_DOUBLE_EQ(score->y(), drawn->y());
    EXPECT_DOUBLE_EQ(score->height(), drawn->height());
    EXPECT_EQ(score->getTextFormat().size, drawn->getTextFormat().size);
}

// A relayout leaves alone a row whose game looks as it did. Whatever changed in the games or
// happened to the rows in between, each row must then look and answer as the same row of a home
// shown afresh with the same games, to the pixel.
TEST_F(HomeScreenTest, AfterARelayoutEachRowIsAsAFreshHomeShowsIt)
{
    // Measured in the game's own fonts, where long names are cut and labels fitted.
    rt::TextMetricsProvider::install(std::make_shared<PangoTextMetrics>());
    struct FakeMetricsAgain {
        ~FakeMetricsAgain() { rt::TextMetricsProvider::install(nullptr); }
    } restore;
    // Has to be in place before rows are drawn into bitmaps, since the comparison is made on their
    // pixels.
    Renderer renderer;
    renderer.install();
    // The cases below pick games by index: 0 is "fresh", 1 "ready", 2 "slow", 3 "busy" and 4
    // "gone".
    const std::vector<rt::Value> base {entry("fresh", "fresh", "secondPlayerTurn", 0, now()),
        entry("ready", "ready", "secondPlayerTurn", 3, now()),
        entry("slow", "me", "secondPlayerTurn", 2, now() - 2 * 86400),
        entry("busy", "me", "secondPlayerTurn", 2, now()), entry("gone", "gone", "completed", 4, now(), true)};
    // The base games, one of them given `key`.
    auto with = [&](std::size_t game, const char* key, const rt::Value& value) {
        std::vector<rt::Value> list = base;
        // Writing the object out and parsing it again gives one that shares nothing with base, so
        // the key set next can't reach the cases that follow.
        list[game] = rt::JSON::parse(rt::JSON::stringify(list[game]));
        list[game].set(key, value);
        games(list);
    };
    struct Case {
        const char* name;
        // Runs between two relayouts of the same screen. What it changes in the games, the
        // settings or the store stays for the fresh home too; what it does to a row or to the
        // screen does not.
        std::function<void()> between;
    };
    const Case cases[] = {
        {"nothing changed", [] {}},
        {"every game a place up",
            [&] {
                std::vector<rt::Value> list = base;
                // Moves "fresh" to the end and the others up by one, so each row is given a game
                // of another state than it showed.
                std::rotate(list.begin(), list.begin() + 1, list.end());
                games(list);
            }},
        {"a name too long for its box", [&] { with(1, "opponentName", "Somebody whose name goes on and on and on"); }},
        {"new weekly scores", [&] { with(1, "aWeeklyScore", 12); }},
        {"a challenge answered", [&] { with(0, "bGlobalScore", 1); }},
        {"the opponent deleted the game", [&] { with(1, "deleterId", "ready"); }},
        {"a game waiting long enough to nudge",
            [&] {
                std::vector<rt::Value> list = base;
                // "busy" again with a notification three days old in place of a new one, which
                // turns waiting into a nudge.
                list[3] = entry("busy", "me", "secondPlayerTurn", 2, now() - 3 * 86400);
                games(list);
            }},
        {"the opponent online", [&] { with(1, "opponentOnline", true); }},
        {"the opponent a VIP", [&] { with(1, "opponentVipEndDate", now() + 86400); }},
        {"unread messages", [] { storeUnread("brim-ready", 3); }},
        {"the chat switched off",
            [&] {
                // The screen works with its own copy of the setting, so the refresh has to follow
                // the switch.
                GameConstants::isChatActivated = false;
                screen->refreshPvpList({});
            }},
        {"a row swiped into delete mode", [&] { swipe(row("ready"), -1); }},
        {"a nudge",
            [&] {
                // The games themselves aren't changed, so the fresh home offers the nudge again
                // and the relaid row has to do so too.
                tap(row("slow")->action);
                screen->refreshPvpListAfterNudge({"slow"});
            }},
        {"a finger down on a button",
            [&] { row("ready")->action->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN)); }},
        {"the home away and back",
            [&] {
                stage->removeChild(screen);
                stage->addChild(screen);
            }},
        {"another language", [] { LanguageSetting::setLanguage("fr"); }},
        // The new rows run their first frame's script on the first frame, after both layouts: it
        // changes what they showed.
        {"a new home laid out twice before its first frame",
            [&] {
                // Replaces the fixture's screen by hand, as show() would keep the existing one and
                // step a frame between the layouts.
                stage->removeChild(screen);
                screen->clearEventListeners();
                GameConstants::isChatActivated = false;
                screen = PvpListScreen::create();
                stage->addChild(screen);
                screen->updateLayout();
                screen->refreshPvpList({});
                loop.stepFrames(1);
            }},
    };
    // The description tells a reader what differs between two rows; the pixels catch what it
    // leaves out.
    struct Seen {
        std::string description;
        std::vector<std::uint32_t> pixels;
    };
    auto rows = [&] {
        // A frame for the layout that may be due, then the loop until it rests, so that both sides
        // are compared in a settled state.
        loop.stepFrames(1);
        loop.runUntilIdle();
        std::vector<Seen> seen;
        for (const auto& r : screen->pvpCells()) {
            // Each row gets a bitmap of its own, transparent at the start and of one size, so
            // neighbours and the row's place in the list don't enter the comparison.
            auto drawn = rt::BitmapData::create(640, 160, true, 0);
            drawn->draw(*r);
            seen.push_back({testing::describeRow(*r), drawn->pixels()});
        }
        return seen;
    };
    // Drops the screen altogether, which makes the next show() build a new one.
    auto leave = [&] {
        stage->removeChild(screen);
        screen->clearEventListeners();
        screen.reset();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings a case may have changed are put back here, at the start, because they have
        // to last through the fresh home at the end of the case.
        GameConstants::isChatActivated = true;
        LanguageSetting::setLanguage("en");
        storeUnread("brim-ready", 0);
        games(base);
        show();
        relayout();
        c.between();
        relayout();
        const std::vector<Seen> relaid = rows();
        leave();
        // A home's first layout comes before its refresh copies the chat setting: the second one
        // shows the games as every later one does.
        show();
        relayout();
        const std::vector<Seen> fresh = rows();
        leave();
        // Has to stop the test, since the loop uses one index for both lists.
        ASSERT_EQ(relaid.size(), fresh.size());
        for (std::size_t i = 0; i < relaid.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(relaid[i].description, fresh[i].description);
            // Compared as a truth value: EXPECT_EQ would try to print the contents of two vectors
            // of 640 * 160 = 102400 pixels.
            EXPECT_TRUE(relaid[i].pixels == fresh[i].pixels) << "the row draws other pixels";
        }
    }
}

TEST_F(HomeScreenTest, TurnSectionsRealiseOnlyRowsNearTheViewport)
{
    // Chooses the list in turn sections in place of the standard one, so it has to be set before
    // the screen is made.
    game.enabledTests = {"newSuggestedFriendsBottom"};
    std::vector<rt::Value> entries;
    // Even numbers are created by the opponent and wait for the player, odd ones wait for the
    // opponent: six games for each side.
    for (int i = 0; i < 12; ++i)
        entries.push_back(entry("t" + std::to_string(i), i % 2 ? "me" : "other", "secondPlayerTurn", 1, now()));
    games(entries);
    show();
    EXPECT_EQ(screen->listDefinitionCount(), 12u);
    // In this mode the rows aren't kept in the standard cells, so their number has to be asked for
    // separately.
    EXPECT_TRUE(screen->pvpCells().empty());
    const int realised = screen->realisedRowCount();
    // The two bounds leave the exact number open, as it depends on the row height, but rule out
    // none and all.
    EXPECT_GT(realised, 0);
    EXPECT_LT(realised, 12) << "rows far below the viewport stay definitions";
    stage->removeChild(screen);
    EXPECT_EQ(screen->realisedRowCount(), 0);
    // Leaving the stage gives each realised row back: the pool holds exactly as many as there
    // were.
    EXPECT_EQ(screen->elementPoolSize(), static_cast<std::size_t>(realised));
}

TEST_F(HomeScreenTest, TwoNotificationsInAFrameGiveOneLayoutThenTheReset)
{
    fiveStates();
    show();
    // A state other than the resting one, so that the reset can be seen when it comes.
    screen->pullToRefresh()->setState(PullToRefreshPanel::RELEASE_TO_REFRESH_STATE);
    const int layouts = screen->layoutCount();
    session->triggerUpdate(SessionProxy::onUpdatePvpStatusArray);
    session->triggerUpdate(SessionProxy::onUpdatePvpStatusArray);
    loop.stepFrames(1);
    // The second notification finds a layout already due and adds none.
    EXPECT_EQ(screen->layoutCount(), layouts + 1);
    // The panel isn't reset in the frame of the layout but in the one after, which the next step
    // shows, again without a further layout.
    EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::RELEASE_TO_REFRESH_STATE);
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts + 1);
    EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::PULL_TO_REFRESH_STATE);
}

TEST_F(HomeScreenTest, OnlyChangedFriendsLayOutAgain)
{
    fiveStates();
    show();
    FacebookFriend f1;
    f1.id = "f1";
    screen->refreshFriendsList({f1});
    loop.stepFrames(1);
    // The count after the first list is the base for the rest: the same friends keep it, a friend
    // now in a challenge makes it one more, and new slots make it two more.
    const int layouts = screen->layoutCount();
    screen->refreshFriendsList({f1});
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts) << "the same friends";
    // The id is the same as before, so a comparison by id alone would miss this change.
    f1.isPlayingAgainstUser = true;
    screen->refreshFriendsList({f1});
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts + 1) << "a friend now in a challenge";
    screen->refreshDisplayedFriends(DisplayedFriends {{"f1", "bestMatch"}});
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts + 2) << "new slots";
    // An equal map built anew, so the slots have to be compared by their contents.
    screen->refreshDisplayedFriends(DisplayedFriends {{"f1", "bestMatch"}});
    loop.stepFrames(1);
    EXPECT_EQ(screen->layoutCount(), layouts + 2) << "the same slots";
}

TEST_F(HomeScreenTest, RefreshesSetTheVipWarningUpOnce)
{
    fiveStates();
    show();
    // show() has refreshed the screen once already, which makes three refreshes in all.
    screen->refreshPvpList({});
    screen->refreshPvpList({});
    auto warning = screen->vipExpirationWarning();
    int pictures = 0;
    for (int i = 0; i < warning->numChildren(); ++i) {
        // Gives null for a child that isn't a movie clip, and such a child adds nothing. The shop
        // button also answers clicks and is left out by its name.
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(warning->getChildAt(i));
        pictures += clip && clip->name() != "shopButton" && clip->hasEventListener("click");
    }
    EXPECT_EQ(pictures, 1);
    // The sum would also catch a second picture that had lost its listener and so escaped the
    // count above.
    EXPECT_EQ(warning->numChildren(), 4) << "the art's three children and one picture";
}

TEST_F(HomeScreenTest, PullToRefresh)
{
    fiveStates();
    show();
    auto& scroller = *screen->scrollController();
    struct Case {
        const char* name;
        std::vector<double> positions; // scroll positions, then a release
        const char* after;
        int refreshes;
    };
    // The same two positions in both orders: the lower one, 300, is past the line and 450 is not.
    // Only where the list stands at the release decides, not how far it had been pulled before.
    const Case cases[] = {
        {"past the line and back", {300, 450}, "PullToRefresh", 0},
        {"past the line at the release", {450, 300}, "UpdatingGames", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the resting panel, whatever the one before left.
        screen->pullToRefresh()->setState(PullToRefreshPanel::PULL_TO_REFRESH_STATE);
        int refreshes = 0;
        const auto before = game.events.size();
        for (double y : c.positions) {
            scroller.scrollTo(rt::Point(0, y), false);
            // Called by hand after each move, so that the panel judges each position in turn.
            screen->onScrollChange();
        }
        screen->onMouseUp();
        (void)before;
        // Becomes 1 when the release has started an update and 0 otherwise.
        refreshes = screen->pullToRefresh()->state() == PullToRefreshPanel::UPDATING_GAMES_STATE;
        EXPECT_EQ(screen->pullToRefresh()->state(), c.after);
        EXPECT_EQ(refreshes, c.refreshes);
    }
    // A release while updating starts nothing new.
    screen->onMouseUp();
    EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::UPDATING_GAMES_STATE);
}

TEST_F(HomeScreenTest, ThePullPanelShowsAnArrowPointingTheWayToPull)
{
    show();
    struct Case {
        const char* name;
        std::string_view state;
        double tipY; // where the arrow's point is, as a share of its height
    };
    // The tip is looked for near the bottom of the box for a pull, so the arrow points down, and
    // near the top for a release, so it points up.
    for (const Case& c : {Case {"pull", PullToRefreshPanel::PULL_TO_REFRESH_STATE, 0.92},
             Case {"release", PullToRefreshPanel::RELEASE_TO_REFRESH_STATE, 0.08}}) {
        SCOPED_TRACE(c.name);
        screen->pullToRefresh()->setState(c.state);
        auto panel = screen->pullToRefresh();
        // The icon is the last child of the panel.
        auto icon = panel->getChildAt(panel->numChildren() - 1);
        // The icon drawn alone on a dark stage: the arrow in white, the corners of its box empty.
        auto alone = rt::Stage::create(40, 40);
        alone->setColor(0x000000);
        icon->setX(0);
        icon->setY(0);
        // Takes the icon off the panel, so nothing else is in the picture and dark pixels are the
        // stage itself.
        alone->addChild(icon);
        Renderer renderer;
        auto frame = renderer.renderStage(*alone);
        const rt::Rectangle box = icon->getBounds(alone.get());
        auto at = [&](double u, double v) {
            // Turns shares of the icon's box into a pixel and drops the alpha byte, so only the
            // colour is compared.
            return frame->getPixel(int(box.x + u * box.width), int(box.y + v * box.height)) & 0xFFFFFFu;
        };
        EXPECT_EQ(at(0.5, c.tipY), 0xFFFFFFu) << "the point";
        EXPECT_EQ(at(0.5, 0.5), 0xFFFFFFu) << "the shaft";
        // A box filled with white would pass the two checks above; the four dark corners show that
        // there is a shape.
        for (double v : {0.05, 0.95})
            for (double u : {0.05, 0.95})
                EXPECT_EQ(at(u, v), 0x000000u) << "a corner at " << u << "," << v;
        // Puts the icon back as the last child, where the next case looks for it.
        panel->addChild(icon);
    }
}

TEST_F(HomeScreenTest, CoverJumpsToThePanelTopFromTheResting)
{
    fiveStates();
    show();
    screen->coverPvpList();
    // No frame is stepped after the call: both the state and the saved position are set at once.
    EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::UPDATING_GAMES_STATE);
    EXPECT_EQ(screen->savedScrollPosition(), 500);
}

TEST_F(HomeScreenTest, TheViewportLeavesRoomForTheAdBandUnlessVip)
{
    fiveStates();
    struct Case {
        const char* name;
        bool vip;
        double bottom;
    };
    // A free player's list ends at 960 - 96 = 864 and leaves the band below it empty; a VIP's goes
    // down to 960. The top is 90 for both.
    for (const Case& c : {Case {"free player", false, 960 - 96}, Case {"VIP", true, 960}}) {
        SCOPED_TRACE(c.name);
        game.vip = c.vip;
        show();
        // The second case goes on with the same screen, so the area is worked out again after the
        // change of the VIP flag.
        screen->updateScrollingContentRect(false);
        auto viewport = screen->scrollController()->containerViewport();
        ASSERT_TRUE(viewport);
        EXPECT_EQ(viewport->y, 90);
        EXPECT_EQ(viewport->y + viewport->height, c.bottom);
    }
}

TEST_F(HomeScreenTest, SuggestedFriendsInterleavePlayersAndOthers)
{
    GameConstants::facebookFriendDisplayCount = 4;
    // This game carries a Facebook id, by which the friend "fb-known" can be recognised as an
    // opponent already in the list.
    games({entry("known", "me", "secondPlayerTurn", 1, now(), false, "fb-known")});
    show();
    rt::Value friends = rt::Value::newArray();
    auto add = [&](const std::string& id, bool playing, bool againstUser = false) {
        friends.asArray()->push(rt::Value::object({{"id", id}, {"firstName", id}, {"lastName", "X"},
            {"isPlaying", playing}, {"isPlayingAgainstUser", againstUser}}));
    };
    // Three players, ten others and the two to be left out make 15 friends.
    for (int i = 1; i <= 3; ++i)
        add("p" + std::to_string(i), true);
    for (int i = 1; i <= 10; ++i)
        add("o" + std::to_string(i), false);
    add("fb-known", true);
    add("rival", true, true);
    screen->suggestedFriends().updateArea(FacebookFriend::listFromValue(friends, "test"));
    ASSERT_TRUE(SuggestedFriends::sortedFriends());
    // The sorted list still holds all 15: the two unwanted friends are left out only when the
    // suggestions are made.
    EXPECT_EQ(SuggestedFriends::sortedFriends()->size(), 15u);
    std::vector<std::string> shown;
    const auto suggestions = screen->suggestedFriends().suggestions();
    // Stops at the shorter length, so too few suggestions fail the comparison below and aren't
    // read past their end.
    for (std::size_t i = 0; i < std::min<std::size_t>(suggestions.size(), 4); ++i)
        shown.push_back(suggestions[i].id);
    EXPECT_EQ(shown, std::vector<std::string>({"p1", "o1", "p2", "o2"}))
        << "a friend in the list or already playing the player is never suggested";
}

TEST_F(HomeScreenTest, TheMutualFriendsQueryRunsOnceAndBelongsToItsPlayer)
{
    fiveStates();
    session->setFriendsArray(rt::Value::array({rt::Value::object({{"id", "f1"}})}));
    show();
    // Notes the requests to Facebook, so that they can be counted at the end.
    auto graphRequests = native::installRecorder(Facebook::getInstance().graphRequestSeam());
    // One answer is ready, and its count is "x" where a number belongs, to see the download finish
    // all the same.
    Facebook::getInstance().graphReplySeam().install(
        std::make_shared<std::deque<rt::Value>>(std::deque<rt::Value> {rt::Value::object(
            {{"data", rt::Value::array({rt::Value::object({{"uid", "f1"}, {"mutual_friend_count", "x"}})})}})}));
    screen->suggestedFriends().downloadMutualFriends();
    EXPECT_FALSE(SuggestedFriends::hasDownloadedMutualFriends()) << "the answer comes on a later turn";
    loop.runUntilIdle();
    EXPECT_TRUE(SuggestedFriends::hasDownloadedMutualFriends());
    // A single entry: the query went out once.
    EXPECT_EQ(graphRequests->entries(), std::vector<std::string>({"fql"}));
    // The unreadable count is reported in the log and doesn't stop the download.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
        [](const std::string& l) { return l.find("not a number") != std::string::npos; }));
    // The data is static and outlives a screen, so it has to be tied to the player. A change of
    // the id alone must make it look empty.
    game.userId = "someone-else";
    EXPECT_FALSE(SuggestedFriends::hasDownloadedMutualFriends()) << "another account starts with nothing";
    EXPECT_EQ(SuggestedFriends::sortedFriends(), nullptr);
}

TEST_F(HomeScreenTest, TheChatMarksShowTheUnreadCountOrThatTheTwoHaveChatted)
{
    GameConstants::isChatActivated = true;
    struct Case {
        const char* opponent;
        int unread;
        int sent; // messages the player sent the opponent
        bool chatted, message; // which mark shows
        const char* amount;
    };
    // 99 and 100 lie on the two sides of the short form. "hundred" has also sent a message, which
    // shows that the unread count goes before the mark for having chatted.
    const Case cases[] = {
        {"quiet", 0, 0, false, false, ""},
        {"talked", 0, 3, true, false, ""},
        {"ninetynine", 99, 0, false, true, "99"},
        {"hundred", 100, 1, false, true, "+99"},
    };
    std::vector<rt::Value> entries;
    for (const auto& c : cases) {
        rt::Value e = entry(c.opponent, "me", "secondPlayerTurn", 1, now());
        e.set("chat", rt::Value::object({{"messagesSentCount", c.sent}, {"messagesReceivedCount", 0}}));
        entries.push_back(e);
        // The id has to be the one entry() builds, or the row would find no count.
        storeUnread(std::string("brim-") + c.opponent, c.unread);
    }
    games(entries);
    show();
    // The first layout came before the screen had taken over the chat setting; this one draws the
    // marks.
    relayout();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        auto r = row(c.opponent);
        ASSERT_TRUE(r && r->chatIndicator && r->messageIndicator);
        EXPECT_EQ(r->chatIndicator->visible(), c.chatted);
        EXPECT_EQ(r->messageIndicator->visible(), c.message);
        if (c.message) {
            auto amount
                = std::dynamic_pointer_cast<rt::TextField>(r->messageIndicator->getChildByName("messageAmount"));
            ASSERT_TRUE(amount);
            EXPECT_EQ(amount->text(), c.amount);
        }
        ASSERT_TRUE(testing::rowPicture(r));
        tap(testing::rowPicture(r));
    }
    // The taps follow the order of the cases, and one entry each also shows that no picture
    // answers twice.
    EXPECT_EQ(profiles.profileShows, std::vector<std::string>({"quiet", "talked", "ninetynine", "hundred"}))
        << "a picture tap opens the opponent's profile";
}

TEST_F(HomeScreenTest, WithChatOffThePictureIsNoButtonAndNoMarkShows)
{
    GameConstants::isChatActivated = false;
    rt::Value e = entry("talked", "me", "secondPlayerTurn", 1, now());
    // Both games would show a mark with chat on, one for the messages sent and the other for the
    // five unread, so the hidden marks below come from the setting.
    e.set("chat", rt::Value::object({{"messagesSentCount", 2}}));
    storeUnread("brim-unread", 5);
    games({e, entry("unread", "me", "secondPlayerTurn", 1, now())});
    show();
    relayout();
    for (const char* opponent : {"talked", "unread"}) {
        SCOPED_TRACE(opponent);
        auto r = row(opponent);
        ASSERT_TRUE(r);
        EXPECT_FALSE(testing::rowPicture(r));
        EXPECT_FALSE(r->chatIndicator->visible());
        EXPECT_FALSE(r->messageIndicator->visible());
    }
    EXPECT_TRUE(profiles.profileShows.empty());
}

TEST_F(HomeScreenTest, APlayTapStartsTheGameAndCountsTheRowPosition)
{
    fiveStates();
    show();
    // Events logged while the screen came up are not part of the check.
    const auto before = game.events.size();
    tap(row("ready")->action);
    ASSERT_EQ(game.events.size(), before + 1);
    EXPECT_EQ(game.events.back(), "Started/Resumed a game from the main screen");
    EXPECT_TRUE(chat.nudges.empty());
    // The row's shouldDelete flag leads the tap to the confirmation, before the branch that logs
    // and plays is reached.
    tap(row("gone")->action);
    EXPECT_EQ(game.events.size(), before + 1) << "a finished game's tap asks to delete it, and plays nothing";
}

TEST_F(HomeScreenTest, TheIPadKeepsItsOwnAdBandHeight)
{
    // Set before the screen is made, so the device is known from its first layout on.
    rt::Capabilities::useProfile("iPad2");
    fiveStates();
    game.vip = false;
    show();
    screen->updateScrollingContentRect(false);
    auto viewport = screen->scrollController()->containerViewport();
    ASSERT_TRUE(viewport);
    EXPECT_EQ(viewport->y + viewport->height, 960 - PvpListScreen::ADS_BANNER_HEIGHT_IPAD);
}

TEST_F(HomeScreenTest, AFailedRefreshPutsThePullPanelBackToIdleOnTheNextFrame)
{
    withDeviceServices();
    // Lives only in this test, which reads the refreshes asked of it at the end.
    SessionController sessions;
    // Signed in: a pull before any start has succeeded is the start again.
    brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me-brim"}}));
    brim::Brim::setMeID(std::string("me-brim"));
    fiveStates();
    show();
    const auto asked = sessions.refreshes.size();
    struct Case {
        const char* name;
        bool started; // a session ran before, so the refresh asks the (missing) server and fails
        std::string_view after;
    };
    // The first case has no session to refresh and the second has. Both end in the resting state,
    // and the order matters, because the mark of a session set for the second stays.
    const Case cases[] = {
        {"no start yet: the pull starts the session again, which fails", false,
            PullToRefreshPanel::PULL_TO_REFRESH_STATE},
        {"the refresh fails", true, PullToRefreshPanel::PULL_TO_REFRESH_STATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.started)
            sessions.updateSessionLastRefresh();
        screen->pullToRefresh()->setState(PullToRefreshPanel::PULL_TO_REFRESH_STATE);
        // Entering this state is what starts the refresh. The panel goes to the resting state
        // first, so that this is a change in the second case as well.
        screen->pullToRefresh()->setState(PullToRefreshPanel::UPDATING_GAMES_STATE);
        // The refused connections come back from the network's thread in their own time: before each
        // frame the loop waits a little for them, and no frame may end the wait before they come.
        bool failed = false;
        // Bounded at 240 rounds, so an answer that never comes fails the test instead of hanging
        // it.
        for (int frame = 0; frame < 240 && !failed; ++frame) {
            failed = loop->runUntil([&] { return screen->pullToRefresh()->resetPending(); }, 50);
            if (!failed) {
                loop.stepFrames(1);
                // As long as no failure has arrived, frames alone must not put the panel back.
                ASSERT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::UPDATING_GAMES_STATE)
                    << "frame " << frame;
            }
        }
        ASSERT_TRUE(failed);
        // The failure only marks the reset as due; the panel itself changes with the next frames.
        EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::UPDATING_GAMES_STATE) << "until the next frame";
        loop.stepFrames(2);
        EXPECT_EQ(screen->pullToRefresh()->state(), c.after);
    }
    // Counted against the number before the loop, since bringing the screen up may have asked for
    // a refresh itself.
    EXPECT_EQ(sessions.refreshes.size(), asked + 2) << "one forced refresh per pull";
}

TEST_F(HomeScreenTest, TheEmailReminderComesOnArrivalAtTheThresholdToAnAddressNotYetValidated)
{
    SessionController sessions;
    auto screens = std::make_shared<testing::RecordingScreenManager>();
    game.screens = screens;
    game.user = std::make_shared<User>();
    GameConstants::gamesBetweenValidateEmailPopUp = 10;
    struct Case {
        const char* name;
        bool address; // the platform account has an e-mail address
        int games;
        bool validated;
        bool shown;
        int gamesAfter;
    };
    // The reminder comes at exactly 10: 9 is too early and 11 is past it. Showing it sets the
    // count to 0, and in the other cases the count stays as it was.
    const Case cases[] = {
        {"a placeholder account at the threshold", false, 10, false, false, 10},
        {"below the threshold", true, 9, false, false, 9},
        {"past it", true, 11, false, false, 11},
        {"already validated", true, 10, true, false, 10},
        {"at the threshold", true, 10, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Value emails = c.address ? rt::Value::array({rt::Value("me@mail.test")}) : rt::Value::newArray();
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me-brim"}, {"emails", emails}}));
        brim::Brim::setMeID(std::string("me-brim"));
        // Makes sure the account is what the case says, as the e-mail address alone decides
        // between a placeholder and a real one.
        ASSERT_EQ(sessions.isCurrentUserDummy(), !c.address);
        game.user->updateWithObject(rt::Value::object({{"validatedEmail", c.validated}}), false);
        game.user->setGamesSinceValidateEmailPopUp(c.games);
        screens->calls.clear();
        screen = PvpListScreen::create();
        // Arriving on the stage is what asks for the reminder, so each case needs a new screen,
        // and no frame is stepped before the check.
        stage->addChild(screen);
        EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showValidateEmailPopUp"), c.shown ? 1 : 0);
        EXPECT_EQ(game.user->getGamesSinceValidateEmailPopUp(), c.gamesAfter);
        stage->removeChild(screen);
        screen->clearEventListeners();
        screen.reset();
    }
}

// The same screen of a returning player against the local servers: the seeded games give one row
// each, and a pull past the line asks the game server for the session again.
class home_screen_e2e : public HomeScreenTest {
protected:
    // Runs after the fixture's own constructor, which has set everything to offline, and replaces
    // that with the local servers.
    home_screen_e2e()
        : server(testing::DevServer::shared())
    {
        // The servers' certificate has to be accepted before the first call goes out.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Gives the answer of the version check by hand, so the calls know the game server's
        // address without asking for it.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.user = std::make_shared<User>();
    }
    ~home_screen_e2e() override
    {
        // Runs before the fixture's destructor, so calls still under way end while the screen and
        // the fakes are there to hear them.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    }

    testing::DevServer& server;
};

TEST_F(home_screen_e2e, EverySeededGameHasItsRowAndAPullRefreshesTheSession)
{
    // The process id keeps runs that share the servers from using the same account.
    const std::string platformId = "home-e2e-" + std::to_string(::getpid());
    auto account = rt::JSON::parse(server.control("POST", "/users",
        R"({"userId":")" + platformId + R"(","username":"home_e2e_)" + std::to_string(::getpid()) + R"("})"));
    auto seeded
        = rt::JSON::parse(server.control("POST", "/game/returning-player", R"({"userId":")" + platformId + R"("})"));
    std::set<std::string> opponents;
    for (const auto& o : seeded.get("opponents").asArray()->items)
        opponents.insert(o.get("gameId").toString());
    // Stops here if the seed differs, as the row checks below would then say little.
    ASSERT_EQ(opponents.size(), 5u);

    // Signs in with the token of the new account. The answer brings the game's user, the server
    // token and the list of games in one go.
    auto grando = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
    rt::Value first;
    grando->onSuccess([&](const rt::Value& v) { first = v; });
    ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
    game.userId = first.get("user").get("id").toString();
    EXPECT_EQ(game.userId, seeded.get("gameId").toString());
    // Id and token have to be set before the pull at the end, whose request goes out in this
    // player's name.
    game.user->setUserId(game.userId);
    game.user->setServerToken(first.get("user").get("token").toString());
    games(first.get("pvp").asArray()->toVector());
    show();
    std::set<std::string> rows;
    // A row without an opponent appears as "?" in the set and so shows up in the failure message.
    for (const auto& r : screen->pvpCells())
        rows.insert(r->opponentId.value_or("?"));
    // The number is checked as well as the set, because a set would hide two rows for one
    // opponent.
    EXPECT_EQ(screen->pvpCells().size(), opponents.size()) << "one row per game";
    EXPECT_EQ(rows, opponents);

    // A pull past the line, released there: the session is asked for again.
    withDeviceServices();
    SessionController sessions;
    // Marks a session as started, so the pull refreshes it and doesn't start a new one.
    sessions.updateSessionLastRefresh();
    // Only requests logged from here on are counted, not those of the sign-in.
    const int64_t mark = server.logMark();
    auto& scroller = *screen->scrollController();
    screen->pullToRefresh()->setState(PullToRefreshPanel::PULL_TO_REFRESH_STATE);
    // Stands short of the line first and past it at the release, the order that starts an update.
    for (double y : {450.0, 300.0}) {
        scroller.scrollTo(rt::Point(0, y), false);
        screen->onScrollChange();
    }
    screen->onMouseUp();
    EXPECT_EQ(screen->pullToRefresh()->state(), PullToRefreshPanel::UPDATING_GAMES_STATE);
    ASSERT_TRUE(loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }));
    auto refreshes = server.log(mark, "game", "/user/data/");
    // Exactly one request: neither of the two scroll steps may send one of its own.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].field("userId").value_or(""), game.userId);
}

} // namespace
} // namespace brimble
