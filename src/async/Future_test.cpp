/*
 * Checks how futures complete, call back and combine; callbacks run synchronously, inside the
 * complete, fail or dispatch call that triggers them, so no loop is needed. The combinator tables
 * build a combination of two pending futures, replay a list of completions on them and compare the
 * outcome as text, such as "ok:5", "err:5" or "pending". The single tests cover what a table can't
 * show: callback order, reentrant completion, exceptions, lifetime, overridden hooks, type
 * constraints and the removal of signal and event listeners.
 */
#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimble {
namespace {

using TF = std::shared_ptr<TriggerFuture<int>>;

// A left becomes "err:" plus the failure's text, a right "ok:" plus its value, so a join that
// succeeds with null reads "ok:null".
template<typename T> std::string describe(const Either<Failure, T>& r)
{
    if (r.isLeft())
        return "err:" + r.left().toString();
    // The branch not taken is not instantiated, so T needs to support just one of the two
    // conversions.
    if constexpr (std::is_same_v<T, rt::Value>)
        return "ok:" + r.right().toString();
    else
        return "ok:" + std::to_string(r.right());
}

// Watches a future: the text of its outcome, "pending" until it completes.
template<typename X> std::function<std::string()> watch(const std::shared_ptr<X>& f)
{
    // The callback and the returned reader share this string. The reader does not hold the future,
    // so watching never keeps a future alive, and the outcome stays readable after the future is
    // gone.
    auto text = std::make_shared<std::string>("pending");
    // On a complete future this callback runs during registration, so watch(f)() gives the outcome
    // right away.
    f->onResult([text](const auto& r) { *text = describe(r); });
    return [text] { return *text; };
}

// One completion to replay. The value is the result when ok is true and the error otherwise: {'a',
// false, 3} fails a with 3, which reads "err:3".
struct Step {
    char which; // 'a' or 'b'
    bool ok;
    int value;
};

// One table case. combine receives two fresh pending futures and returns a reader for the outcome;
// the steps then run in order, and the reader is called once after the last. An empty step list
// checks the state before any completion.
struct CombinatorRow {
    const char* name;
    std::function<std::function<std::string()>(TF a, TF b)> combine;
    std::vector<Step> steps;
    std::string expected;
};

void run(const std::vector<CombinatorRow>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto a = TriggerFuture<int>::create();
        auto b = TriggerFuture<int>::create();
        // Combining comes before the first step, so a row sees its futures pending. A case for an
        // already complete future has to create one inside combine or in the step function.
        auto outcome = row.combine(a, b);
        for (const auto& s : row.steps) {
            // Any letter other than 'a' selects b.
            auto& f = s.which == 'a' ? a : b;
            if (s.ok)
                f->complete(s.value);
            else
                f->fail(s.value);
        }
        EXPECT_EQ(outcome(), row.expected);
    }
}

// For combinators that act on both futures instead of returning a new one; reads like "a=ok:3
// b=err:3".
auto twoOutcomes(const TF& a, const TF& b)
{
    auto wa = watch(a);
    auto wb = watch(b);
    return [wa, wb] { return "a=" + wa() + " b=" + wb(); };
}

