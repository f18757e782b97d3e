/*
 * Signs a player in on a fresh tracking recorder and hangs a fake game on that player, so
 * live-mode code can run in a test without real screens. The LiveTest constructor fills the
 * platform library and then shares its user with the game, which hands out its screen manager,
 * controllers and user id by the usual getters. Code under test asks that manager for screens and
 * popups, and the test reads back what was made through `game.screens`. Platform users and events
 * go into the library's shared services, not into the fixture, which is why those helpers are
 * static. A separate template checks three-way comparators on every triple of a list.
 */
#pragma once

// The live mode's test fixture: the platform library configured on a manual loop with a
// signed-in player "me" (display name "Me"), a fake game holding the player's record, and
// helpers for platform users, fixture replies and rounds.

#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/services/UserService.h"
#include "live/display/IChoosePowerupsScreen.h"
#include "live/display/IEventDetailsScreen.h"
#include "live/display/IEventListScreen.h"
#include "live/display/ITournamentFinalScreen.h"
#include "live/logic/model/LiveEvent.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/UserFlagsController.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

// A live screen for the manager's tests: a sprite with the three signals; destroy dispatches
// onDestroy once.
class FakeLiveScreen : public rt::Sprite,
                       public virtual ITournamentFinalScreen,
                       public virtual IEventListScreen,
                       public virtual IEventDetailsScreen,
                       public virtual IChoosePowerupsScreen {
public:
    // Must be called on a screen held by a shared_ptr, because the dispatch hands out shared
    // ownership of the screen itself.
    void destroy() override
    {
        // The object is reached here through its sprite side, so a dynamic cast is needed to cross
        // over to the screen interface that the signal carries.
        auto self = std::dynamic_pointer_cast<ILiveEventScreen>(shared_from_this());
        _onDestroy.dispatch(self);
        // Cleared after the dispatch, so onDestroy listeners still find the added and removed
        // listeners attached; afterwards neither signal reaches anyone who subscribed before.
        _onAdded.removeAll();
        _onRemoved.removeAll();
    }
    // Nothing in this class dispatches added or removed, so putting the fake on a stage does not
    // by itself promise these signals; a test that depends on them has to fire them.
    ISignal<>& onAdded() override { return _onAdded; }
    bool isActive() const override { return false; }
    ISignal<>& onRemoved() override { return _onRemoved; }
    IOnceSignal<std::shared_ptr<ILiveEventScreen>>& onDestroy() override { return _onDestroy; }
    void setEvent(const std::shared_ptr<LiveEvent>&) override { }
    ISignal<>& backClicked() override { return _signal; }
    void updateView() override { }
    void updateTime() override { }
    // The view getters answer an empty list or null, so a controller given this screen must cope
    // with having no entry, progress, ticket or profile views.
    std::vector<ILeaderboardEntryView*> getEntryViews(int) override { return {}; }
    double getScrollerHeight() override { return 0; }
    void scrollToY(double) override { }
    void setupScrollController() override { }
    void setHTML(const std::string&) override { }
    void setBadgeReward(const std::shared_ptr<LiveEventBadge>&) override { }
    ILevelProgressView* progressView() override { return nullptr; }
    void setData(const std::vector<std::shared_ptr<LiveEvent>>&) override { }
    ISignal<>& onBackClicked() override { return _signal; }
    ISignal<std::shared_ptr<LiveEvent>>& onEventClicked() override { return _eventSignal; }
    ITicketView* ticketView() override { return nullptr; }
    IEventListProfileView* profileView() override { return nullptr; }
    void updateTimeDisplay() override { }
    void updateEventDisplay() override { }
    ISignal<>& onPlayClicked() override { return _signal; }
    ISignal<>& onLeaderboardClicked() override { return _signal; }
    void setShopItems(const std::vector<LiveQuizMod>&) override { }
    void setItemBought(const std::string&) override { }
    void setCoinBalance(std::int32_t) override { }
    void setPowerupBalance(std::int32_t) override { }
    ISignal<>& playClicked() override { return _signal; }
    ISignal<std::string>& buyPowerupClicked() override { return _textSignal; }
    ISignal<>& morePowerupsClicked() override { return _signal; }
    ISignal<>& moreCoinsClicked() override { return _signal; }

private:
    Signal<> _onAdded;
    Signal<> _onRemoved;
    OnceSignal<std::shared_ptr<ILiveEventScreen>> _onDestroy;
    // One signal stands behind all the argument-free click getters: back, play, leaderboard, more
    // power-ups and more coins. Dispatching it through playClicked therefore also runs whatever
    // listens to backClicked on the same screen, so a test should expect both handlers if both are
    // attached.
    Signal<> _signal;
    Signal<std::shared_ptr<LiveEvent>> _eventSignal;
    Signal<std::string> _textSignal;
};

