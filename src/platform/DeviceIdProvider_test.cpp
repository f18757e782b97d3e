/*
 * Drives the provider with a scripted device-id extension and a manual loop, covering full
 * success, the timeout and a provider destroyed early. The extension is a shared instance, so the
 * fixture resets it both before and after each test.
 */
#include "platform/DeviceIdProvider.h"

#include "platform/native/AirDeviceId.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using Id = AirDeviceId::Identifier;
using Timing = AirDeviceId::Timing;

class DeviceIdProviderTest : public ::testing::Test {
protected:
    DeviceIdProviderTest() { AirDeviceId::resetForTesting(); }
    ~DeviceIdProviderTest() override { AirDeviceId::resetForTesting(); }

    rt::testing::ManualLoop loop;
    DeviceIdProvider provider;
};

TEST_F(DeviceIdProviderTest, SucceedsWithTheThreeIdsOnceAllAnswered)
{
    AirDeviceId::getInstance().setValueForTesting(Id::IDFA, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    auto ids = provider.init();
    // The answers are delivered by the loop, so neither the future nor the getters have anything
    // before it runs.
    EXPECT_FALSE(ids->isComplete());
    EXPECT_EQ(provider.getID(), std::nullopt);
    loop.runUntilIdle();
    ASSERT_TRUE(ids->isComplete());
    rt::Value value;
    ids->onSuccess([&](const rt::Value& v) { value = v; });
    // No vendor id was set, and it shows up as a null member instead of making init fail.
    EXPECT_EQ(
        rt::JSON::stringify(value), R"({"id":"simulator","idfv":null,"idfa":"6D92078A-8246-4BA4-AE5B-76104861E7DC"})");
    EXPECT_EQ(provider.getID(), "simulator");
    EXPECT_EQ(provider.getIDFV(), std::nullopt);
    EXPECT_EQ(provider.getIDFA(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    // The extension derives the id with the platform library's salt.
    EXPECT_EQ(AirDeviceId::getInstance().lastSaltForTesting(), "org.quillbrooke");
}

TEST_F(DeviceIdProviderTest, GivesUpAfterFiveSecondsKeepingWhatArrived)
{
    // One of the three answers is held back, so the count of missing ones stops at 1 and only the
    // timeout can end the future.
    AirDeviceId::getInstance().setTimingForTesting(Id::IDFA, Timing::Never);
    auto ids = provider.init();
    bool failed = false;
    ids->onError([&] { failed = true; });
    loop.runUntilIdle();
    // 4999 ms is one short of the 5000 ms limit; the next single millisecond reaches it.
    loop.advance(4999);
    EXPECT_FALSE(ids->isComplete());
    loop.advance(1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(provider.getID(), "simulator");
    // A late answer is still taken for the getters, but the future has given up.
    AirDeviceId::getInstance().setValueForTesting(Id::IDFA, "6D92078A-8246-4BA4-AE5B-76104861E7DC");
    AirDeviceId::getInstance().releaseHeldForTesting();
    EXPECT_EQ(provider.getIDFA(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
}

TEST_F(DeviceIdProviderTest, AnswersAfterTheProviderIsGoneAreHarmless)
{
    auto other = std::make_unique<DeviceIdProvider>();
    auto ids = other->init();
    // The callbacks share the id storage and the future, so they can still complete it without the
    // provider.
    other.reset();
    loop.runUntilIdle();
    EXPECT_TRUE(ids->isComplete());
}

} // namespace
} // namespace brimble