// The signature of the function matters for refine: with a parameter it is skipped on a failure,
// without one it runs on a failure too. Mappers that must not run throw, so a wrong call would
// escape from the step that triggered it.
TEST(FutureCombinators, MapMapResultAndRefine)
{
    run({
        {"map: value through a mapper with a parameter",
            [](TF a, TF) { return watch(a->map([](int v) { return v * 2; })); }, {{'a', true, 5}}, "ok:10"},
        {"map: parameterless mapper replaces the value", [](TF a, TF) { return watch(a->map([] { return 9; })); },
            {{'a', true, 5}}, "ok:9"},
        {"map: failure passes unchanged and the mapper is not called",
            [](TF a, TF) { return watch(a->map([](int) -> int { throw std::logic_error("mapper called"); })); },
            {{'a', false, 3}}, "err:3"},
        {"map: pending until the source completes", [](TF a, TF) { return watch(a->map([](int v) { return v; })); }, {},
            "pending"},
        {"mapResult: mapper sees the failing result",
            [](TF a, TF) {
                // The failure arrives as a left holding 4, and 100 + 4 gives "ok:104": a mapper
                // can turn a failure into a success. The other branch would show as
                // "err:unexpected".
                return watch(a->mapResult([](const Either<Failure, int>& r) {
                    return r.isLeft() ? Either<Failure, int>::Right(100 + r.left().value().toInt32())
                                      : Either<Failure, int>::Left("unexpected");
                }));
            },
            {{'a', false, 4}}, "ok:104"},
        {"mapResult: parameterless mapper",
            [](TF a, TF) { return watch(a->mapResult([] { return Either<Failure, int>::Left("X"); })); },
            {{'a', true, 1}}, "err:X"},
        {"refine with a parameter: success refined into a failure",
            [](TF a, TF) { return watch(a->refine([](int v) { return Either<Failure, int>::Left(v + 1); })); },
            {{'a', true, 1}}, "err:2"},
        {"refine with a parameter: failure passes unchanged",
            [](TF a, TF) { return watch(a->refine([](int v) { return Either<Failure, int>::Right(v); })); },
            {{'a', false, 6}}, "err:6"},
        {"refine without a parameter runs after a failure too",
            [](TF a, TF) { return watch(a->refine([] { return Either<Failure, int>::Right(8); })); }, {{'a', false, 6}},
            "ok:8"},
    });
}

// The outcome comes from the future that the step returns, not from the source. In the last row b
// is complete before a, so the step hands back a finished future and its 3 is taken at once.
TEST(FutureCombinators, ChainAndChainResult)
{
    run({
        {"chain: the step's future decides", [](TF a, TF b) { return watch(a->chain([b](int) { return b; })); },
            {{'a', true, 1}, {'b', true, 2}}, "ok:2"},
        {"chain: waits for the step's future", [](TF a, TF b) { return watch(a->chain([b] { return b; })); },
            {{'a', true, 1}}, "pending"},
        {"chain: step future already complete",
            [](TF a, TF) { return watch(a->chain([](int v) { return Future<int>::completed(v + 40); })); },
            {{'a', true, 2}}, "ok:42"},
        {"chain: failure skips the step",
            [](TF a, TF b) { return watch(a->chain([b](int) -> TF { throw std::logic_error("step called"); })); },
            {{'a', false, 7}}, "err:7"},
        {"chain: step future fails", [](TF a, TF b) { return watch(a->chain([b](int) { return b; })); },
            {{'a', true, 1}, {'b', false, 9}}, "err:9"},
        {"chainResult: the step sees a failure",
            [](TF a, TF) {
                // The source's failure does not pass on by itself here: the step sees it and
                // answers -1, a value distinct from the 1 it would give for a success.
                return watch(a->chainResult(
                    [](const Either<Failure, int>& r) { return Future<int>::completed(r.isLeft() ? -1 : 1); }));
            },
            {{'a', false, 7}}, "ok:-1"},
        {"chainResult: parameterless step", [](TF a, TF b) { return watch(a->chainResult([b] { return b; })); },
            {{'b', true, 3}, {'a', false, 7}}, "ok:3"},
    });
}