// The recording screen manager with live screens: each set-up makes a fake screen, recorded in
// `screens`; `answerNull` makes every set-up answer null. The big and future-carrying message
// boxes are kept as the plain ones, so that a test can press their buttons: the future completes
// on the first button (or the only one) and fails on the second.
class LiveScreens : public RecordingScreenManager {
public:
    std::shared_ptr<IEventListScreen> setupEventListScreen() override { return make("eventList"); }
    std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen() override { return make("eventDetails"); }
    std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen() override { return make("choosePowerups"); }
    // The fake does not list the leaderboard interface among its direct bases; the conversion
    // works through one of the interfaces it does list.
    std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen() override { return make("leaderboard"); }
    std::shared_ptr<ITournamentFinalScreen> setupTournamentFinalScreen() override { return make("tournamentFinal"); }

    // The button callback is moved on, not run, so the test finds a big box among the plain popups
    // and presses it in the same way.
    void showBigOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error, bool useNative) override
    {
        showOneButtonPopup(title, text, std::move(buttonCallback), buttonText, error, useNative);
    }
    void showBigTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText,
        const std::optional<std::string>& buttonNoText, bool useNative,
        TextProcessFunction textProcessFunction) override
    {
        showTwoButtonPopup(title, text, std::move(buttonYesCallback), std::move(buttonNoCallback), buttonYesText,
            buttonNoText, useNative, std::move(textProcessFunction));
    }
    FuturePtr showOneButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::string& buttonText, bool error, bool useNative) override
    {
        // The callback captures the future by value and so shares its ownership. Until the test
        // presses the button the future stays pending, and code waiting on it does not go on.
        auto pressed = TriggerFuture<rt::Value>::create();
        showOneButtonPopup(
            title, text, [pressed] { pressed->complete(rt::Value()); }, buttonText, error, useNative);
        return pressed;
    }
    FuturePtr showErrorPopupWithFuture(const std::string& title, const std::string& msg, bool useNative) override
    {
        auto pressed = TriggerFuture<rt::Value>::create();
        // Here the only button fails the future, unlike the one-button popup above, which
        // completes it. Code that continues after an error box must therefore listen for failure.
        showErrorPopup(
            title, msg, [pressed] { pressed->fail(Failure()); }, useNative);
        return pressed;
    }
    FuturePtr showTwoButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::optional<std::string>& buttonYesText, const std::optional<std::string>& buttonNoText, bool useNative,
        TextProcessFunction textProcessFunction) override
    {
        auto answer = TriggerFuture<rt::Value>::create();
        // Yes completes with an empty value and No fails with an empty Failure, so the caller
        // learns the choice from which of the two happens, not from the content.
        showTwoButtonPopup(
            title, text, [answer] { answer->complete(rt::Value()); }, [answer] { answer->fail(Failure()); },
            buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
        return answer;
    }

    // Shared by all the set-ups; the returned pointer converts to the interface each one promises,
    // and null stays null.
    std::shared_ptr<FakeLiveScreen> make(const std::string& kind)
    {
        // Recorded before the null check, so a refused request still counts. With `answerNull`
        // set, one setupEventListScreen call leaves `setups` as {"eventList"} and `screens` empty;
        // the two lists match index for index only while nothing has been refused.
        setups.push_back(kind);
        if (answerNull)
            return nullptr;
        auto screen = std::make_shared<FakeLiveScreen>();
        screens.push_back(screen);
        return screen;
    }

    bool answerNull {false};
    std::vector<std::string> setups;
    // Holds shared ownership, so a test can still inspect a screen after the manager has destroyed
    // and dropped it.
    std::vector<std::shared_ptr<FakeLiveScreen>> screens;
};

// Flags whose server holds what the player's record holds: asking for them answers at once.
class RecordFlagsController : public UserFlagsController {
public:
    // The success value is null, not a set of flags: callers are told the request is over and go
    // on with what the player's record already holds. Without a game instance, or with one that
    // has no user, the future fails with NOT_LOGGED_IN.
    FuturePtr<rt::Value> getFlags() override
    {
        IGame* game = IGame::instance();
        if (!game || !game->getUser())
            return Future<rt::Value>::failed(Failure(rt::Value("NOT_LOGGED_IN")));
        return Future<rt::Value>::completed(rt::Value::null());
    }
};

// The fake game with what the live mode asks of the game.
class LiveFakeGame : public FakeGame {
public:
    const std::shared_ptr<IScreenManager>& screenManager() const override { return screenManagerPtr; }
    const std::shared_ptr<QuizController>& quizController() const override { return quiz; }
    const std::shared_ptr<SessionController>& sessionController() const override { return session; }
    const std::shared_ptr<UserFlagsController>& userFlagsController() const override { return flags; }
    void showLoadingScreen() override { calls.push_back("showLoadingScreen"); }
    void removeLoadingScreen() override { calls.push_back("removeLoadingScreen"); }
    // Takes the id from the player's record and not from the `userId` field of FakeGame, so a test
    // changes it through the user; with no user it is empty.
    std::string getUserId() const override { return user ? user->getUserId() : std::string(); }

