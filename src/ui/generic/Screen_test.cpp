/*
 * Tests what a screen relies on: the holder of its registrations, its arrivals and departures on
 * the stage, and its lookup of art parts. The subscription tests register something, provoke it,
 * release it and provoke it again, counting what was heard. They also pin down the harder rules:
 * silence in the middle of a dispatch, the order of undoing, and who keeps whom alive. The part
 * tests build a small symbol from inline JSON and compare optional with required lookup, including
 * the text of the error.
 */
#include "ui/generic/Screen.h"

#include "art/SymbolLibrary.h"
#include "async/Signal.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Error.h"
#include "ui/MobileUIUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Shared setup for tests that need a loop and a stage. The stage is declared after the loop, so it
// is destroyed first. The back key registration lives in static state outside the fixture, so
// TearDown resets it to keep one test's key out of the next.
struct SubscriptionsTest : ::testing::Test {
    void TearDown() override { MobileUIUtils::resetForTesting(); }
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create();
};

// Each kind of registration a screen makes: heard while held, silent once released.
TEST_F(SubscriptionsTest, EveryKindOfRegistrationIsUndoneByOneRelease)
{
    using Hear = std::function<void()>;
    // `hold` makes exactly one registration that calls its Hear, and `provoke` triggers whatever
    // that registration listens to. A new kind of registration needs just one more row here.
    struct Case {
        const char* name;
        std::function<void(Subscriptions&, Hear)> hold;
        std::function<void()> provoke;
    };
    auto target = rt::Sprite::create();
    Signal<int> signal;
    // A clock or a counter: it updates every enrolled item.
    std::vector<std::shared_ptr<Hear>> keeper;
    const Case cases[] = {
        {"a listener on a display object", [&](Subscriptions& s, Hear hear) { s.listen(target, "ping", hear); },
            [&] { target->dispatchEvent("ping"); }},
        {"a tap", [&](Subscriptions& s, Hear hear) { s.click(target, hear); },
            [&] { target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK)); }},
        {"a signal connection", [&](Subscriptions& s, Hear hear) { s.connect(signal, hear); },
            [&] { signal.dispatch(1); }},
        {"a listener on the application",
            [&](Subscriptions& s, Hear hear) { s.listen(rt::NativeApplication::instance(), "ping", hear); },
            [&] { rt::NativeApplication::instance().dispatchEvent("ping"); }},
        {"the back key", [&](Subscriptions& s, Hear hear) { s.backKey([hear](rt::KeyboardEvent&) { hear(); }); },
            [&] { stage->keyDown(MobileUIUtils::BACK_KEY_CODE); }},
        {"a timeout", [&](Subscriptions& s, Hear hear) { s.timeout(hear, 100); }, [&] { loop.advance(100); }},
        {"an interval", [&](Subscriptions& s, Hear hear) { s.interval(hear, 100); }, [&] { loop.advance(100); }},
        {"an item enrolled with a keeper",
            [&](Subscriptions& s, Hear hear) {
                // The keeper stores the very pointer that was enrolled, and the withdrawal erases
                // by pointer equality, so the same shared item must reach both callbacks.
                s.enrol(
                    std::make_shared<Hear>(hear), [&](const std::shared_ptr<Hear>& item) { keeper.push_back(item); },
                    [&](const std::shared_ptr<Hear>& item) { std::erase(keeper, item); });
            },
            [&] {
                for (const auto& item : keeper)
                    (*item)();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the subscriptions, so the counter is still there when the holder is
        // destroyed, as the callback refers to it.
        int heard = 0;
        Subscriptions subscriptions;
        c.hold(subscriptions, [&heard] { ++heard; });
        EXPECT_EQ(subscriptions.size(), 1u);
        c.provoke();
        EXPECT_EQ(heard, 1);
        subscriptions.release();
        EXPECT_TRUE(subscriptions.empty());
        // The second provocation must leave the count at 1. For the interval, this advances
        // another 100 ms, which would raise it to 2 if the timer were still armed.
        c.provoke();
        EXPECT_EQ(heard, 1);
    }
    // Silence alone could come from the expired token; these checks show that the listeners were
    // really taken off their targets and the item out of its keeper.
    EXPECT_FALSE(target->hasEventListener("ping"));
    EXPECT_FALSE(target->hasEventListener(rt::MouseEvent::CLICK));
    EXPECT_EQ(signal.numListeners(), 0);
    EXPECT_TRUE(keeper.empty());
}