// When both sides of or_ fail, the errors are listed by position, a's before b's, whichever failed
// first. The rows for unless, mutex, sync and bind watch a and b themselves, because these
// combinators change the futures they are called on.
TEST(FutureCombinators, JoinOrUnlessMutexSync)
{
    run({
        {"join: both succeed", [](TF a, TF b) { return watch(a->join(b)); }, {{'a', true, 1}, {'b', true, 2}},
            "ok:null"},
        {"join: one pending", [](TF a, TF b) { return watch(a->join(b)); }, {{'a', true, 1}}, "pending"},
        {"join: first error wins even if the other succeeds later", [](TF a, TF b) { return watch(a->join(b)); },
            {{'a', false, 5}, {'b', true, 2}}, "err:5"},
        {"join: error of the second", [](TF a, TF b) { return watch(a->join(b)); }, {{'a', true, 1}, {'b', false, 6}},
            "err:6"},
        {"or: first success", [](TF a, TF b) { return watch(a->or_(b)); }, {{'b', true, 2}, {'a', true, 1}}, "ok:2"},
        {"or: a fails, b succeeds", [](TF a, TF b) { return watch(a->or_(b)); }, {{'a', false, 1}, {'b', true, 2}},
            "ok:2"},
        {"or: one failure is not enough", [](TF a, TF b) { return watch(a->or_(b)); }, {{'a', false, 1}}, "pending"},
        {"or: a then b fail", [](TF a, TF b) { return watch(a->or_(b)); }, {{'a', false, 1}, {'b', false, 2}},
            "err:1,2"},
        {"or: b then a fail, same order", [](TF a, TF b) { return watch(a->or_(b)); },
            {{'b', false, 2}, {'a', false, 1}}, "err:1,2"},
        {"unless: b's success fails a with b's value",
            [](TF a, TF b) {
                // b's success value 5 becomes a's error.
                a->unless(b);
                return watch(a);
            },
            {{'b', true, 5}}, "err:5"},
        {"unless: b fails, a unaffected",
            [](TF a, TF b) {
                // Only a success of b counts, so a stays pending and can still complete.
                a->unless(b);
                return watch(a);
            },
            {{'b', false, 5}}, "pending"},
        {"unless: a complete first keeps its outcome",
            [](TF a, TF b) {
                // a already holds 1 when b succeeds, so the attempt to fail it is ignored as a
                // second completion.
                a->unless(b);
                return watch(a);
            },
            {{'a', true, 1}, {'b', true, 5}}, "ok:1"},
        {"mutex: a wins",
            [](TF a, TF b) {
                // a's success fails b with the same value 3. The later complete(4) on b then comes
                // too late and changes nothing.
                a->mutex(b);
                return twoOutcomes(a, b);
            },
            {{'a', true, 3}, {'b', true, 4}}, "a=ok:3 b=err:3"},
        {"mutex: b wins",
            [](TF a, TF b) {
                a->mutex(b);
                return twoOutcomes(a, b);
            },
            {{'b', true, 4}}, "a=err:4 b=ok:4"},
        {"mutex: a failure decides nothing for b",
            [](TF a, TF b) {
                // A failure is not a win: b stays pending and could still succeed.
                a->mutex(b);
                return twoOutcomes(a, b);
            },
            {{'a', false, 4}}, "a=err:4 b=pending"},
        {"sync: b completes a",
            [](TF a, TF b) {
                // Unlike mutex, sync carries a failure across as well.
                a->sync(b);
                return twoOutcomes(a, b);
            },
            {{'b', false, 8}}, "a=err:8 b=err:8"},
        {"sync: a completes b",
            [](TF a, TF b) {
                // b already took 8 from a, so the replayed complete(1) on b is dropped.
                a->sync(b);
                return twoOutcomes(a, b);
            },
            {{'a', true, 8}, {'b', true, 1}}, "a=ok:8 b=ok:8"},
        {"copy follows its source", [](TF a, TF) { return watch(a->copy()); }, {{'a', false, 2}}, "err:2"},
        {"bind: trigger completes with the other's outcome",
            [](TF a, TF b) {
                a->bind(b);
                return watch(a);
            },
            {{'b', true, 6}}, "ok:6"},
    });
}

TEST(Future, CallbacksOnACompleteFutureRunInsideTheRegistration)
{
    int got = 0;
    bool errorCalled = false;
    // onSuccess returns a future, so registrations can be chained. Both have finished by the next
    // line, which is why got can be checked without a further trigger.
    Future<int>::completed(5)->onSuccess([&](int v) { got = v; })->onError([&] { errorCalled = true; });
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(errorCalled);
}

// Success callbacks run before result callbacks, even though "result 1" was registered first;
// within the success callbacks the order of registration holds. The error callback never appears
// in the list, as the future succeeds.
TEST(Future, OrderOfCallbacks)
{
    std::vector<std::string> order;
    auto f = TriggerFuture<int>::create();
    f->onResult([&] { order.push_back("result 1"); });
    f->onSuccess([&](int) { order.push_back("success 1"); });
    f->onSuccess([&] {
        order.push_back("success 2");
        // Registered while completing: runs at once, ahead of what still waits.
        f->onResult([&](const Either<Failure, int>& r) { order.push_back("late result " + describe(r)); });
    });
    f->onError([&] { order.push_back("error"); });
    f->complete(1);
    EXPECT_EQ(order, (std::vector<std::string> {"success 1", "success 2", "late result ok:1", "result 1"}));
}

