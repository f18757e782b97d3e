/*
 * Tests contexts and the registry against small native halves built in the tests themselves. The
 * fixture registers a half whose lambdas record into fixture fields, so a test can see the context
 * type, the NativeContext and the finalizer count. Status tests send first and then turn the
 * manual loop, because delivery waits for a loop turn. The closing test leaves the fixture aside
 * and counts the runs of the half-wide initializer and finalizer.
 */
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/StatusEvent.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace rt;

constexpr std::string_view ID = "com.corvane.test.Echo";

// The registered lambdas capture this, so the registry must let them go before the fixture dies;
// TearDown sees to that. Contexts hold copies of the finalizer, and being locals of the test
// bodies they end earlier still.
class ExtensionContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NativeExtension half;
        half.contextInitializer = [this](const std::shared_ptr<NativeContext>& context, NativeFunctionTable& table) {
            // Overwritten by each new context, so it refers to the latest one. Being a shared
            // pointer, it also outlives that context, which the dispose tests rely on.
            kept = context;
            initializedWith = context->contextType();
            table.emplace_back("echo",
                [](NativeContext&, const std::vector<Value>& args) { return args.empty() ? Value::null() : args[0]; });
            table.emplace_back("sum", [](NativeContext&, const std::vector<Value>& args) {
                double total = 0;
                for (const auto& a : args)
                    total += a.toNumber();
                return Value(total);
            });
            table.emplace_back("ping", [](NativeContext& c, const std::vector<Value>& args) {
                c.dispatchStatusEventAsync("PONG", args.empty() ? "" : args[0].toString());
                return Value::null();
            });
        };
        half.contextFinalizer = [this](NativeContext&) { ++finalized; };
        NativeExtensionRegistry::registerExtension(std::string(ID), half);
    }
    void TearDown() override { NativeExtensionRegistry::clear(); }

    rt::testing::ManualLoop loop;
    std::shared_ptr<NativeContext> kept;
    // The dash tells an initializer that never ran from one that was given an empty type.
    std::string initializedWith {"-"};
    int finalized {0};
};

TEST_F(ExtensionContextTest, NoNativeHalfGivesNull)
{
    EXPECT_EQ(ExtensionContext::createExtensionContext("com.corvane.Missing", ""), nullptr);
}

TEST_F(ExtensionContextTest, CallRunsTheNamedFunctionAtOnce)
{
    auto context = ExtensionContext::createExtensionContext(ID, "banner");
    ASSERT_TRUE(context);
    EXPECT_EQ(initializedWith, "banner");
    EXPECT_EQ(context->call("echo", "hello").asString(), "hello");
    // The text is converted by toNumber(): 1 + 2.5 + 3 = 6.5.
    EXPECT_EQ(context->call("sum", 1, 2.5, "3").asNumber(), 6.5);
    // No arguments reach echo as an empty vector, for which it returns null.
    EXPECT_TRUE(context->call("echo").isNull());

    try {
        context->call("nope");
        FAIL() << "expected an error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The extension context does not have a method with the name nope.");
    }

    context->dispose();
    EXPECT_EQ(finalized, 1);
    try {
        context->call("echo", 1);
        FAIL() << "expected an error";
    } catch (const IllegalOperationError& e) {
        EXPECT_STREQ(e.what(), "The extension context has already been disposed.");
    }
    // Neither the second dispose() nor the destructor may reach the finalizer again, so the count
    // stays at 1.
    context->dispose();
    context.reset();
    EXPECT_EQ(finalized, 1) << "the finalizer runs once";
}

TEST_F(ExtensionContextTest, StatusEventsArriveLaterInOrderNeverInsideCall)
{
    auto context = ExtensionContext::createExtensionContext(ID);
    std::vector<std::string> statuses;
    context->addEventListener(
        StatusEvent::STATUS, [&](StatusEvent& e) { statuses.push_back(e.code() + ":" + e.level()); });

    // The function sends its status while call() is still running; it may only be queued by then.
    context->call("ping", "first");
    EXPECT_TRUE(statuses.empty()) << "not inside call";

    // The worker has its own shared pointer to the NativeContext, which is the object meant for
    // use from other threads; the ExtensionContext stays on this one.
    std::thread worker([native = kept] {
        for (int i = 0; i < 50; ++i)
            native->dispatchStatusEventAsync("TICK", std::to_string(i));
    });
    worker.join();
    // The test has not run the loop yet, so the 50 ticks must still be waiting.
    EXPECT_TRUE(statuses.size() <= 1);
    // One PONG and 50 TICKs make 51. The assertion stops the test if they do not arrive, which
    // keeps the indexing below in range.
    ASSERT_TRUE(loop->runUntil([&] { return statuses.size() == 51; }, 5000));
    EXPECT_EQ(statuses.front(), "PONG:first");
    // The offset of 1 skips the PONG: statuses[1] is TICK:0 and statuses[50] is TICK:49.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(statuses[static_cast<std::size_t>(i) + 1], "TICK:" + std::to_string(i));
}

