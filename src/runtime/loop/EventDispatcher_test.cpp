/*
 * Pins down the dispatch rules by registering listeners on local dispatchers, firing events and
 * comparing what the listeners left behind. Where order matters, the listeners append a mark to a
 * string, so one comparison checks which of them ran, how often and in what order. Nodes with a
 * parent add the capture and bubble phases, shared-pointer owners add lifetime, and a manually
 * driven loop shows where an exception goes when a timer made the dispatch.
 */
#include "runtime/loop/EventDispatcher.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/loop/TimerEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rt::Event;
using rt::EventDispatcher;
using rt::testing::ManualLoop;

// Has one method for each shape of member listener under test: base event, no argument, derived
// event, and const event on a const method.
struct Recorder {
    std::string log;
    void onA(Event&) { log += 'A'; }
    void onB() { log += 'B'; }
    void onProgress(rt::ProgressEvent& e) { log += std::to_string(static_cast<int>(e.bytesLoaded())); }
    void onConst(const Event&) const { ++constCalls; }
    mutable int constCalls = 0;
};

// At namespace scope because a plain function has no captures to report through. It is not reset
// between tests.
int g_freeCalls = 0;
void freeListener(rt::Event&)
{
    ++g_freeCalls;
}

// The base class lets code holding only a raw pointer find the owning shared pointer. The counter
// lives outside the object, so it can still be read after the object is gone.
struct Watched : std::enable_shared_from_this<Watched> {
    int* count = nullptr;
    void onEvent() { ++*count; }
};

// A dispatcher with a propagation parent, as display objects have.
class Node : public EventDispatcher {
public:
    explicit Node(Node* parent = nullptr)
        : _parent(parent)
    {
    }

protected:
    EventDispatcher* propagationParent() const override { return _parent; }

private:
    // Not owned, so a parent has to outlive its children; the tests declare parents first, which
    // destroys them last.
    Node* _parent;
};

TEST(EventDispatcher, PriorityThenRegistrationOrder)
{
    EventDispatcher d;
    std::string order;
    d.addEventListener("x", [&] { order += '1'; });
    d.addEventListener(
        "x", [&] { order += '2'; }, false, 5);
    d.addEventListener("x", [&] { order += '3'; });
    d.addEventListener(
        "x", [&] { order += '4'; }, false, 5);
    d.addEventListener(
        "x", [&] { order += '5'; }, false, -1);
    d.addEventListener("y", [&] { order += 'y'; });
    EXPECT_TRUE(d.dispatchEvent("x"));
    // Priority 5 gives 2 then 4, the default gives 1 then 3, and -1 comes last with 5. The
    // listener for y stays silent because another type was dispatched.
    EXPECT_EQ(order, "24135");
}

TEST(EventDispatcher, DuplicateRegistrationIsANoOpThatKeepsTheFirstPriority)
{
    EventDispatcher d;
    Recorder r;
    std::string order;
    rt::ListenerId first = d.addEventListener("x", &r, &Recorder::onA, false, 0);
    d.addEventListener(
        "x", [&] { r.log += 'L'; }, false, 1);
    // The repeated call returns the first id and its priority of 10 is ignored: were it applied, A
    // would overtake L, which has priority 1, and the log would read AL.
    EXPECT_EQ(d.addEventListener("x", &r, &Recorder::onA, false, 10), first);
    d.addEventListener("x", &r, &Recorder::onA, true); // another phase: a different listener
    d.dispatchEvent("x");
    EXPECT_EQ(r.log, "LA");
    d.removeEventListener("x", &r, &Recorder::onA);
    EXPECT_TRUE(d.hasEventListener("x"));
    r.log.clear();
    d.dispatchEvent("x");
    EXPECT_EQ(r.log, "L");
}