TEST(Future, ASecondCompletionIsIgnoredAlsoFromInsideACallback)
{
    auto f = TriggerFuture<int>::create();
    std::vector<std::string> seen;
    f->onResult([&](const Either<Failure, int>& r) {
        seen.push_back(describe(r));
        // The future counts as complete before its callbacks run, so both calls return without
        // effect. Otherwise they would enter this callback again without end.
        f->fail(2);
        f->complete(3);
    });
    // Runs after the nested fail and complete, and still sees "ok:1": the stored result was not
    // replaced.
    f->onResult([&](const Either<Failure, int>& r) { seen.push_back(describe(r)); });
    f->complete(1);
    f->fail(4);
    EXPECT_EQ(seen, (std::vector<std::string> {"ok:1", "ok:1"}));

    // The same rule with a failure first: the later success does not repair it.
    auto g = TriggerFuture<int>::create();
    g->fail(1);
    g->complete(2);
    EXPECT_EQ(watch(g)(), "err:1");
}

TEST(Future, AThrowingCallbackReachesTheCompleterAndStopsTheRest)
{
    auto f = TriggerFuture<int>::create();
    bool later = false;
    f->onSuccess([] { throw std::runtime_error("boom"); });
    f->onSuccess([&] { later = true; });
    // The exception leaves through complete, so whoever completes a future must expect errors from
    // its consumers' callbacks. The second success callback is skipped.
    EXPECT_THROW(f->complete(1), std::runtime_error);
    EXPECT_TRUE(f->isComplete());
    EXPECT_FALSE(later);
    // Still complete with its outcome; new callbacks run at once.
    EXPECT_EQ(watch(f)(), "ok:1");

    // Through a combinator: the mapper's exception reaches the source's completer.
    auto a = TriggerFuture<int>::create();
    auto mapped = a->map([](int) -> int { throw std::runtime_error("mapper"); });
    EXPECT_THROW(a->complete(1), std::runtime_error);
    // The exception left before the mapper had a value to pass on, so the derived future gets
    // neither a result nor an error and stays pending.
    EXPECT_FALSE(mapped->isComplete());

    // A callback registered on a complete future throws into the registering call.
    EXPECT_THROW(Future<int>::completed(1)->onSuccess([] { throw std::runtime_error("now"); }), std::runtime_error);
}

TEST(Future, AStepWithoutFutureIsANullReference)
{
    auto a = TriggerFuture<int>::create();
    auto n = a->chain([](int) { return FuturePtr<int>(); });
    // The step returned a null pointer. Its use raises the error in a's completer, and n is left
    // pending instead of failed.
    EXPECT_THROW(a->complete(1), rt::TypeError);
    EXPECT_FALSE(n->isComplete());
}

TEST(Future, ReentrantCompletionThroughCombinators)
{
    // a's callback completes b while a completes: sync must not loop, and both end with a's outcome.
    auto a = TriggerFuture<int>::create();
    auto b = TriggerFuture<int>::create();
    a->sync(b);
    // Runs nested: completing a with 1 makes sync complete b, whose callback then tries a again
    // with 99. By then a holds its outcome, so 99 is ignored and the chain ends.
    b->onSuccess([&] { a->complete(99); });
    a->complete(1);
    EXPECT_EQ(watch(a)(), "ok:1");
    EXPECT_EQ(watch(b)(), "ok:1");
}

