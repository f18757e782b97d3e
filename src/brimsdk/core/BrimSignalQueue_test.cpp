/*
 * Checks the rules of the signal queue: what makes a pair of signal and value a repeat, in which
 * order a release dispatches, and what listeners may do to the queue while a release runs. Each
 * test queues pairs on the one shared instance, releases them and compares the texts its listeners
 * wrote down with the expected list. The return value of queueing and signalIsQueued() show the
 * waiting state in between. As the instance is shared, the fixture resets it around each test.
 */
#include "brimsdk/core/BrimSignalQueue.h"

#include "brimsdk/core/TestModels.h"

#include <gtest/gtest.h>

namespace {

using namespace brim;
using brim::testing::TestApp;
using brim::testing::TestUser;
using rt::Value;

// The reset on both sides of a test keeps pairs queued by one test from being dispatched in the
// next, and lets a test start whatever ran before it.
class BrimSignalQueueTest : public ::testing::Test {
protected:
    void SetUp() override { BrimSignalQueue::resetForTesting(); }
    void TearDown() override { BrimSignalQueue::resetForTesting(); }
    BrimSignalQueue& queue() { return BrimSignalQueue::instance(); }

    std::vector<std::string> heard;
    // Makes a signal whose listener appends "name:id" to heard, or "name:null" for a null model,
    // so one list shows which signal fired, with what, and when. The listener holds this, so the
    // signal must not fire once the fixture is gone.
    ModelSignalPtr recording(const std::string& name)
    {
        auto s = std::make_shared<ModelSignal>();
        s->add([this, name](const BrimModelPtr& m) { heard.push_back(name + ":" + (m ? m->id() : "null")); });
        return s;
    }
};

TEST_F(BrimSignalQueueTest, SecondConstructionThrows)
{
    // Makes sure the one instance exists; the direct construction after it is then the second and
    // has to throw.
    queue();
    EXPECT_THROW(BrimSignalQueue(), rt::Error);
}

TEST_F(BrimSignalQueueTest, PairsAreQueuedOnceAndDispatchedInQueueOrder)
{
    auto a = std::make_shared<TestUser>("a");
    auto b = std::make_shared<TestUser>("b");
    auto one = recording("one");
    auto two = recording("two");
    // The result says whether the pair was already waiting: false for a new pair, true for a
    // repeat. Signal and value count together, so a on two and b on one are both new although a
    // and one were seen before.
    EXPECT_FALSE(queue().queueSignalWithValue(one, Value(a)));
    EXPECT_TRUE(queue().queueSignalWithValue(one, Value(a)));
    EXPECT_FALSE(queue().queueSignalWithValue(two, Value(a)));
    EXPECT_FALSE(queue().queueSignalWithValue(one, Value(b)));
    EXPECT_TRUE(queue().signalIsQueued(two, Value(a)));
    EXPECT_FALSE(queue().signalIsQueued(two, Value(b)));
    queue().releaseSignalDispatchQueue();
    // Four calls give three dispatches: the repeat of one:a is dropped and the first keeps its
    // place in front.
    EXPECT_EQ(heard, (std::vector<std::string> {"one:a", "two:a", "one:b"}));
    EXPECT_FALSE(queue().signalIsQueued(one, Value(a)));
    EXPECT_FALSE(queue().queueSignalWithValue(one, Value(a))) << "queued again after the release";
}

TEST_F(BrimSignalQueueTest, PreAndPostQueueReportTheChangedClasses)
{
    std::vector<std::string> events;
    auto names = [](const BrimSignalQueue::ClassList& l) {
        std::string s;
        for (auto* c : l)
            s += std::string(c->name()) + ",";
        return s;
    };
    queue().preQueue->add([&](const BrimSignalQueue::ClassList& l) { events.push_back("pre " + names(l)); });
    queue().postQueue->add([&](const BrimSignalQueue::ClassList& l) { events.push_back("post " + names(l)); });
    queue().releaseSignalDispatchQueue();
    EXPECT_TRUE(events.empty()) << "an empty release dispatches nothing";

    auto s = std::make_shared<ModelSignal>();
    s->add([&](const BrimModelPtr& m) { events.push_back("model " + (m ? m->id() : std::string("null"))); });
    queue().queueSignalWithValue(s, Value::null());
    queue().releaseSignalDispatchQueue();
    // With no class to report, neither preQueue nor postQueue fires, although the null itself
    // still reaches the listener.
    EXPECT_EQ(events, (std::vector<std::string> {"model null"})) << "a null value records no class";

    events.clear();
    queue().queueSignalWithValue(s, Value(std::make_shared<TestUser>("1")));
    queue().queueSignalWithValue(s, Value(std::make_shared<TestApp>("2")));
    queue().queueSignalWithValue(s, Value(std::make_shared<TestUser>("3")));
    queue().releaseSignalDispatchQueue();
    // Three models but two classes: TestUser is listed once, at the place where it first came up.
    // The two hooks frame the whole release, not each pair.
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "pre TestUser,TestApp,", "model 1", "model 2", "model 3", "post TestUser,TestApp,"}));
}

