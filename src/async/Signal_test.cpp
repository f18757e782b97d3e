/*
 * Checks signals, slots and slot lists through their public calls. Most tests add listeners that
 * write into a local vector or counter, dispatch, and compare what was recorded, so the expected
 * values also fix the order of the calls. Since the last listener added runs first, expected lists
 * read backwards from the order of the add calls. Other tests cover listener identity, error
 * texts, and what happens when a listener changes, throws through or destroys the signal it hears.
 */
#include "async/OnceSignal.h"
#include "async/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimble {
namespace {

using Calls = std::vector<std::string>;

TEST(Signal, ListenersRunLastAddedFirst)
{
    Signal<int> s;
    Calls calls;
    for (const char* name : {"a", "b", "c"})
        s.add([&calls, name](int v) { calls.push_back(name + std::to_string(v)); });
    s.dispatch(1);
    EXPECT_EQ(calls, (Calls {"c1", "b1", "a1"}));
}

TEST(Signal, DispatchWalksTheListAsItStoodWhenItBegan)
{
    // Each row is run on a fresh signal that is dispatched twice, so a change made during the
    // first walk shows up either at once or only in the second.
    struct Row {
        const char* name;
        // Builds the listeners (in the order added) on s, recording into calls.
        std::function<void(Signal<>& s, Calls& calls)> setup;
        Calls first; // calls of the first dispatch
        Calls second; // and of the second
    };
    const std::vector<Row> rows {
        {"added during a dispatch: heard from the next one",
            [](Signal<>& s, Calls& calls) {
                // The captured references name the loop's own signal and vector, not the setup
                // parameters, so they stay valid after setup returns.
                s.add([&s, &calls] {
                    calls.push_back("a");
                    // The new slot goes to the front, so the second dispatch records "late" before
                    // "a". That dispatch adds another one, which it does not hear either.
                    s.add([&calls] { calls.push_back("late"); });
                });
            },
            {"a"}, {"late", "a"}},
        {"removed by an earlier listener: still heard this time",
            [](Signal<>& s, Calls& calls) {
                // Created apart from add() because removal needs the same listener object again.
                auto b = Listener<>::create([&calls] { calls.push_back("b"); });
                s.add(b);
                s.add([&s, &calls, b] {
                    calls.push_back("a");
                    s.remove(b);
                });
            },
            {"a", "b"}, {"a"}},
        {"removeAll during a dispatch does not stop it",
            [](Signal<>& s, Calls& calls) {
                // Added first, so it stands behind the listener that empties the signal and would
                // be lost if the walk read the live list.
                s.add([&calls] { calls.push_back("b"); });
                s.add([&s, &calls] {
                    calls.push_back("a");
                    s.removeAll();
                });
            },
            {"a", "b"}, {}},
        {"a disabled slot is skipped",
            [](Signal<>& s, Calls& calls) {
                // Slot::execute reads the enabled flag at the moment of the call, so disabling
                // acts within the running dispatch, while a removal does not.
                auto b = s.add([&calls] { calls.push_back("b"); });
                s.add([&calls, b] {
                    calls.push_back("a");
                    b->setEnabled(false);
                });
            },
            {"a"}, {"a"}},
        {"a nested dispatch completes before the outer one goes on",
            [](Signal<>& s, Calls& calls) {
                s.add([&calls] { calls.push_back("b"); });
                // Shared ownership keeps the flag alive after setup returns. It stays true from
                // the first dispatch on, so the second one does not nest.
                auto nested = std::make_shared<bool>(false);
                s.add([&s, &calls, nested] {
                    calls.push_back("a");
                    if (!*nested) {
                        *nested = true;
                        // The outer call records "a", this one records "a" and "b", and then the
                        // outer walk records its own "b".
                        s.dispatch();
                    }
                });
            },
            {"a", "a", "b", "b"}, {"a", "b"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Signal<> s;
        Calls calls;
        row.setup(s, calls);
        s.dispatch();
        EXPECT_EQ(calls, row.first);
        // Without this the second comparison would still contain the calls of the first dispatch.
        calls.clear();
        s.dispatch();
        EXPECT_EQ(calls, row.second);
    }
}

TEST(Signal, AddOnce)
{
    Signal<std::string> s;
    int heard = 0;
    // No listener count is negative, so a remaining -1 would show that the listener never ran.
    int countSeen = -1;
    auto f = Listener<std::string>::create([&] {
        ++heard;
        countSeen = s.numListeners();
    });
    // A lasting listener, so that the count drops from 2 to 1, not to 0, when the once-slot
    // leaves.
    s.add([] {});
    s.addOnce(f);
    EXPECT_EQ(s.numListeners(), 2);
    s.dispatch("x");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(countSeen, 1); // gone before it ran
    s.dispatch("y");
    EXPECT_EQ(heard, 1);

    // A once-listener may add itself again from inside its call.
    OnceSignal<> once;
    int n = 0;
    std::shared_ptr<const Listener<>> self;
    // Captures self by reference, so the listener does not own itself through its own closure.
    self = Listener<>::create([&] {
        // The first dispatch makes n 1 and the second makes it 2, each adding the listener again
        // for the next dispatch. That leaves one slot waiting after two dispatches.
        if (++n < 3)
            once.addOnce(self);
    });
    once.addOnce(self);
    once.dispatch();
    once.dispatch();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(once.numListeners(), 1);
    once.removeAll();
    self.reset();
}

TEST(Signal, ListenerIdentity)
{
    Signal<int> s;
    int calls = 0;
    auto f = Listener<int>::create([&] { ++calls; });
    auto slot1 = s.add(f);
    auto slot2 = s.add(f);
    EXPECT_EQ(slot1, slot2);
    EXPECT_EQ(s.numListeners(), 1);
    s.dispatch(0);
    EXPECT_EQ(calls, 1);

    // A newly created listener is a different one even if its function does the same, so nothing
    // matches and null comes back.
    EXPECT_EQ(s.remove(Listener<int>::create([] {})), nullptr); // never added
    EXPECT_EQ(s.remove(f), slot1);
    EXPECT_EQ(s.numListeners(), 0);

    // A slot removes by listener: an old slot removes the listener's new registration.
    auto again = s.add(f);
    slot1->remove();
    EXPECT_EQ(s.numListeners(), 0);
    (void)again;
}

// Records which method ran as well as the order: onValue stores the dispatched number, onOther
// ignores it and stores -1.
struct Owner {
    std::vector<int> heard;
    void onValue(int v) { heard.push_back(v); }
    void onOther() { heard.push_back(-1); }
};

TEST(Signal, OwnerAndMemberPairs)
{
    Signal<int> s;
    auto owner = std::make_shared<Owner>();
    auto slot = s.add(owner, &Owner::onValue);
    EXPECT_EQ(s.add(owner, &Owner::onValue), slot); // the same pair names the same listener
    // The same owner with another method counts as a separate listener.
    s.add(owner, &Owner::onOther);
    EXPECT_EQ(s.numListeners(), 2);
    s.dispatch(3);
    // onOther was added last, so its -1 comes before the 3.
    EXPECT_EQ(owner->heard, (std::vector<int> {-1, 3}));
    EXPECT_EQ(s.remove(owner.get(), &Owner::onValue), slot);
    EXPECT_EQ(s.numListeners(), 1);

    // The owner is held weakly: once it is gone the signal skips and drops its listener.
    owner.reset();
    // onOther is still registered here. Slot::execute finds its listener expired and removes the
    // slot, so the count falls during this dispatch, not when the owner went away.
    s.dispatch(4);
    EXPECT_EQ(s.numListeners(), 0);
}

TEST(Signal, MisuseErrors)
{
    Signal<int> s;
    auto f = Listener<int>::create([] {});
    // Registers f as a once-listener for the whole test; the add() below conflicts with that kind,
    // and later addOnce(f) calls get the existing slot.
    s.addOnce(f);
    try {
        s.add(f);
        FAIL() << "no error";
    } catch (const rt::IllegalOperationError& e) {
        EXPECT_STREQ(
            e.what(), "You cannot addOnce() then add() the same listener without removing the relationship first.");
    }
    EXPECT_EQ(s.addOnce(f), s.addOnce(f)); // same kind twice: one slot

    struct Row {
        const char* name;
        std::function<void()> misuse;
        std::string text;
    };
    // Each misuse is wrapped in a function so that it throws inside the loop's try block and not
    // while the table is built.
    const std::vector<Row> rows {
        {"null listener", [&] { s.add(Signal<int>::ListenerRef()); }, "Given listener is null."},
        {"empty function", [&] { s.add(std::function<void(int)>()); }, "Given listener is null."},
        {"null listener set on a slot", [&] { s.addOnce(f)->setListener(nullptr); },
            "Given listener is null.\nDid you want to set enabled to false instead?"},
        {"slot without signal", [&] { Slot<int>(f, {}); }, "Internal signal reference has not been set yet."},
        {"list with a tail but no head", [] { SlotList<int>(nullptr, SlotList<int>::NIL); },
            "Parameter head cannot be null."},
        {"list without head and tail", [] { SlotList<int>(nullptr); },
            "Parameters head and tail are null. Use the NIL element instead."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.misuse();
            // Unlike FAIL(), this does not return from the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.message(), row.text);
        }
    }
}

// The walk goes once, thrower, "after". The once-slot has left before its call, the exception ends
// the walk, and the two lasting slots remain.
TEST(Signal, AThrowingListenerStopsTheDispatch)
{
    Signal<> s;
    Calls calls;
    s.add([&] { calls.push_back("after"); });
    s.add([] { throw std::runtime_error("listener"); });
    s.addOnce([&] { calls.push_back("once"); });
    EXPECT_THROW(s.dispatch(), std::runtime_error);
    EXPECT_EQ(calls, (Calls {"once"}));
    EXPECT_EQ(s.numListeners(), 2); // the once-slot already passed stays removed
}

TEST(Signal, AListenerMayDestroyTheSignalItHears)
{
    struct Model {
        Signal<int> changed;
    };
    auto model = std::make_shared<Model>();
    Calls calls;
    // Both listeners refer to model without owning it. A captured copy of the pointer would keep
    // the model alive through its own signal, and the reset below would destroy nothing.
    model->changed.add([&](int) { calls.push_back("second"); });
    model->changed.add([&](int) {
        calls.push_back("first");
        model.reset();
    });
    model->changed.dispatch(1);
    EXPECT_EQ(calls, (Calls {"first", "second"})); // the walk goes on over the list it took
    EXPECT_EQ(model, nullptr);
}

TEST(Signal, ParamsFollowTheDispatchedValues)
{
    Signal<int> s;
    std::vector<std::string> got;
    auto slot = s.add([&](int v, const std::vector<rt::Value>& params) {
        got.push_back(std::to_string(v));
        for (const auto& p : params)
            got.push_back(p.toString());
    });
    // Params belong to the slot and are passed at each call, so they can be set after add(). The
    // listener receives them as an extra argument after the dispatched values.
    slot->setParams({rt::Value(7)});
    s.dispatch(1);
    EXPECT_EQ(got, (std::vector<std::string> {"1", "7"}));
}

TEST(SlotList, SharesTheTailAndPrintsItself)
{
    Signal<> s;
    auto a = Listener<>::create([] {});
    auto b = Listener<>::create([] {});
    auto c = Listener<>::create([] {});
    // These slots are built by hand and never registered on s. They still need its core, because
    // the Slot constructor throws when given a reference that never had a signal.
    auto sa = std::make_shared<Slot<>>(a, s.weakCore());
    auto sb = std::make_shared<Slot<>>(b, s.weakCore(), true);
    auto sc = std::make_shared<Slot<>>(c, s.weakCore());
    // Each prepend returns a new list and leaves the one it was called on unchanged.
    auto list = SlotList<>::NIL.prepend(sa).prepend(sb).prepend(sc); // c, b, a
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(SlotList<>::NIL.length(), 0);
    EXPECT_EQ(list.find(b), sb);
    EXPECT_FALSE(list.contains(Listener<>::create([] {})));
    // The node in front of b is copied and the one behind it is shared, giving c, a.
    auto withoutB = list.filterNot(b);
    EXPECT_EQ(withoutB.length(), 2);
    EXPECT_EQ(withoutB.head(), sc);
    EXPECT_EQ(withoutB.tail().head(), sa);
    EXPECT_EQ(list.filterNot(c).head(), sb); // dropping the head is the tail itself
    // A null listener matches nothing, so the whole list comes back.
    EXPECT_EQ(list.filterNot(nullptr).length(), 3);
    // A list built from a head alone ends directly in NIL. The slot sb was made with once set,
    // which the text shows.
    EXPECT_EQ(SlotList<>(sb).toString(),
        "[List [Slot listener: function Function() {}, once: true, priority: 0, enabled: true] -> NIL]");
}

} // namespace
} // namespace brimble