TEST(Future, ACallbackMayDropTheLastReferenceToItsFuture)
{
    // Completing: the producer's call runs on a future that only a consumer's holder keeps.
    auto holder = std::make_shared<FuturePtr<int>>();
    auto t = TriggerFuture<int>::create();
    *holder = t;
    std::vector<std::string> seen;
    // The callback owns the holder and the holder owns the future, a cycle that lasts until the
    // reset below breaks it.
    t->onSuccess([&seen, holder] {
        seen.push_back("drop");
        holder->reset();
    });
    t->onResult([&] { seen.push_back("result"); });
    std::weak_ptr<Future<int>> weak = t;
    // A raw pointer, so that the producer adds no reference. Once t is reset, the holder has the
    // only strong one.
    TriggerFuture<int>* producer = t.get();
    t.reset();
    // The first callback drops that last reference while this call is still on the stack. The call
    // has to keep the future alive itself, or "result" would be reached through a destroyed
    // object.
    producer->complete(1);
    EXPECT_EQ(seen, (std::vector<std::string> {"drop", "result"}));
    // That protection ends with the call: nothing may hold the future afterwards.
    EXPECT_TRUE(weak.expired());

    // Registering on a complete future, the callback running at once.
    auto held = std::make_shared<FuturePtr<int>>(Future<int>::completed(1));
    bool chained = false;
    (*held)->onSuccess([held] { held->reset(); })->onResult([&] { chained = true; });
    // onSuccess still had to return a usable future for the chained onResult, although its
    // callback had just emptied the holder.
    EXPECT_TRUE(chained);
    EXPECT_EQ(*held, nullptr);
}

TEST(Future, ACombinedFutureOutlivesItsCaller)
{
    // Only the source's producer holds the source; the derived future and its callbacks live on.
    auto a = TriggerFuture<int>::create();
    int got = 0;
    // The pointer that map returns is gone after this statement, so a's callback must hold the
    // derived future until a completes: 1 + 1 = 2.
    a->map([](int v) { return v + 1; })->onSuccess([&](int v) { got = v; });
    a->complete(1);
    EXPECT_EQ(got, 2);
}

// A producer with a type constraint, as subclasses are.
class ConstrainedFuture : public Future<> {
public:
    using Future::_complete;
    using Future::Future;
};

TEST(Future, JoinAndOrNeitherLeakNorForgetAFutureThatIsGone)
{
    {
        // Pending and dropped: LeakSanitizer fails the run if the pair keeps itself alive.
        auto a = TriggerFuture<int>::create();
        auto b = TriggerFuture<int>::create();
        a->join(b);
        a->or_(b);
    }
    auto a = TriggerFuture<int>::create();
    // The completed future is a temporary that dies with this statement. Its success has to be
    // recorded while joining, which leaves a as the only one to wait for.
    auto joined = watch(a->join(TriggerFuture<int>::completed(1)));
    auto failedB = TriggerFuture<int>::create();
    auto either = watch(a->or_(failedB));
    failedB->fail(2);
    failedB.reset(); // gone after failing: its error still counts
    EXPECT_EQ(joined(), "pending");
    // One failure settles both combinations: or_ now has both errors, 1 from a and the remembered
    // 2 from failedB, while join needs only a's.
    a->fail(1);
    EXPECT_EQ(either(), "err:1,2");
    EXPECT_EQ(joined(), "err:1");

    auto c = TriggerFuture<int>::create();
    auto joinedAfter = watch(c->join(TriggerFuture<int>::completed(1)));
    c->complete(3); // the other succeeded and is gone
    EXPECT_EQ(joinedAfter(), "ok:null");
}

TEST(Future, JoinOfTwoCompleteFuturesFailsWhenEitherFailed)
{
    EXPECT_EQ(watch(Future<int>::completed(1)->join(Future<int>::failed(2)))(), "err:2");
    EXPECT_EQ(watch(Future<int>::failed(2)->join(Future<int>::completed(1)))(), "err:2");
    // With two failures the error of the future that join is called on is reported, 2 and not 3.
    EXPECT_EQ(watch(Future<int>::failed(2)->join(Future<int>::failed(3)))(), "err:2");
    EXPECT_EQ(watch(Future<int>::completed(1)->join(Future<int>::completed(2)))(), "ok:null");
}

