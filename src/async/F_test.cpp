/*
 * Checks which values reach a function through the F adapters, called directly or by a future or
 * signal, and then the FuncUtils helpers. Futures and signals here deliver synchronously, so
 * results are compared right after the call.
 */
#include "async/F.h"
#include "async/FuncUtils.h"
#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "runtime/values/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

using Args = std::vector<std::string>;

// The choice depends on the declared parameters against the bound count: two with one bound leaves
// room for a value, two with two bound does not.
TEST(F, CallbackShapeFollowsTheDeclaredParameters)
{
    Args got;
    auto two = [&got](rt::Value a, rt::Value b) { got = {a.toString(), b.toString()}; };
    auto three = [&got](rt::Value a, rt::Value b, rt::Value c) { got = {a.toString(), b.toString(), c.toString()}; };
    auto one = [&got](rt::Value a) { got = {a.toString()}; };

    // The calls capture the test's locals by reference, so the rows must run before the test
    // returns.
    struct Row {
        const char* name;
        std::function<void()> call;
        Args expected;
    };
    const std::vector<Row> rows {
        {"more parameters than bound: the adapter's values follow",
            [&] { F::callback(three, rt::Value(1))(rt::Value(2), rt::Value(3)); }, {"1", "2", "3"}},
        {"as many bound as declared: the adapter ignores its values",
            [&] { F::callback(one, rt::Value(1))(rt::Value(9)); }, {"1"}},
        {"nothing passed to a one-value adapter: undefined follows", [&] { F::callback(one)(); }, {"undefined"}},
        {"a future passes its value to a one-value adapter",
            [&] { Future<>::completed(rt::Value("v"))->onSuccess(F::callback(two, rt::Value("x"))); }, {"x", "v"}},
        {"a future calls an adapter without room as it is",
            [&] { Future<>::completed(rt::Value("v"))->onSuccess(F::callback(two, rt::Value("x"), rt::Value("y"))); },
            {"x", "y"}},
        {"a signal's value reaches the adapter",
            [&] {
                Signal<rt::Value> s;
                s.add(F::callback(two, rt::Value("x")));
                s.dispatch(rt::Value(4));
            },
            {"x", "4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, an adapter that never calls its function could pass on the previous row's
        // result.
        got.clear();
        row.call();
        EXPECT_EQ(got, row.expected);
    }

    int calls = 0;
    auto none = [&calls] { ++calls; };
    // Zero parameters are not more than zero bound, so the adapter accepts both numbers and drops
    // them.
    F::callback(none)(1, 2);
    EXPECT_EQ(calls, 1);
}

TEST(F, EventListenerAndIdentity)
{
    int calls = 0;
    auto handler = F::eventListener([&calls] { ++calls; });
    rt::Event e("x");
    handler(e);
    EXPECT_EQ(calls, 1);

    auto source = TriggerFuture<>::create();
    std::string got;
    // The mapper takes no parameter, so the source's value is dropped and the mapped future
    // succeeds with 7.
    source->map(F::identity(rt::Value(7)))->onSuccess([&](const rt::Value& v) { got = v.toString(); });
    source->complete("anything");
    EXPECT_EQ(got, "7");
}

TEST(FuncUtils, IsEmptyObject)
{
    EXPECT_TRUE(FuncUtils::isEmptyObject(rt::Value::null()));
    EXPECT_TRUE(FuncUtils::isEmptyObject(rt::Value::newObject()));
    EXPECT_FALSE(FuncUtils::isEmptyObject(rt::Value::object({{"a", rt::Value(1)}})));
    // An array counts as empty only without elements and without named members.
    EXPECT_FALSE(FuncUtils::isEmptyObject(rt::Value::array({rt::Value(1)})));
}

TEST(FuncUtils, ShuffleArrayMovesEveryElementAndKeepsTheList)
{
    // A fixed seed makes the shuffles repeatable from run to run.
    rt::seedRandom(7);
    auto empty = rt::Array::create();
    // Compares the pointers: the same list must come back, not a copy.
    EXPECT_EQ(FuncUtils::shuffleArray(empty), empty);
    EXPECT_EQ(empty->length(), 0u);

    auto one = rt::Array::create({rt::Value(1)});
    EXPECT_EQ(FuncUtils::shuffleArray(one)->join(), "1");

    for (int i = 0; i < 20; ++i) {
        auto pair = rt::Array::create({rt::Value(1), rt::Value(2)});
        // Holds for every random value: index 1 can only swap with index 0, and index 0 then swaps
        // with itself.
        EXPECT_EQ(FuncUtils::shuffleArray(pair)->join(), "2,1");
        std::vector<int> v {0, 1, 2, 3, 4, 5};
        FuncUtils::shuffleArray(v);
        for (int k = 0; k < 6; ++k)
            EXPECT_NE(v[k], k);
    }
}

} // namespace
} // namespace brimble