TEST_F(BrimSignalQueueTest, ListenersQueueAndReleaseOnTheNextQueue)
{
    auto a = std::make_shared<TestUser>("a");
    auto b = std::make_shared<TestUser>("b");
    auto late = recording("late");
    auto inner = recording("inner");
    auto outer = std::make_shared<ModelSignal>();
    outer->add([&](const BrimModelPtr&) {
        heard.push_back("outer");
        // Queued while the outer release is running, this pair goes out in the nested release on
        // the next line, and so is heard before second:b, which the outer release still holds.
        queue().queueSignalWithValue(late, Value(a));
        queue().releaseSignalDispatchQueue(); // dispatches only what came after the outer release began
        // Comes after the nested release, and the outer one works only through the pairs it began
        // with, so inner:b waits for the next release.
        queue().queueSignalWithValue(inner, Value(b));
    });
    auto second = recording("second");
    queue().queueSignalWithValue(outer, Value(a));
    queue().queueSignalWithValue(second, Value(b));
    queue().releaseSignalDispatchQueue();
    EXPECT_EQ(heard, (std::vector<std::string> {"outer", "late:a", "second:b"}));
    heard.clear();
    queue().releaseSignalDispatchQueue();
    EXPECT_EQ(heard, (std::vector<std::string> {"inner:b"}));
}

TEST_F(BrimSignalQueueTest, TextsAreValuesByTheirCharactersAndPurgeDropsAll)
{
    std::vector<std::string> texts;
    auto s = std::make_shared<brimble::Signal<Value>>();
    s->add([&](const Value& v) { texts.push_back(v.toString()); });
    // A text made from std::string and one made from a literal are the same value when their
    // characters match, so the second call reports a repeat.
    EXPECT_FALSE(queue().queueSignalWithValue(s, Value(std::string("x"))));
    EXPECT_TRUE(queue().queueSignalWithValue(s, Value("x")));
    // The purge discards the waiting pair without dispatching it, so the release that follows
    // finds nothing to send.
    queue().purgeSignalDispatchQueue();
    queue().releaseSignalDispatchQueue();
    EXPECT_TRUE(texts.empty());
}

TEST_F(BrimSignalQueueTest, ThousandsOfValuesKeepTheirOrderAndRepeatsStayDropped)
{
    // Enough values to grow the queue's index several times, each queued on two signals and
    // repeated after the growth; numbers, -0 and texts are values by content, models by identity.
    auto one = recording("one");
    auto two = recording("two");
    std::vector<std::shared_ptr<TestUser>> users;
    std::vector<std::string> expected;
    // Puts 6000 pairs in the queue, the two signals taking turns. The expected list grows in the
    // same order, so the comparison at the end catches a pair that moved as well as one that was
    // lost.
    for (int i = 0; i < 3000; ++i) {
        users.push_back(std::make_shared<TestUser>(std::to_string(i)));
        EXPECT_FALSE(queue().queueSignalWithValue(one, Value(users.back())));
        EXPECT_FALSE(queue().queueSignalWithValue(two, Value(users.back())));
        expected.push_back("one:" + std::to_string(i));
        expected.push_back("two:" + std::to_string(i));
    }
    // Asserts instead of expecting, so a broken lookup stops at its first miss and does not report
    // thousands.
    for (const auto& u : users) {
        ASSERT_TRUE(queue().queueSignalWithValue(two, Value(u)));
        ASSERT_TRUE(queue().signalIsQueued(one, Value(u)));
    }
    EXPECT_FALSE(queue().signalIsQueued(one, Value(std::make_shared<TestUser>("0")))) << "another instance, same id";

    std::vector<std::string> values;
    auto plain = std::make_shared<brimble::Signal<Value>>();
    plain->add([&](const Value& v) { values.push_back(v.toString()); });
    // 0 and -0.0 compare equal, so the second is a repeat; the text "0" and the boolean are values
    // of their own. Five calls therefore deliver three values, and the first two print alike.
    EXPECT_FALSE(queue().queueSignalWithValue(plain, Value(0)));
    EXPECT_TRUE(queue().queueSignalWithValue(plain, Value(-0.0)));
    EXPECT_FALSE(queue().queueSignalWithValue(plain, Value("0")));
    EXPECT_FALSE(queue().queueSignalWithValue(plain, Value(true)));
    EXPECT_TRUE(queue().queueSignalWithValue(plain, Value(true)));

    queue().releaseSignalDispatchQueue();
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(values, (std::vector<std::string> {"0", "0", "true"}));
}

TEST_F(BrimSignalQueueTest, AListenerAddedDuringAReleaseHearsItsSignalsLaterPairs)
{
    // The second signal has nobody listening when it is queued; the first one's listener adds one.
    auto a = std::make_shared<TestUser>("a");
    auto b = std::make_shared<TestUser>("b");
    auto first = std::make_shared<ModelSignal>();
    auto second = std::make_shared<ModelSignal>();
    first->add([&](const BrimModelPtr&) {
        heard.push_back("first");
        second->add([&](const BrimModelPtr& m) { heard.push_back("second:" + (m ? m->id() : "null")); });
    });
    queue().queueSignalWithValue(second, Value(a));
    queue().queueSignalWithValue(first, Value(b));
    queue().queueSignalWithValue(second, Value(b));
    queue().queueSignalWithValue(second, Value::null());
    queue().releaseSignalDispatchQueue();
    // second:a is absent because its turn came before first had run, when nobody was listening,
    // and it is not sent again later. The pairs behind first find the new listener, the null one
    // included.
    EXPECT_EQ(heard, (std::vector<std::string> {"first", "second:b", "second:null"}));
}

} // namespace