// Records which completion hook each completion reached.
class HookedFuture : public TriggerFuture<int> {
public:
    // Hides the inherited create, which would build a plain TriggerFuture that records nothing.
    static std::shared_ptr<HookedFuture> create() { return std::make_shared<HookedFuture>(); }
    std::vector<std::string> hooks;

protected:
    // Each override notes its name and then calls the base, so the future still completes
    // normally. A hook that did not forward would leave it pending.
    void _complete(int value) override
    {
        hooks.push_back("complete");
        TriggerFuture<int>::_complete(value);
    }
    void _fail(Failure error) override
    {
        hooks.push_back("fail");
        TriggerFuture<int>::_fail(std::move(error));
    }
    // A failure that enters through _fail arrives here next, so one failure leaves two entries,
    // "fail" and then "either".
    void _completeEither(Result res) override
    {
        hooks.push_back("either");
        TriggerFuture<int>::_completeEither(std::move(res));
    }
};

TEST(Future, CombinatorsReachTheOverriddenHooks)
{
    auto a = HookedFuture::create();
    auto b = TriggerFuture<int>::create();
    a->unless(b);
    b->complete(5);
    // unless fails a through the virtual _fail, so a subclass can intercept a failure caused by
    // another future.
    EXPECT_EQ(a->hooks, (std::vector<std::string> {"fail", "either"}));

    auto c = HookedFuture::create();
    auto d = HookedFuture::create();
    c->mutex(d);
    c->complete(1);
    // The public complete goes straight to _completeEither, so no "complete" entry appears. A
    // subclass that must see every completion in this test has to override _completeEither.
    EXPECT_EQ(c->hooks, (std::vector<std::string> {"either"}));
    EXPECT_EQ(d->hooks, (std::vector<std::string> {"fail", "either"}));
    EXPECT_EQ(watch(d)(), "err:1");
}

TEST(Future, TypeConstraint)
{
    // The name is used for the error text, while the function decides whether a value passes.
    TypeConstraint strings {"String", [](const rt::Value& v) { return v.isString(); }};
    struct Row {
        const char* name;
        rt::Value value;
        std::string expected;
    };
    const std::vector<Row> rows {
        {"matching type", rt::Value("x"), "ok:x"},
        {"other type", rt::Value(5), "err:Type constraint failed, result given as String but is of type Number"},
        {"null never passes", rt::Value::null(),
            "err:Type constraint failed, result given as String but is of type null"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = std::make_shared<ConstrainedFuture>(strings);
        bool success = false;
        std::string error;
        f->onSuccess([&] { success = true; });
        f->onError([&](const Failure& e) { error = e.toString(); });
        auto outcome = watch(f);
        // A value that breaks the constraint does not throw here: it turns the completion into a
        // failure, so the error callbacks run instead of the success ones.
        f->_complete(row.value);
        EXPECT_EQ(outcome(), row.expected);
        // rfind with position 0 can match only at the start, so it tests for the prefix. Exactly
        // one of the two callbacks must have run, matching the side that the row expects.
        EXPECT_EQ(success, row.expected.rfind("ok:", 0) == 0);
        EXPECT_EQ(!error.empty(), row.expected.rfind("err:", 0) == 0);
    }
}

TEST(Future, Statics)
{
    // Without an argument the value, or the error, is null.
    EXPECT_EQ(watch(Future<>::completed())(), "ok:null");
    EXPECT_EQ(watch(Future<>::failed())(), "err:null");
    EXPECT_EQ(watch(Future<int>::completedEither(Either<Failure, int>::Left("E")))(), "err:E");
    EXPECT_EQ(watch(TriggerFuture<int>::completed(3))(), "ok:3");
    auto src = TriggerFuture<int>::create();
    // The new trigger follows src, so failing src below fails it with the same error.
    auto t = TriggerFuture<int>::fromFuture(src);
    src->fail(2);
    EXPECT_EQ(watch(t)(), "err:2");
}

TEST(Future, NextSignalCompletesOnceAndLeavesNoListener)
{
    Signal<int> s;
    // Registers the listener at once, which the count confirms before anything is dispatched.
    auto f = Future<>::nextSignal(s);
    EXPECT_EQ(s.numListeners(), 1);
    s.dispatch(4);
    EXPECT_EQ(watch(f)(), "ok:4");
    EXPECT_EQ(s.numListeners(), 0);

    // Completed another way: the listener goes at once, not at the next dispatch.
    auto g = Future<>::nextSignal(s);
    auto t = TriggerFuture<int>::create();
    // sync gives the test a way to end g without the signal.
    g->sync(t);
    t->fail(1);
    // Completion itself removes the listener. If that waited for the next dispatch, a signal that
    // rarely fires would collect listeners of finished futures.
    EXPECT_EQ(s.numListeners(), 0);
    s.dispatch(5);
    EXPECT_EQ(watch(g)(), "err:1");

    // The signal may go first.
    FuturePtr<int> h;
    {
        Signal<int> shortLived;
        // h outlives the signal, which is destroyed at the end of this block with h still pending.
        // Completing h later must skip the removal, because there is no signal left to touch.
        h = Future<>::nextSignal(shortLived);
    }
    auto t2 = TriggerFuture<int>::create();
    h->sync(t2);
    t2->complete(1);
    EXPECT_EQ(watch(h)(), "ok:1");
}

TEST(Future, NextEventCompletesWithTheEventAndLeavesNoListener)
{
    auto d = std::make_shared<rt::EventDispatcher>();
    auto f = Future<>::nextEvent(d, rt::Event::ENTER_FRAME);
    std::vector<std::shared_ptr<rt::Event>> got;
    bool listenerDuringSuccess = false;
    f->onSuccess([&](const std::shared_ptr<rt::Event>& e) {
        got.push_back(e);
        // Samples the registration from inside the callback, to pin down the order of callback and
        // removal.
        listenerDuringSuccess = d->hasEventListener(rt::Event::ENTER_FRAME);
    });
    EXPECT_TRUE(d->hasEventListener(rt::Event::ENTER_FRAME));
    auto first = std::make_shared<rt::Event>(rt::Event::ENTER_FRAME);
    d->dispatchEvent(first);
    // By now the listener is gone, so this second event adds nothing to got.
    d->dispatchEvent(rt::Event::ENTER_FRAME);
    // An assertion that ends the test, since the next line reads got[0].
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], first);
    EXPECT_TRUE(listenerDuringSuccess); // the caller's callbacks run before the removal
    EXPECT_FALSE(d->hasEventListener(rt::Event::ENTER_FRAME));

    // Completed another way: the listener goes at once.
    auto g = Future<>::nextEvent(d, "custom", true);
    auto t = TriggerFuture<int>::create();
    // When t succeeds, g fails with its value. The listener must go after a failure just as after
    // an event.
    g->unless(t);
    EXPECT_TRUE(d->hasEventListener("custom"));
    t->complete(1);
    EXPECT_TRUE(g->isComplete());
    EXPECT_FALSE(d->hasEventListener("custom"));
}