TEST_F(SubscriptionsTest, ASignalIsHeardWithItsValuesOnceOrUntilDisconnected)
{
    // The signals come before the holder because it keeps only references to them: its destructor
    // still removes listeners from them.
    Signal<int> first;
    Signal<int> second;
    std::vector<std::string> heard;
    Subscriptions subscriptions;
    subscriptions.connect(first, [&](int n) { heard.push_back("first " + std::to_string(n)); });
    // Connected after the plain listener, so it is heard before it: the first dispatch gives "once
    // 1" then "first 1", and the second gives "first 2" alone.
    subscriptions.connectOnce(first, [&](int n) { heard.push_back("once " + std::to_string(n)); });
    subscriptions.connect(second, [&] { heard.push_back("second"); });
    first.dispatch(1);
    first.dispatch(2);
    // Drops both entries held on `first`, the one-time one included although it has already fired.
    // That leaves the single entry on `second`, whose callback takes no argument and so ignores
    // the 4.
    subscriptions.disconnect(first);
    first.dispatch(3);
    second.dispatch(4);
    EXPECT_EQ(heard, (std::vector<std::string> {"once 1", "first 1", "first 2", "second"}));
    EXPECT_EQ(first.numListeners(), 0);
    EXPECT_EQ(subscriptions.size(), 1u);
}

TEST_F(SubscriptionsTest, AReleasedConnectionIsSilentAtOnceEvenWithinTheDispatchUnderWay)
{
    Signal<> signal;
    std::vector<std::string> heard;
    Subscriptions subscriptions;
    subscriptions.connect(signal, [&] { heard.push_back("first"); });
    // Being the newest, this listener runs first. Its release expires the token of the other
    // listener, which is still due in the same dispatch but then returns without calling its
    // function.
    subscriptions.connect(signal, [&] {
        heard.push_back("second");
        subscriptions.release();
    });
    signal.dispatch();
    signal.dispatch();
    // Signals run their newest listener first.
    EXPECT_EQ(heard, std::vector<std::string> {"second"});
}

TEST_F(SubscriptionsTest, TheHoldersLifetimeOutlivesAReleaseAndEndsWithTheHolder)
{
    auto subscriptions = std::make_unique<Subscriptions>();
    const auto lifetime = subscriptions->lifetime();
    subscriptions->release();
    EXPECT_FALSE(lifetime.expired());
    // When neither weak pointer orders before the other, both share one owner. So the release did
    // not replace the lifetime with a new one, and work begun before it still watches the right
    // object.
    EXPECT_FALSE(subscriptions->lifetime().owner_before(lifetime) || lifetime.owner_before(subscriptions->lifetime()));
    subscriptions.reset();
    EXPECT_TRUE(lifetime.expired());
}

TEST_F(SubscriptionsTest, AReleasedListenerIsSilentAtOnceEvenWithinTheDispatchUnderWay)
{
    auto target = rt::Sprite::create();
    std::vector<std::string> heard;
    Subscriptions subscriptions;
    // Display object listeners of equal priority run in the order they were added, the reverse of
    // signals, so here it is the first one that releases and the second that must stay silent.
    subscriptions.listen(target, "ping", [&] {
        heard.push_back("first");
        subscriptions.release();
    });
    subscriptions.listen(target, "ping", [&] { heard.push_back("second"); });
    target->dispatchEvent("ping");
    target->dispatchEvent("ping");
    EXPECT_EQ(heard, std::vector<std::string> {"first"});
}

TEST_F(SubscriptionsTest, StopListeningDropsOneTargetsTypeAndKeepsTheRest)
{
    auto a = rt::Sprite::create();
    auto b = rt::Sprite::create();
    std::string heard;
    Subscriptions subscriptions;
    subscriptions.listen(a, "ping", [&] { heard += "a"; });
    subscriptions.listen(a, "pong", [&] { heard += "A"; });
    subscriptions.listen(b, "ping", [&] { heard += "b"; });
    // Both the target and the type must match. Afterwards `a` still answers "pong" and `b` still
    // answers "ping", which gives "Ab" and two entries left.
    subscriptions.stopListening(a, "ping");
    for (const auto& target : {a, b}) {
        target->dispatchEvent("ping");
        target->dispatchEvent("pong");
    }
    EXPECT_EQ(heard, "Ab");
    EXPECT_EQ(subscriptions.size(), 2u);
}