TEST(EventDispatcher, ListenersTakeTheEventTheirClassOrNothing)
{
    EventDispatcher d;
    Recorder r;
    d.addEventListener(rt::ProgressEvent::PROGRESS, &r, &Recorder::onProgress);
    d.addEventListener(rt::ProgressEvent::PROGRESS, &r, &Recorder::onB);
    d.addEventListener(rt::ProgressEvent::PROGRESS, [&](rt::ProgressEvent& e) { r.log += e.type(); });
    d.addEventListener(rt::ProgressEvent::PROGRESS, [&](auto& e) { r.log += e.target() == &d ? "T" : "?"; });
    d.dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, 7, 10));
    EXPECT_EQ(r.log, "7BprogressT");
    EventDispatcher other;
    other.addEventListener("x", &r, &Recorder::onConst);
    other.addEventListener("x", &freeListener);
    other.addEventListener("x", [&]() noexcept { r.log += 'n'; });
    other.dispatchEvent("x");
    EXPECT_EQ(r.constCalls, 1);
    EXPECT_EQ(g_freeCalls, 1);
    EXPECT_EQ(r.log, "7BprogressTn");
    // A listener asking for a class the event is not: a type error reaching the dispatcher's caller.
    EXPECT_THROW(d.dispatchEvent(rt::ProgressEvent::PROGRESS), rt::TypeError);
}

TEST(EventDispatcher, SnapshotPerDispatch)
{
    EventDispatcher d;
    std::string order;
    // Declared before the first listener, which captures it by reference and reads the id that is
    // assigned only afterwards.
    rt::ListenerId second = 0;
    d.addEventListener("x", [&] {
        order += 'a';
        d.removeEventListener(second);
        d.addEventListener("x", [&] { order += 'n'; });
    });
    second = d.addEventListener("x", [&] { order += 'b'; });
    d.dispatchEvent("x");
    EXPECT_EQ(order, "ab"); // the removed one still ran, the added one waits
    order.clear();
    d.dispatchEvent("x");
    // The b listener is gone and the n added in the first round now runs. This round adds another
    // n, which waits in turn, so only one appears.
    EXPECT_EQ(order, "an");
}

TEST(EventDispatcher, WeakListenersAreDroppedOnceTheirOwnerIsGone)
{
    EventDispatcher d;
    int count = 0;
    auto owner = std::make_shared<Watched>();
    owner->count = &count;
    d.addEventListener("x", owner, &Watched::onEvent, false, 0, true);
    auto lambdaOwner = std::make_shared<int>(0);
    d.addEventListener("x", std::weak_ptr<int>(lambdaOwner), [&] { count += 10; });
    d.dispatchEvent("x");
    // The weak member adds 1 and the lambda adds 10. The lambda captures only the counter, so its
    // registration hangs on the separate owner token.
    EXPECT_EQ(count, 11);
    owner.reset();
    lambdaOwner.reset();
    EXPECT_FALSE(d.hasEventListener("x"));
    d.dispatchEvent("x");
    EXPECT_EQ(count, 11);
}

TEST(EventDispatcher, StrongListenerOnASharedOwnerKeepsItAlive)
{
    EventDispatcher d;
    int count = 0;
    std::weak_ptr<Watched> watch;
    {
        auto owner = std::make_shared<Watched>();
        owner->count = &count;
        watch = owner;
        d.addEventListener("x", owner, &Watched::onEvent);
    }
    EXPECT_FALSE(watch.expired());
    d.dispatchEvent("x");
    EXPECT_EQ(count, 1);
    // lock() makes a temporary shared pointer that dies with this statement, so once the
    // dispatcher lets go of its own reference the object is destroyed.
    d.removeEventListener("x", watch.lock(), &Watched::onEvent);
    EXPECT_TRUE(watch.expired());
}