    std::shared_ptr<LiveScreens> screens {std::make_shared<LiveScreens>()};
    // A second pointer to the same object, typed as the interface: screenManager() returns a
    // reference to a shared_ptr, and converting `screens` there would refer to a temporary. It
    // must stay declared after `screens`, since members are initialised in declaration order.
    // Replacing `screens` later does not change this one.
    std::shared_ptr<IScreenManager> screenManagerPtr {screens};
    std::shared_ptr<QuizController> quiz {std::make_shared<QuizController>()};
    std::shared_ptr<SessionController> session {std::make_shared<SessionController>()};
    std::shared_ptr<UserFlagsController> flags {std::make_shared<RecordFlagsController>()};
};

// Base for tests that need a signed-in player; the account library is set up by the base class
// before this constructor runs.
class LiveTest : public brim::testing::AccountsTestLibrary {
protected:
    LiveTest()
    {
        // The reset comes first so that recording is switched on for the fresh tracking service,
        // not for the one about to be dropped.
        brim::TrackingService::resetForTesting();
        brim::Brim::tracking().recordForTesting();
        auto me = brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", "me"}, {"firstName", "Me"}, {"username", "me"}}));
        brim::Brim::setMeID(std::string("me"));
        // The game's id differs from the platform's "me" on purpose of telling them apart: code
        // that mixes up the two ids compares "g-me" with "me" and fails.
        user->setUserId("g-me");
        game.user = user;
    }
    ~LiveTest() override { brim::TrackingService::resetForTesting(); }

    // A platform user in the user cache, named "first last" (or the first name alone).
    static std::shared_ptr<brim::BrimUser> platformUser(const std::string& id, const std::string& name)
    {
        // The whole name goes into both username and firstName, so "Ann Lee" is stored as a first
        // name with no lastName member.
        return brim::Brim::userService().processUserData(rt::Value::object(
            {{"userId", rt::Value(id)}, {"username", rt::Value(name)}, {"firstName", rt::Value(name)}}));
    }
    // An event in the store with times relative to now (seconds).
    static std::shared_ptr<LiveEvent> storedEvent(
        const std::string& id, double startIn, double endIn, double completeIn)
    {
        auto event = std::make_shared<LiveEvent>(id);
        // Read once, so the three times keep their exact distances. With now at 1000, offsets -10,
        // 60 and 120 give a start of 990, an end of 1060 and completion at 1120: an event already
        // running. Negative offsets lie in the past, and the order of the three is not checked.
        const double now = LiveEvent::nowSeconds();
        event->_startTime = now + startIn;
        event->_endTime = now + endIn;
        event->_completeTime = now + completeIn;
        brim::Brim::store().updateModel(event, false, false);
        return event;
    }
    static rt::Value json(const std::string& text) { return rt::JSON::parse(text); }
    // The analytics events recorded so far, by name, with the data the live mode gave (the
    // tracking service's own name and time members left out).
    static std::vector<brim::TrackingService::Event> tracked(const std::string& name)
    {
        std::vector<brim::TrackingService::Event> out;
        for (const auto& e : brim::Brim::tracking().trackedForTesting()) {
            if (e.name != name)
                continue;
            // A new object per event keeps the recorded data untouched; an event whose data is not
            // an object comes out with an empty one.
            rt::Value given = rt::Value::newObject();
            if (e.data.isObject()) {
                for (const auto& [key, value] : e.data.asObject()->entries()) {
                    if (key != "eventName" && key != "eventTime")
                        given.set(key, value);
                }
            }
            out.push_back({e.name, given, e.forceSend});
        }
        return out;
    }

    LiveFakeGame game;
    std::shared_ptr<User> user {std::make_shared<User>()};
};

// Every comparator of the live mode is a strict weak order over a fixture with NaN times, equal
// and case-different names and mixed states, on every triple.
template<typename T, typename Compare> inline void expectStrictWeakOrder(const std::vector<T>& items, Compare cmp)
{
    // The comparators are three-way, so negative means "before" and zero means a tie.
    auto less = [&](const T& a, const T& b) { return cmp(a, b) < 0; };
    for (const auto& a : items) {
        EXPECT_FALSE(less(a, a));
        for (const auto& b : items) {
            // Stricter than opposite signs: the sizes must match too, so 2 one way and -1 the
            // other fails. A NaN result fails as well, since NaN equals nothing.
            EXPECT_EQ(cmp(a, b), -cmp(b, a));
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a));
            }
            for (const auto& c : items) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                // Ties must carry over, or sorting has no defined result. A comparator that calls
                // NaN equal to every number breaks this: 1 ties with NaN and NaN ties with 2, yet
                // 1 comes before 2, so the check below fails.
                const bool abEq = !less(a, b) && !less(b, a);
                const bool bcEq = !less(b, c) && !less(c, b);
                if (abEq && bcEq) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
}

} // namespace brimble::testing