TEST_F(SubscriptionsTest, ATargetHeardWeaklyIsHeardUntilReleasedAndNotKeptAlive)
{
    auto kept = rt::Sprite::create();
    auto dropped = rt::Sprite::create();
    std::weak_ptr<rt::Sprite> watched = dropped;
    std::string heard;
    Subscriptions subscriptions;
    subscriptions.listenWeakly(kept, "ping", [&] { heard += "k"; });
    subscriptions.listenWeakly(dropped, "ping", [&] { heard += "d"; });
    // The null target is refused before anything is registered, so the holder goes on working with
    // its two earlier entries.
    EXPECT_THROW(subscriptions.listenWeakly(nullptr, "ping", [] {}), rt::ArgumentError);
    kept->dispatchEvent("ping");
    dropped->dispatchEvent("ping");
    // This was the sprite's last owner, so it dies while its entry is still held. The release
    // below must then pass over that entry and still take the listener off `kept`.
    dropped.reset();
    EXPECT_TRUE(watched.expired()) << "the holder does not keep its target";
    subscriptions.release();
    kept->dispatchEvent("ping");
    EXPECT_EQ(heard, "kd");
    EXPECT_FALSE(kept->hasEventListener("ping"));
}

TEST_F(SubscriptionsTest, HoldsItsTargetsUntilReleasedAndUndoesNewestFirst)
{
    std::weak_ptr<rt::Sprite> watched;
    std::vector<int> undone;
    auto subscriptions = std::make_unique<Subscriptions>();
    // The numbered undos stand on either side of the listener, so the order of the numbers shows
    // the order of undoing: 2 and then 1.
    subscriptions->own([&] { undone.push_back(1); });
    {
        // The inner scope ends the test's own reference to the target, so from there on the
        // holder's entry is all that keeps it alive.
        auto target = rt::Sprite::create();
        watched = target;
        subscriptions->listen(target, "ping", [] {});
    }
    subscriptions->own([&] { undone.push_back(2); });
    EXPECT_FALSE(watched.expired());
    EXPECT_THROW(subscriptions->listen(std::shared_ptr<rt::Sprite>(), "ping", [] {}), rt::ArgumentError);
    EXPECT_EQ(subscriptions->size(), 3u);
    // Destroying the holder must do what a release does: run the undos and let go of the target.
    // The refused null target added nothing, so three entries are undone.
    subscriptions.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(undone, (std::vector<int> {2, 1}));
}

// A screen that logs its stays and the clicks it hears. The button is not its child, so the test
// can send it clicks whether or not the screen is on the stage.
class StayingScreen : public Screen {
public:
    static std::shared_ptr<StayingScreen> create() { return std::shared_ptr<StayingScreen>(new StayingScreen()); }
    std::vector<std::string> log;
    std::shared_ptr<rt::Sprite> button = rt::Sprite::create();

protected:
    void onArrive() override
    {
        log.push_back("arrive");
        // Registered anew at each arrival, which works without doubling because the previous
        // stay's listener is gone by then.
        _subscriptions.listen(button, "click", [this] { log.push_back("click"); });
    }
    // Logging the size shows that the subscriptions are still held while onLeave runs: they are
    // dropped after it, hence "leave 1" and not "leave 0".
    void onLeave() override { log.push_back("leave " + std::to_string(_subscriptions.size())); }
};