TEST_F(ExtensionContextTest, AStatusWithANullCodeOrLevelIsDroppedAndAnEmptyOneDelivered)
{
    auto context = ExtensionContext::createExtensionContext(ID);
    std::vector<std::string> statuses;
    context->addEventListener(
        StatusEvent::STATUS, [&](StatusEvent& e) { statuses.push_back(e.code() + ":" + e.level()); });
    // A typed pointer selects the overload for C texts, which tests for null before it makes
    // string views.
    const char* none = nullptr;
    EXPECT_FALSE(kept->dispatchStatusEventAsync(none, "level"));
    EXPECT_FALSE(kept->dispatchStatusEventAsync("CODE", none));
    EXPECT_FALSE(kept->dispatchStatusEventAsync(none, none));
    // Empty is not null: these two are accepted and arrive as "CODE:" and ":level".
    EXPECT_TRUE(kept->dispatchStatusEventAsync("CODE", ""));
    EXPECT_TRUE(kept->dispatchStatusEventAsync("", "level"));
    loop.runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<std::string> {"CODE:", ":level"}));
}

TEST_F(ExtensionContextTest, NoStatusAfterDispose)
{
    auto context = ExtensionContext::createExtensionContext(ID);
    int delivered = 0;
    context->addEventListener(StatusEvent::STATUS, [&] { ++delivered; });
    // Accepted, as the context is still live, but it must not come out once dispose() has run.
    EXPECT_TRUE(kept->dispatchStatusEventAsync("QUEUED", "before dispose"));
    // Joined at once, so this send surely comes before dispose() as well.
    std::thread([native = kept] { native->dispatchStatusEventAsync("QUEUED", "from a thread"); }).join();
    context->dispose();
    EXPECT_FALSE(kept->dispatchStatusEventAsync("LATE", "after dispose"));
    loop.runUntilIdle();
    EXPECT_EQ(delivered, 0);

    // A native half that outlives its context sends into nothing.
    auto other = ExtensionContext::createExtensionContext(ID);
    // Creating the second context replaced kept, so this is the NativeContext of other. Resetting
    // other destroys the context, whose destructor disposes it, and the send then returns false.
    auto native = kept;
    other.reset();
    EXPECT_FALSE(native->dispatchStatusEventAsync("GONE", ""));
    loop.runUntilIdle();
}

TEST_F(ExtensionContextTest, RegistrationReplacesAndUnregisters)
{
    EXPECT_TRUE(NativeExtensionRegistry::isRegistered(ID));
    NativeExtension other;
    other.contextInitializer = [](const std::shared_ptr<NativeContext>&, NativeFunctionTable& table) {
        table.emplace_back("version", [](NativeContext&, const std::vector<Value>&) { return Value(2); });
    };
    NativeExtensionRegistry::registerExtension(std::string(ID), other);
    // The replacement brings its whole table: version is found, while echo from the fixture's half
    // is gone.
    auto context = ExtensionContext::createExtensionContext(ID);
    EXPECT_EQ(context->call("version").asNumber(), 2);
    EXPECT_THROW(context->call("echo"), ArgumentError);
    // The context made above is still held; unregistering only keeps new ones from being made.
    NativeExtensionRegistry::unregisterExtension(ID);
    EXPECT_EQ(ExtensionContext::createExtensionContext(ID), nullptr);
}

} // namespace

namespace {

TEST(NativeExtensionRegistryTest, TheInitializerRunsOncePerIdAndItsFinalizerOnceAfterIt)
{
    rt::testing::ManualLoop loop;
    int initialized = 0;
    int finalized = 0;
    // Each call makes a new half that shares the two counters by reference, so the registry has to
    // be cleared before this test returns.
    auto half = [&] {
        rt::NativeExtension h;
        h.initializer = [&] { ++initialized; };
        h.finalizer = [&] { ++finalized; };
        h.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable&) {};
        return h;
    };
    rt::NativeExtensionRegistry::registerExtension("com.corvane.Once", half());
    rt::NativeExtensionRegistry::unregisterExtension("com.corvane.Once"); // never initialised: no finalizer
    EXPECT_EQ(finalized, 0);
    rt::NativeExtensionRegistry::registerExtension("com.corvane.Once", half());
    auto first = rt::ExtensionContext::createExtensionContext("com.corvane.Once");
    auto second = rt::ExtensionContext::createExtensionContext("com.corvane.Once", "other");
    ASSERT_TRUE(first && second);
    // Two contexts of the same id share one run of the initializer.
    EXPECT_EQ(initialized, 1);
    first->dispose();
    EXPECT_EQ(finalized, 0); // contexts come and go; the half stays initialised
    // Replacing the half runs the old finalizer and forgets that the id was initialized, so the
    // next context runs the initializer a second time.
    rt::NativeExtensionRegistry::registerExtension("com.corvane.Once", half()); // replaced: finalised
    EXPECT_EQ(finalized, 1);
    // The returned context is dropped and so disposed at once; only the initializer run matters
    // here.
    rt::ExtensionContext::createExtensionContext("com.corvane.Once");
    EXPECT_EQ(initialized, 2);
    rt::NativeExtensionRegistry::clear();
    // The second clear finds nothing left. The total of 2 is one finalizer from the replacement
    // and one from the first clear.
    rt::NativeExtensionRegistry::clear();
    EXPECT_EQ(finalized, 2);
}

} // namespace