TEST(EventDispatcher, PlainOwnerManagedBySharedPointerIsWatched)
{
    EventDispatcher d;
    int count = 0;
    auto owner = std::make_shared<Watched>();
    owner->count = &count;
    d.addEventListener("x", owner.get(), &Watched::onEvent);
    owner.reset();
    d.dispatchEvent("x"); // skipped, never called on a dead object
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, PreventDefaultOnlyOnCancelableEvents)
{
    EventDispatcher d;
    d.addEventListener("x", [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(d.dispatchEvent("x", false, true));
    EXPECT_TRUE(d.dispatchEvent("x", false, false));
}

TEST(EventDispatcher, StopImmediatePropagationEndsTheDispatch)
{
    EventDispatcher d;
    std::string order;
    d.addEventListener("x", [&](Event& e) {
        order += 'a';
        e.stopImmediatePropagation();
    });
    d.addEventListener("x", [&] { order += 'b'; });
    d.dispatchEvent("x");
    EXPECT_EQ(order, "a");
}

TEST(EventDispatcher, CaptureTargetBubble)
{
    Node root;
    Node parent(&root);
    Node child(&parent);
    std::string order;
    auto tag = [&](std::string name) {
        // name is copied because the parameter of tag is gone by the time the listener runs. The
        // digit is the phase: 1 capture, 2 target, 3 bubble.
        return [&order, name](Event& e) { order += name + std::to_string(static_cast<int>(e.eventPhase())) + " "; };
    };
    root.addEventListener("x", tag("rootC"), true);
    parent.addEventListener("x", tag("parentC"), true);
    child.addEventListener("x", tag("childC"), true); // capture listeners of the target do not run
    child.addEventListener("x", tag("child"));
    parent.addEventListener("x", tag("parent"));
    root.addEventListener("x", tag("root"));
    child.dispatchEvent("x", true);
    EXPECT_EQ(order, "rootC1 parentC1 child2 parent3 root3 ");
    order.clear();
    child.dispatchEvent("x", false);
    // A non-bubbling event still passes the ancestors on the way down; only the way back up is
    // left out.
    EXPECT_EQ(order, "rootC1 parentC1 child2 ");
    EXPECT_TRUE(child.willTrigger("x"));
    Node other(&root);
    // The node has no listener of its own, but willTrigger also looks at its ancestors and finds
    // those on root.
    EXPECT_TRUE(other.willTrigger("x"));
    EXPECT_FALSE(other.hasEventListener("x"));
}

TEST(EventDispatcher, StopPropagationFinishesTheCurrentNode)
{
    Node parent;
    Node child(&parent);
    std::string order;
    child.addEventListener("x", [&](Event& e) {
        order += 'a';
        e.stopPropagation();
    });
    child.addEventListener("x", [&] { order += 'b'; });
    parent.addEventListener("x", [&] { order += 'p'; });
    child.dispatchEvent("x", true);
    EXPECT_EQ(order, "ab");
}

TEST(EventDispatcher, RedispatchClonesAndTargetsFollow)
{
    Node parent;
    Node child(&parent);
    std::shared_ptr<Event> kept;
    EventDispatcher* currentSeen = nullptr;
    parent.addEventListener("x", [&](Event& e) {
        kept = e.shared_from_this();
        currentSeen = e.currentTarget();
    });
    auto event = std::make_shared<rt::TimerEvent>("x", true);
    child.dispatchEvent(event);
    EXPECT_EQ(kept, event);
    EXPECT_EQ(event->target(), &child);
    EXPECT_EQ(currentSeen, &parent);
    EXPECT_EQ(event->currentTarget(), nullptr);

    EventDispatcher other;
    std::shared_ptr<Event> second;
    other.addEventListener("x", [&](Event& e) { second = e.shared_from_this(); });
    // The event already has a target, so it is cloned for this dispatch. The cast below checks
    // that the clone keeps its derived class.
    other.dispatchEvent(event);
    ASSERT_TRUE(second);
    EXPECT_NE(second, event);
    EXPECT_NE(std::dynamic_pointer_cast<rt::TimerEvent>(second), nullptr);
    EXPECT_EQ(second->target(), &other);
    EXPECT_EQ(event->target(), &child); // the original keeps its own target
}

TEST(EventDispatcher, ListenerExceptionsReachTheCallerOrTheLoop)
{
    ManualLoop loop;
    const auto& errors = loop.recordUncaughtErrors();
    EventDispatcher d;
    d.addEventListener("x", [] { throw rt::RangeError("out of range", 1125); });
    // A direct caller gets the exception itself. From the timer below, the loop catches and
    // reports it, and the timer at 6 ms still runs.
    EXPECT_THROW(d.dispatchEvent("x"), rt::RangeError);
    rt::setTimeout([&] { d.dispatchEvent("x"); }, 5);
    int later = 0;
    rt::setTimeout([&] { ++later; }, 6);
    loop.advance(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "RangeError: out of range");
    EXPECT_EQ(later, 1);
}

TEST(EventDispatcher, ADispatcherDestroyedByItsListenerEndsTheDispatch)
{
    auto d = std::make_unique<EventDispatcher>();
    int after = 0;
    // Destroys the dispatcher while its dispatch is still on the stack, so nothing may touch its
    // members once this listener returns.
    d->addEventListener("x", [&] { d.reset(); });
    d->addEventListener("x", [&] { ++after; });
    auto event = std::make_shared<Event>("x");
    d->dispatchEvent(event);
    EXPECT_EQ(after, 0);
    // The event outlives the dispatcher here, and a target left set would point at a destroyed
    // object.
    EXPECT_EQ(event->target(), nullptr);
}

} // namespace