TEST_F(SubscriptionsTest, AScreenArrivesAndLeavesOncePerStayAndDropsWhatItHeldOnLeaving)
{
    auto screen = StayingScreen::create();
    auto holder = rt::Sprite::create();
    holder->addChild(screen); // off the stage: no stay yet
    stage->addChild(holder);
    EXPECT_TRUE(screen->arrived());
    screen->button->dispatchEvent("click");
    // Removing the holder, not the screen, must end the stay as well: what counts is being on the
    // stage, not having a parent. The click that follows is missing from the log.
    stage->removeChild(holder);
    screen->button->dispatchEvent("click");
    EXPECT_FALSE(screen->arrived());
    stage->addChild(screen);
    screen->button->dispatchEvent("click");
    EXPECT_EQ(screen->log, (std::vector<std::string> {"arrive", "click", "leave 1", "arrive", "click"}));
    // One entry and not two after the second arrival: the first stay left nothing behind.
    EXPECT_EQ(screen->subscriptions().size(), 1u);
}

// The panel's button is itself a symbol with a child, so the path "button.label" has to cross from
// one symbol into another.
constexpr const char* Art = R"({"symbols": [
  {"name": "PartsPanel", "totalFrames": 1, "bounds": [0, 0, 200, 100],
   "children": [
     {"name": "title", "kind": "TextField", "rect": [10, 10, 180, 30]},
     {"name": "button", "class": "PartsButton", "rect": [10, 50, 80, 30]}
   ]},
  {"name": "PartsButton", "totalFrames": 1, "bounds": [0, 0, 80, 30],
   "children": [{"name": "label", "kind": "TextField", "rect": [0, 0, 80, 30]}]}
]})";

TEST(ScreenParts, FindsPartsByPathAndSaysWhichSymbolLacksARequiredOne)
{
    rt::testing::ManualLoop loop;
    SymbolLibrary library;
    library.loadText(Art);
    const auto art = library.create("PartsPanel");
    // `found` is the expected result for the kind asked for, so a part that exists but is of
    // another kind counts as not found.
    struct Case {
        const char* name;
        const char* path;
        bool wantsField; // else any display object
        bool found;
    };
    const Case cases[] = {
        {"a child by name", "title", true, true},
        {"a grandchild by dotted path", "button.label", true, true},
        {"a child of another kind", "button", true, false},
        {"a child the art lacks", "badge", false, false},
        {"a step of the path the art lacks", "badge.label", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches yield a plain display object pointer, so a single null check serves for
        // either kind.
        const auto optional = c.wantsField ? std::static_pointer_cast<rt::DisplayObject>(
                                  Screen::part<rt::TextField>(art, c.path, "a test asks for it"))
                                           : Screen::part(art, c.path, "a test asks for it");
        EXPECT_EQ(optional != nullptr, c.found);
        if (c.found) {
            // The rows that expect a part all ask for a text field, so this one instantiation
            // covers them.
            EXPECT_NO_THROW(Screen::requirePart<rt::TextField>(art, c.path));
            continue;
        }
        try {
            if (c.wantsField)
                Screen::requirePart<rt::TextField>(art, c.path);
            else
                Screen::requirePart(art, c.path);
            // Reached only when the lookup returned instead of throwing; without it a missing
            // exception would pass unnoticed.
            ADD_FAILURE() << "a missing required part went unnoticed";
        } catch (const rt::ArgumentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("PartsPanel"), std::string::npos) << message;
            // The message must hold the whole path asked for, "badge.label" and not just the step
            // that failed, along with the symbol in which the search began.
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
        }
    }
}

TEST(ScreenParts, AScreenLooksUnderItselfAndNamesItsOwnClassWhenBuiltFromNoSymbol)
{
    auto screen = StayingScreen::create();
    auto title = rt::TextField::create();
    title->setName("title");
    screen->addChild(title);
    EXPECT_EQ(screen->requirePart<rt::TextField>("title"), title);
    // The child exists but is a text field, so asking for a clip gives null, just as if it were
    // missing.
    EXPECT_EQ(screen->part<rt::MovieClip>("title", "a test asks for it"), nullptr);
    EXPECT_EQ(Screen::symbolName(nullptr), "(none)");
    // A null root is reported like a missing part, as an ArgumentError, and is not dereferenced.
    EXPECT_THROW(Screen::requirePart(nullptr, "title"), rt::ArgumentError);
    try {
        screen->requirePart("missing");
        ADD_FAILURE() << "a missing required part went unnoticed";
    } catch (const rt::ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find(Screen::symbolName(screen.get())), std::string::npos);
    }
}

} // namespace
} // namespace brimble
