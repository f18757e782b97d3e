/*
 * Checks the bridge without a container, where a call must throw, and with one, where name,
 * arguments and result must pass through. The container is shared by the whole process, so the
 * first test resets it before it starts and the second when it is done.
 */
#include "runtime/extension/ExternalInterface.h"

#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(ExternalInterface, WithoutAContainerCallsThrowTheRuntimesError)
{
    ExternalInterface::resetForTesting();
    EXPECT_FALSE(ExternalInterface::available());
    try {
        ExternalInterface::call("TwitterInterface.intentTweet", {Value("hi")});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.errorID(), 2067);
    }
}

TEST(ExternalInterface, AContainerReceivesTheNameAndArguments)
{
    std::string name;
    std::vector<Value> seen;
    // Captures locals by reference, so the container has to be removed before the test returns.
    ExternalInterface::setContainer([&](const std::string& n, const std::vector<Value>& args) {
        name = n;
        seen = args;
        return Value(7);
    });
    EXPECT_TRUE(ExternalInterface::available());
    EXPECT_EQ(ExternalInterface::call("f", {Value("a"), Value::null()}).toInt32(), 7);
    EXPECT_EQ(name, "f");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].toString(), "a");
    EXPECT_TRUE(seen[1].isNull());
    ExternalInterface::resetForTesting();
}

} // namespace
} // namespace rt