TEST(Future, NextEventOnADispatcherHeldElsewhere)
{
    FuturePtr<std::shared_ptr<rt::Event>> pending;
    {
        // A plain local passed by reference, so unlike the shared pointer in the test above it
        // gives the future nothing with which to extend the dispatcher's life.
        rt::EventDispatcher d;
        auto f = Future<>::nextEvent(d, "done");
        auto t = TriggerFuture<std::shared_ptr<rt::Event>>::create();
        f->sync(t);
        // A null event is enough to complete t, and sync passes that completion on to f.
        t->complete(nullptr);
        EXPECT_FALSE(d.hasEventListener("done")); // disarmed without touching it later

        // This one stays pending while d is destroyed at the end of the block.
        pending = Future<>::nextEvent(d, "done");
    }
    // The dispatcher went first; completing the future now must not reach it.
    auto t = TriggerFuture<std::shared_ptr<rt::Event>>::create();
    pending->sync(t);
    t->complete(nullptr);
    EXPECT_TRUE(pending->isComplete());
}

TEST(Either, Sides)
{
    auto r = Either<Failure, rt::Value>::Right(rt::Value(1));
    auto l = Either<Failure, rt::Value>::Left("E");
    EXPECT_TRUE(r.isRight());
    EXPECT_FALSE(r.isLeft());
    // Reading the side that is not set gives a null instead of throwing, so isLeft or isRight must
    // be asked first when null is a possible value.
    EXPECT_TRUE(r.getLeft().value().isNull());
    EXPECT_TRUE(l.isLeft());
    EXPECT_TRUE(l.getRight().isNull());
    EXPECT_EQ(l.getLeft().toString(), "E");
}

} // namespace
} // namespace brimble
